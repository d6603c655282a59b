# SPDX-License-Identifier: MIT
"""Makes the bare copy of an Arabic face: the same face, its shaping tables and metrics
untouched, with the glyphs of the vowel marks (and every glyph the face makes of marks alone)
drawn empty, under a family name of its own. Text set in it keeps its letters' joined forms and
its positions; only the marks are not drawn.

Usage: bareface.py FACE OUTPUT FAMILY"""

import sys

from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

# The marks hidden: the short vowels, the tanween, shadda, sukun, the small marks after them
# and the dagger alef. Maddah and hamza above and below (U+0653-0655) belong to their letters.
MARKS = [*range(0x064B, 0x0653), *range(0x0656, 0x0660), 0x0670]


def subtables(font):
    if "GSUB" not in font:
        return
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for table in lookup.SubTable:
            if lookup.LookupType == 7:
                table = table.ExtSubTable
            yield table


def made_of_marks(font, hidden):
    """The glyphs substitutions make of hidden glyphs alone, added to them until none is new."""
    while True:
        found = set()
        for table in subtables(font):
            kind = type(table).__name__
            if kind == "SingleSubst":
                found |= {out for source, out in table.mapping.items() if source in hidden}
            elif kind in ("MultipleSubst", "AlternateSubst"):
                mapping = table.mapping if kind == "MultipleSubst" else table.alternates
                for source, outs in mapping.items():
                    if source in hidden:
                        found |= set(outs)
            elif kind == "LigatureSubst":
                for first, ligatures in table.ligatures.items():
                    for ligature in ligatures:
                        if first in hidden and all(c in hidden for c in ligature.Component):
                            found.add(ligature.LigGlyph)
        if found <= hidden:
            return hidden
        hidden |= found


def main(source, output, family):
    font = TTFont(source)
    cmap = font.getBestCmap()
    hidden = made_of_marks(font, {cmap[u] for u in MARKS if u in cmap})
    glyf = font["glyf"]
    for name in hidden:
        glyf[name] = TTGlyphPen(None).glyph()
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    for record in list(names.names):
        if record.nameID in (16, 17, 21, 22):
            names.removeNames(nameID=record.nameID)
    for name_id, value in ((1, family), (3, f"{family} {style}"), (4, f"{family} {style}"),
                           (6, f"{family}-{style}".replace(" ", ""))):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
