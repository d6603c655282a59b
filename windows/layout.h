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
    const char *staged;  // its file in the scratch directory
    QSize pictureSize;
    bool pictureFills; // the picture control fills the window instead of sizing to its picture
    std::span<const HotSpot> hotSpots;
    std::span<const Control> controls; // the working controls the picture frames
};

inline constexpr QRgb black = 0x000000;
inline constexpr QRgb menuGrey = 0x515151; // red = green = blue = 81
inline constexpr QRgb paper = 0xFFFFEC;    // red 255, green 255, blue 236

inline constexpr HotSpot mainHotSpots[] = {
    {"Label4", {496, 56, 129, 49}, "فهرس الكتاب"},
    {"Label5", {496, 136, 129, 49}, "البحث في الكتاب"},
    {"Label6", {496, 216, 129, 49}, "عن الكتاب"},
    {"Label7", {496, 296, 129, 49}, "عن المؤلف"},
    {"Label8", {496, 376, 129, 49}, "عن الناشر"},
    {"Label9", {604, 5, 33, 25}, "إغلاق"},
    {"Label10", {570, 6, 33, 25}, "تصغير"},
    {"Label11", {553, 456, 73, 25}, "خروج"},
    {"Label1", {240, 296, 89, 25}, "موقع Morvani", false},
};
inline constexpr Control mainControls[] = {
    {"Button1", {272, 232, 75, 25}, "طباعة الكتاب", false},
};

inline constexpr HotSpot bookHotSpots[] = {
    {"Label1", {761, 4, 33, 28}, "إغلاق"},  {"Label2", {727, 4, 33, 28}, "تصغير"},
    {"Label3", {710, 565, 65, 28}, "رجوع"}, {"Label4", {720, 192, 73, 33}, "بحث"},
    {"Label5", {32, 555, 80, 28}, "طباعة"},
};
inline constexpr Control bookControls[] = {
    {"ListBox1", {44, 57, 713, 112}, "فصول الكتاب"},
    {"RichEdit1", {45, 243, 711, 308}, "نص الفصل"},
    {"Edit1", {569, 194, 141, 25}, "نص البحث في الفصل"},
};

inline constexpr HotSpot searchHotSpots[] = {
    {"Label4", {360, 24, 65, 33}, "بحث"},
    {"Label1", {610, 7, 25, 20}, "إغلاق"},
    {"Label2", {583, 6, 29, 25}, "تصغير"},
};
inline constexpr Control searchControls[] = {
    {"Edit1", {220, 30, 127, 21}, "نص البحث في الكتاب"},
    {"ListBox1", {20, 74, 601, 142}, "نتائج البحث"},
    {"RichEdit1", {8, 0, 185, 49}, nullptr, false}, // the search buffer
};

inline constexpr HotSpot htmlHotSpots[] = {
    {"Label1", {761, 4, 33, 29}, "إغلاق"},
    {"Label2", {727, 4, 33, 28}, "تصغير"},
    {"Label3", {700, 565, 57, 28}, "رجوع"},
};
inline constexpr Control htmlControls[] = {
    {"WebBrowser1", {47, 66, 706, 481}, "صفحة المعلومات"},
};

inline constexpr Window splash{"splashf", {552, 316}, {552, 316}, false, black, "image1",
                               "1.jpg",   {550, 315}, false,      {},    {}};
inline constexpr Window mainMenu{"mainf",  {640, 480},   {640, 480},  true,
                                 menuGrey, "image2",     "2.jpg",     {640, 480},
                                 false,    mainHotSpots, mainControls};
inline constexpr Window book{"bookf", {792, 578}, {800, 600}, true,         black,       "image4",
                             "4.jpg", {800, 600}, false,      bookHotSpots, bookControls};
inline constexpr Window search{"searchf", {640, 251},     {640, 251},    true,
                               black,     "image3",       "3.jpg",       {640, 250},
                               true,      searchHotSpots, searchControls};
inline constexpr Window html{"htmlf", {792, 566}, {800, 600}, true,         black,       "image5",
                             "5.jpg", {800, 600}, true,       htmlHotSpots, htmlControls};

// The five visible windows in the order of their pictures (image1 … image5).
inline constexpr const Window *windowsByPicture[] = {&splash, &mainMenu, &search, &book, &html};

} // namespace layout
