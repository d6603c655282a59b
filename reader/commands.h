// SPDX-License-Identifier: MIT
#pragma once

// The reader's commands: for each its keys and its name in Arabic, in the order the README's
// key list gives them. The windows bind a handler to each command (windows/readercommands.*);
// a new command is a row here and a case in the reader's handler.

#include <QKeyCombination>
#include <QStringView>
#include <array>

enum class ReaderCommand {
    ReadAloud,
    NextHit,
    PreviousHit,
    ReadingView,
    LargerText,
    SmallerText,
    BookSize,
    SaveAsPdf,
    SearchTheBook,
    Find,
    Print,
    Bookmark,
    Highlight,
    HighlightWithNote,
    MarksList,
    NextTheme,
    Diacritics,
};

// Where a command's keys work: in the text view alone (wherever it stands, the reader's window
// or the reading view), or also anywhere else in the reader's window.
enum class CommandReach { TextView, Reader };

struct ReaderCommandRow {
    ReaderCommand command;
    QStringView name;
    // One or two keys; a second of Qt::Key_unknown is none.
    std::array<QKeyCombination, 2> keys;
    CommandReach reach;
};

inline constexpr std::array readerCommands{
    ReaderCommandRow{ReaderCommand::ReadAloud, u"قراءة بصوت مسموع", {Qt::Key_F5},
                     CommandReach::Reader},
    ReaderCommandRow{ReaderCommand::NextHit, u"النتيجة التالية", {Qt::Key_F3}, CommandReach::Reader},
    ReaderCommandRow{ReaderCommand::PreviousHit, u"النتيجة السابقة", {Qt::SHIFT | Qt::Key_F3},
                     CommandReach::Reader},
    ReaderCommandRow{ReaderCommand::ReadingView, u"القراءة على الشاشة كلها", {Qt::Key_F11},
                     CommandReach::Reader},
    ReaderCommandRow{ReaderCommand::LargerText, u"تكبير النص",
                     {Qt::CTRL | Qt::Key_Equal, Qt::CTRL | Qt::Key_Plus}, CommandReach::TextView},
    ReaderCommandRow{ReaderCommand::SmallerText, u"تصغير النص",
                     {Qt::CTRL | Qt::Key_Minus, Qt::CTRL | Qt::Key_Underscore},
                     CommandReach::TextView},
    ReaderCommandRow{ReaderCommand::BookSize, u"النص بحجم الكتاب", {Qt::CTRL | Qt::Key_0},
                     CommandReach::TextView},
    ReaderCommandRow{ReaderCommand::SaveAsPdf, u"حفظ بصيغة PDF", {Qt::CTRL | Qt::SHIFT | Qt::Key_S},
                     CommandReach::TextView},
    ReaderCommandRow{ReaderCommand::SearchTheBook, u"البحث في الكتاب",
                     {Qt::CTRL | Qt::SHIFT | Qt::Key_F}, CommandReach::Reader},
    ReaderCommandRow{ReaderCommand::Find, u"البحث في الفصل", {Qt::CTRL | Qt::Key_F},
                     CommandReach::Reader},
    ReaderCommandRow{ReaderCommand::Print, u"طباعة الفصل", {Qt::CTRL | Qt::Key_P},
                     CommandReach::Reader},
    ReaderCommandRow{ReaderCommand::Bookmark, u"إضافة علامة", {Qt::CTRL | Qt::Key_B},
                     CommandReach::TextView},
    ReaderCommandRow{ReaderCommand::Highlight, u"تظليل", {Qt::CTRL | Qt::Key_M},
                     CommandReach::TextView},
    ReaderCommandRow{ReaderCommand::HighlightWithNote, u"تظليل مع ملاحظة",
                     {Qt::CTRL | Qt::SHIFT | Qt::Key_M}, CommandReach::TextView},
    ReaderCommandRow{ReaderCommand::MarksList, u"علامات الكتاب", {Qt::CTRL | Qt::SHIFT | Qt::Key_B},
                     CommandReach::Reader},
    ReaderCommandRow{ReaderCommand::NextTheme, u"ألوان القراءة التالية", {Qt::CTRL | Qt::Key_T},
                     CommandReach::TextView},
    ReaderCommandRow{ReaderCommand::Diacritics, u"إظهار التشكيل أو إخفاؤه",
                     {Qt::CTRL | Qt::SHIFT | Qt::Key_H}, CommandReach::TextView},
};
