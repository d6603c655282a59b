// SPDX-License-Identifier: MIT
#pragma once

// The window layouts: sizes, colours, pictures and the rectangles of every hot-spot and
// control, in pixels from the window's top-left corner. The windows are built from these
// tables and the background generator draws its buttons from the same ones, so a rectangle
// moved here moves both.

#include <QRect>
#include <QRgb>
#include <QSize>
#include <span>

namespace layout {

struct HotSpot {
    const char *name;    // the control's name in its window, e.g. "Label4"
    QRect rect;          // left, top, width, height
    const char *caption; // what the drawn button says (UTF-8), also its accessible name
    bool visible = true; // hidden hot-spots take nothing and are not drawn
    int arrow = 0;       // drawn as an arrow instead of its caption: -1 pointing left, 1 right
    bool offered = false; // drawn, but shown only while its window offers it
};

struct Control {
    const char *name;
    QRect rect;
    const char *caption = nullptr; // what it says or holds (UTF-8), its accessible name
    bool visible = true; // hidden controls are never shown, and the picture does not frame them
};

struct Window {
    const char *object; // the window's object name
    QSize layoutSize;   // the client size of the layout
    QSize shownSize;    // the size once its show handler has run
    bool stayOnTop;
    QRgb colour;         // the background colour where the picture does not reach
    const char *picture; // the background blob (kind "jpg")
    QSize pictureSize;
    bool pictureFills; // the picture control fills the window instead of sizing to its picture
    std::span<const HotSpot> hotSpots = {};
    std::span<const Control> controls = {}; // the working controls the picture frames
    const char *purpose = "";     // what the window is for (UTF-8), told to screen readers
    const char *escape = nullptr; // the hot-spot the Escape key presses: back, else close
    bool arrowsMove = false;      // the arrow keys move the focus between the hot-spots
};

inline constexpr QRgb black = 0x000000;
inline constexpr QRgb menuGrey = 0x515151; // red = green = blue = 81

inline constexpr HotSpot mainHotSpots[] = {
    {.name = "Label4", .rect = {496, 56, 129, 49}, .caption = "فهرس الكتاب"},
    {.name = "Label5", .rect = {496, 136, 129, 49}, .caption = "البحث في الكتاب"},
    {.name = "Label6", .rect = {496, 216, 129, 49}, .caption = "عن الكتاب"},
    {.name = "Label7", .rect = {496, 296, 129, 49}, .caption = "عن المؤلف"},
    {.name = "Label8", .rect = {496, 376, 129, 49}, .caption = "عن الناشر"},
    {.name = "Label9", .rect = {604, 5, 33, 25}, .caption = "إغلاق"},
    {.name = "Label10", .rect = {570, 6, 33, 25}, .caption = "تصغير"},
    {.name = "Label11", .rect = {553, 456, 73, 25}, .caption = "خروج"},
    {.name = "Label1", .rect = {240, 296, 89, 25}, .caption = "موقع Morvani", .visible = false},
};
inline constexpr Control mainControls[] = {
    {.name = "Button1", .rect = {272, 232, 75, 25}, .caption = "طباعة الكتاب", .visible = false},
};

inline constexpr HotSpot bookHotSpots[] = {
    {.name = "Label1", .rect = {761, 4, 33, 28}, .caption = "إغلاق"},
    {.name = "Label2", .rect = {727, 4, 33, 28}, .caption = "تصغير"},
    {.name = "Label3", .rect = {710, 565, 65, 28}, .caption = "رجوع"},
    {.name = "Label4", .rect = {720, 192, 73, 33}, .caption = "بحث"},
    {.name = "Label5", .rect = {32, 555, 80, 28}, .caption = "طباعة"},
    // The hit walk, shown while the search holds hits: the reading runs from right to left.
    {.name = "Label6", .rect = {78, 197, 27, 20}, .caption = "النتيجة السابقة", .arrow = 1,
     .offered = true},
    {.name = "Label7", .rect = {49, 197, 27, 20}, .caption = "النتيجة التالية", .arrow = -1,
     .offered = true},
    {.name = "Label8", .rect = {112, 192, 150, 33}, .caption = "قراءة بصوت مسموع"},
};
inline constexpr Control bookControls[] = {
    {.name = "ListBox1", .rect = {44, 57, 713, 112}, .caption = "فصول الكتاب"},
    {.name = "RichEdit1", .rect = {45, 243, 711, 308}, .caption = "نص الفصل"},
    {.name = "Edit1", .rect = {569, 194, 141, 25}, .caption = "نص البحث في الفصل"},
    // The well the hit walk's arrows lie in; the window covers them with it while there are none.
    {.name = "Shape1", .rect = {48, 196, 58, 22}},
    // The find's choices, between the read-aloud button and the find's note.
    {.name = "CheckBox1", .rect = {354, 196, 80, 25}, .caption = "كلمة كاملة"},
    {.name = "CheckBox2", .rect = {270, 196, 74, 25}, .caption = "بكل صيغها"},
};

inline constexpr HotSpot searchHotSpots[] = {
    {.name = "Label4", .rect = {360, 24, 65, 33}, .caption = "بحث"},
    {.name = "Label1", .rect = {610, 7, 25, 20}, .caption = "إغلاق"},
    {.name = "Label2", .rect = {583, 6, 29, 25}, .caption = "تصغير"},
};
inline constexpr Control searchControls[] = {
    {.name = "Edit1", .rect = {220, 30, 127, 21}, .caption = "نص البحث في الكتاب"},
    {.name = "ListBox1", .rect = {20, 74, 601, 142}, .caption = "نتائج البحث"},
    {.name = "RichEdit1", .rect = {8, 0, 185, 49}, .visible = false}, // the search buffer
    {.name = "Label5", .rect = {20, 226, 130, 18}, .caption = "عدد النتائج"},
    {.name = "Label6", .rect = {160, 226, 276, 18}, .caption = "سياق النتيجة"},
    // The search's choices, beside the strips under the results.
    {.name = "CheckBox1", .rect = {536, 226, 85, 18}, .caption = "كلمة كاملة"},
    {.name = "CheckBox2", .rect = {446, 226, 80, 18}, .caption = "بكل صيغها"},
};

inline constexpr HotSpot htmlHotSpots[] = {
    {.name = "Label1", .rect = {761, 4, 33, 29}, .caption = "إغلاق"},
    {.name = "Label2", .rect = {727, 4, 33, 28}, .caption = "تصغير"},
    {.name = "Label3", .rect = {700, 565, 57, 28}, .caption = "رجوع"},
};
inline constexpr Control htmlControls[] = {
    {.name = "WebBrowser1", .rect = {47, 66, 706, 481}, .caption = "صفحة المعلومات"},
};

inline constexpr Window splash{.object = "splashf",
                               .layoutSize = {552, 316},
                               .shownSize = {552, 316},
                               .stayOnTop = false,
                               .colour = black,
                               .picture = "image1",
                               .pictureSize = {550, 315},
                               .pictureFills = false,
                               .purpose = "البداية"};
inline constexpr Window mainMenu{.object = "mainf",
                                 .layoutSize = {640, 480},
                                 .shownSize = {640, 480},
                                 .stayOnTop = true,
                                 .colour = menuGrey,
                                 .picture = "image2",
                                 .pictureSize = {640, 480},
                                 .pictureFills = false,
                                 .hotSpots = mainHotSpots,
                                 .controls = mainControls,
                                 .purpose = "القائمة الرئيسية",
                                 .arrowsMove = true};
inline constexpr Window book{.object = "bookf",
                             .layoutSize = {792, 578},
                             .shownSize = {800, 600},
                             .stayOnTop = true,
                             .colour = black,
                             .picture = "image4",
                             .pictureSize = {800, 600},
                             .pictureFills = false,
                             .hotSpots = bookHotSpots,
                             .controls = bookControls,
                             .purpose = "قراءة الكتاب",
                             .escape = "Label3"};
inline constexpr Window search{.object = "searchf",
                               .layoutSize = {640, 251},
                               .shownSize = {640, 251},
                               .stayOnTop = true,
                               .colour = black,
                               .picture = "image3",
                               .pictureSize = {640, 250},
                               .pictureFills = true,
                               .hotSpots = searchHotSpots,
                               .controls = searchControls,
                               .purpose = "البحث في الكتاب",
                               .escape = "Label1"};
inline constexpr Window html{.object = "htmlf",
                             .layoutSize = {792, 566},
                             .shownSize = {800, 600},
                             .stayOnTop = true,
                             .colour = black,
                             .picture = "image5",
                             .pictureSize = {800, 600},
                             .pictureFills = true,
                             .hotSpots = htmlHotSpots,
                             .controls = htmlControls,
                             .purpose = "صفحة المعلومات",
                             .escape = "Label3"};

// The five visible windows in the order of their pictures (image1 … image5).
inline constexpr const Window *windowsByPicture[] = {&splash, &mainMenu, &search, &book, &html};

} // namespace layout
