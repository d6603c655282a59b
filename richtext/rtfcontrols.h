// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>

// The control words the reader knows, each tagged with its kind: a destination opens a
// kind of group, a flag acts on its own, a toggle switches a property on (no parameter or
// non-zero) or off (0), a value carries a number, a symbol stands for one character, and an
// encoding word says how the bytes that follow are read, in whatever destination it stands.
namespace rtf {

enum class Kind { Destination, Flag, Toggle, Value, Symbol, Encoding };

enum class Action {
    // destinations
    FontTable,
    ColourTable,
    Field,
    FieldInstruction,
    FieldResult,
    Header,
    HeaderLeft,
    HeaderFirst,
    Footer,
    FooterLeft,
    FooterFirst,
    Footnote,
    Wrapper, // a group that shows only its Wrapped part: \upr, \object, a shape
    Wrapped, // what such a group shows: \ud, \result, \shptxt
    TableProps, // a nested row's definition, read as the text's own words
    Skipped,
    // flags
    Pard,
    Plain,
    Par,
    Line,
    Tab,
    Cell,
    Row,
    InTable,
    RowDefaults,
    RightToLeftRow,
    LeftToRightRow,
    BorderTop,
    BorderLeft,
    BorderBottom,
    BorderRight,
    RowBorder,
    BorderOn,
    BorderNone,
    MergeFirst,
    Merge,
    VerticalMergeFirst,
    VerticalMerge,
    RtlPar,
    LtrPar,
    RtlCh,
    LtrCh,
    CharClass,
    AlignLeft,
    AlignRight,
    AlignCentre,
    AlignJustify,
    Super,
    Sub,
    NoSuperSub,
    UnderlineNone,
    Ansi,
    Mac,
    Pc,
    Pca,
    FootnoteMark,
    PageNumber,
    TitlePage,
    FacingPages,
    // toggles
    Bold,
    Italic,
    Underline,
    Strike,
    Hidden,
    AssocBold,
    AssocItalic,
    // values
    Font,
    FontSize,
    AssocFont,
    AssocFontSize,
    Colour,
    Background,
    LeftIndent,
    RightIndent,
    StartIndent,
    EndIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    AnsiCodePage,
    DefaultFont,
    DefaultAssocFont,
    FontCharset,
    FontCodePage,
    TableDepth,
    CellBoundary,
    BorderWidth,
    BorderColour,
    CellShading,
    Red,
    Green,
    Blue,
    Up,
    Down,
    // symbols
    Character,
    // encodings
    Unicode,
    UnicodeSkip,
    Binary,
};

struct Control {
    const char *name;
    Kind kind;
    Action action;
    char16_t character = 0; // for Action::Character
};

// The entry for a control word, or nullptr for a word the reader ignores.
const Control *findControl(QByteArrayView name);

} // namespace rtf
