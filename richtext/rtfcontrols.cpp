// SPDX-License-Identifier: MIT
#include "rtfcontrols.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace rtf {
namespace {

using enum Kind;
using enum Action;

// Sorted by name (byte order) for the binary search below.
constexpr Control controls[] = {
    {"ab", Toggle, AssocBold},
    {"adeff", Value, DefaultAssocFont},
    {"af", Value, AssocFont},
    {"afs", Value, AssocFontSize},
    {"ai", Toggle, AssocItalic},
    {"annotation", Destination, Skipped},
    {"ansi", Flag, Ansi},
    {"ansicpg", Value, AnsiCodePage},
    {"atnauthor", Destination, Skipped},
    {"atndate", Destination, Skipped},
    {"atnid", Destination, Skipped},
    {"author", Destination, Skipped},
    {"b", Toggle, Bold},
    {"bin", Encoding, Binary},
    {"blue", Value, Blue},
    {"bullet", Symbol, Character, u'\u2022'},
    {"buptim", Destination, Skipped},
    {"cb", Value, Background},
    {"cell", Flag, Cell},
    {"cf", Value, Colour},
    {"chcbpat", Value, Background},
    {"chftn", Flag, FootnoteMark},
    {"chpgn", Flag, PageNumber},
    {"colortbl", Destination, ColourTable},
    {"column", Flag, Par},
    {"comment", Destination, Skipped},
    {"cpg", Value, FontCodePage},
    {"creatim", Destination, Skipped},
    {"dbch", Flag, CharClass},
    {"deff", Value, DefaultFont},
    {"deleted", Toggle, Strike}, // a tracked deletion, shown struck through
    {"dn", Value, Down},
    {"doccomm", Destination, Skipped},
    {"emdash", Symbol, Character, u'\u2014'},
    {"emspace", Symbol, Character, u'\u2003'},
    {"endash", Symbol, Character, u'\u2013'},
    {"enspace", Symbol, Character, u'\u2002'},
    {"f", Value, Font},
    {"facingp", Flag, FacingPages},
    {"falt", Destination, Skipped},
    {"fcharset", Value, FontCharset},
    {"fi", Value, FirstIndent},
    {"field", Destination, Field},
    {"filetbl", Destination, Skipped},
    {"fldinst", Destination, FieldInstruction},
    {"fldrslt", Destination, FieldResult},
    {"fonttbl", Destination, FontTable},
    {"footer", Destination, Footer},
    {"footerf", Destination, FooterFirst},
    {"footerl", Destination, FooterLeft},
    {"footerr", Destination, Footer},
    {"footnote", Destination, Footnote},
    {"fs", Value, FontSize},
    {"green", Value, Green},
    {"header", Destination, Header},
    {"headerf", Destination, HeaderFirst},
    {"headerl", Destination, HeaderLeft},
    {"headerr", Destination, Header},
    {"hich", Flag, CharClass},
    {"highlight", Value, Background},
    {"i", Toggle, Italic},
    {"info", Destination, Skipped},
    {"keywords", Destination, Skipped},
    {"ldblquote", Symbol, Character, u'\u201C'},
    {"li", Value, LeftIndent},
    {"lin", Value, StartIndent},
    {"line", Flag, Line},
    {"listoverridetable", Destination, Skipped},
    {"listtable", Destination, Skipped},
    {"loch", Flag, CharClass},
    {"lquote", Symbol, Character, u'\u2018'},
    {"ltrch", Flag, LtrCh},
    {"ltrmark", Symbol, Character, u'\u200E'},
    {"ltrpar", Flag, LtrPar},
    {"mac", Flag, Mac},
    {"nestcell", Flag, Cell},
    {"nestrow", Flag, Row},
    {"nonesttables", Destination, Skipped}, // the text a nested table stands in for
    {"nonshppict", Destination, Skipped},
    {"nosupersub", Flag, NoSuperSub},
    {"object", Destination, Wrapper},
    {"operator", Destination, Skipped},
    {"page", Flag, Par},
    {"par", Flag, Par},
    {"pard", Flag, Pard},
    {"pc", Flag, Pc},
    {"pca", Flag, Pca},
    {"pict", Destination, Skipped},
    {"plain", Flag, Plain},
    {"pn", Destination, Skipped},
    {"printim", Destination, Skipped},
    {"qc", Flag, AlignCentre},
    {"qd", Flag, AlignJustify},
    {"qj", Flag, AlignJustify},
    {"ql", Flag, AlignLeft},
    {"qmspace", Symbol, Character, u'\u2005'},
    {"qr", Flag, AlignRight},
    {"rdblquote", Symbol, Character, u'\u201D'},
    {"red", Value, Red},
    {"result", Destination, Wrapped},
    {"revtbl", Destination, Skipped},
    {"revtim", Destination, Skipped},
    {"ri", Value, RightIndent},
    {"rin", Value, EndIndent},
    {"row", Flag, Row},
    {"rquote", Symbol, Character, u'\u2019'},
    {"rtlch", Flag, RtlCh},
    {"rtlmark", Symbol, Character, u'\u200F'},
    {"rtlpar", Flag, RtlPar},
    {"sa", Value, SpaceAfter},
    {"sb", Value, SpaceBefore},
    {"sect", Flag, Par},
    {"shp", Destination, Wrapper},
    {"shpinst", Destination, Wrapper},
    {"shprslt", Destination, Skipped},
    {"shptxt", Destination, Wrapped},
    {"sl", Value, LineSpacing},
    {"slmult", Value, LineMultiple},
    {"strike", Toggle, Strike},
    {"striked", Toggle, Strike},
    {"stylesheet", Destination, Skipped},
    {"sub", Flag, Sub},
    {"subject", Destination, Skipped},
    {"super", Flag, Super},
    {"tab", Flag, Tab},
    {"tc", Destination, Skipped},
    {"title", Destination, Skipped},
    {"titlepg", Flag, TitlePage},
    {"txe", Destination, Skipped},
    {"u", Encoding, Unicode},
    {"uc", Encoding, UnicodeSkip},
    {"ud", Destination, Wrapped},
    {"ul", Toggle, Underline},
    {"uld", Toggle, Underline},
    {"uldash", Toggle, Underline},
    {"uldb", Toggle, Underline},
    {"ulnone", Flag, UnderlineNone},
    {"ulth", Toggle, Underline},
    {"ulw", Toggle, Underline},
    {"up", Value, Up},
    {"upr", Destination, Wrapper},
    {"v", Toggle, Hidden},
    {"xe", Destination, Skipped},
    {"zwj", Symbol, Character, u'\u200D'},
    {"zwnj", Symbol, Character, u'\u200C'},
};

// Walks neighbouring pairs of the table and stops at the first pair out of order. Being constexpr,
// it can run while compiling, so the check costs nothing when a document is read.
constexpr bool sortedByName() {
    // Starts at 1 because each step looks back at the entry before it; a table of one entry would
    // pass without a comparison.
    for (std::size_t i = 1; i < std::size(controls); ++i) {
        // The names are wrapped in string_view because a bare < on two const char pointers would
        // compare addresses, not letters. A name sorts before any longer name it begins, so "ul"
        // comes before "uld", and "uldash" before "uldb" since 'a' is below 'b'. The test is
        // strict: two entries with the same name fail it too, as the search could only ever reach
        // the first of them.
        if (!(std::string_view(controls[i - 1].name) < std::string_view(controls[i].name)))
            return false;
    }
    // Strict order between neighbours carries over to the whole table, so names are unique as well
    // as sorted.
    return true;
}
// A new control word put in the wrong place stops the build here; otherwise the binary search
// could step past it, and the reader would treat a listed word as unknown.
static_assert(sortedByName(), "the control words must stay sorted");

// The ordering std::lower_bound needs, with the table entry on the left and the sought name on the
// right, so no Control has to be made up for the name. It must agree with the order sortedByName
// checks.
bool before(const Control &c, QByteArrayView name) {
    return QByteArrayView(c.name) < name;
}

} // namespace

// The result points into the static table, so it stays valid for the whole run and the caller must
// not free it. RtfReader::word relies on nullptr to pass over a word, and to skip its group when
// \* came before.
const Control *findControl(QByteArrayView name) {
    // Finds the first entry whose name is not less than the one sought, which need not be a match:
    // "bold" sorts after "blue" and lands on "bullet".
    const auto it = std::lower_bound(std::begin(controls), std::end(controls), name, before);
    // The end test has to come first, since a name past the last entry, such as "zz" after "zwnj",
    // leaves nothing to dereference. The equality test then turns a near miss into nullptr: "bold"
    // is not "bullet", and an empty name lands on "ab" and fails too. Case counts, so "PAR" does
    // not find "par".
    return it != std::end(controls) && QByteArrayView(it->name) == name ? it : nullptr;
}

} // namespace rtf
