// SPDX-License-Identifier: MIT
#pragma once

// What a group of an RTF document carries: where its text goes and the character and
// paragraph properties in force. A group starts with a copy of its parent's state, and the
// parent's state comes back when the group ends.

namespace rtf {

// Wrapper: a group whose own text is not shown, only that of the part it wraps (the Unicode
// twin of \upr, an object's result, a shape's text box).
enum class Destination { Text, Skipped, FontTable, ColourTable, FieldInstruction, Wrapper };

// One set of font properties. Word processors keep two: one for left-to-right scripts and
// an associated one (\af, \afs, \ab, \ai) for right-to-left and other complex scripts.
struct FontChoice {
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontChoice &) const = default;
};

struct CharState {
    FontChoice ltr;
    FontChoice assoc;
    bool rtlRun = false; // \rtlch was given after \ltrch
    bool underline = false;
    bool strike = false;
    bool hidden = false; // \v: neither the text nor the paragraph marks are shown
    int colour = 0;      // index into the colour table; 0 is usually "automatic"
    int background = -1; // index into the colour table; -1 for none
    enum Vertical { Baseline, Superscript, Subscript } vertical = Baseline;
    bool operator==(const CharState &) const = default;
};

// Lengths in twips, as the document gives them. In a right-to-left paragraph \li and \ri are
// its start (right) and end (left) indents, as Word reads them; \lin and \rin name the start
// and end indents in either direction and win over \li and \ri when given.
struct ParaState {
    enum Direction { Inherited, RightToLeft, LeftToRight } direction = Inherited;
    enum Alignment { Natural, Left, Right, Centre, Justify } alignment = Natural;
    int leftIndent = 0;
    int rightIndent = 0;
    int startIndent = 0;
    int endIndent = 0;
    bool startGiven = false;
    bool endGiven = false;
    int firstIndent = 0; // on the start side, as every first line
    int depth = 0;       // \intbl, \itapN: the paragraph stands in a cell this many tables deep
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0; // \sl: > 0 at least, < 0 exactly, 0 single
    bool lineMultiple = false;
};

struct GroupState {
    Destination destination = Destination::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;     // \ucN: fallback characters after each \uN
    bool ignorable = false;  // \* opened this group: skip it unless its destination is known
    bool opensField = false; // this group is a \field
    int part = 0;            // where the text goes: 0 the body, else the reader's part writer
    // \loch, \hich or \dbch came last, not \rtlch or \ltrch: an \af names the font of
    // that class of characters (single-byte or double-byte), not the associated font.
    bool charClassFont = false;
};

} // namespace rtf
