#!/usr/bin/python3
"""Makes the game's fonts: subsets of the system fonts holding only the glyphs the game can show.

The shown text is every character of resources/localization.tsv, of the string literals in game/ and
app/ and of the resource files, plus Latin, digits and punctuation. The subsets are renamed (the OFL
reserves the original family names for unmodified fonts) and written to resources/fonts/.
Run it after the texts change: tools/subset-fonts/run. Needs Debian's python3-fonttools.
"""
import glob
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "resources", "fonts")

# Always in: Basic Latin, Latin-1, general punctuation, the won sign, arrows, geometric shapes, stars.
ALWAYS = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x205E), (0x20A9, 0x20A9), (0x2190, 0x2199),
          (0x25A0, 0x25FF), (0x2605, 0x2606)]

# (system file, face in a collection, new family, new style, file written)
FONTS = [
    ("/usr/share/fonts/truetype/nanum/NanumGothic.ttf", 0, "StoneflickGothic", "Regular", "StoneflickGothic.ttf"),
    ("/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf", 0, "StoneflickGothic", "Bold", "StoneflickGothicBold.ttf"),
    # The Janggi pieces' characters only (the duel look draws them in a CJK serif).
    ("/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", 0, "StoneflickPieces", "Bold", "StoneflickPieces.otf"),
]
PIECES = "楚漢車馬象士包卒兵"


def shown_text():
    files = [os.path.join(ROOT, "resources", "localization.tsv")]
    for pattern in ("game/**/*.cpp", "game/**/*.h", "app/*.cpp", "resources/**/*.json"):
        files += glob.glob(os.path.join(ROOT, pattern), recursive=True)
    chars = set()
    for f in sorted(files):
        with open(f, encoding="utf-8") as fh:
            chars |= {c for c in fh.read() if ord(c) >= 0x20}
    for lo, hi in ALWAYS:
        chars |= {chr(c) for c in range(lo, hi + 1)}
    return chars


def rename(font, family, style):
    full = family if style == "Regular" else family + " " + style
    ps = family + "-" + style
    names = font["name"]
    # Keep the copyright and licence records (0, 7, 13, 14); replace every name that says which font it is.
    keep = [r for r in names.names if r.nameID not in (1, 2, 3, 4, 6, 16, 17, 21, 22)]
    names.names = keep
    for nid, text in ((1, family), (2, style), (3, ps + ";subset"), (4, full), (6, ps)):
        names.setName(text, nid, 3, 1, 0x409)
        names.setName(text, nid, 1, 0, 0)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [ps]
        top = cff.topDictIndex[0]
        top.FullName, top.FamilyName = full, family


def main():
    text = shown_text()
    os.makedirs(OUT, exist_ok=True)
    for src, number, family, style, out in FONTS:
        if not os.path.exists(src):
            sys.exit(f"subset-fonts: {src} is missing (tools/install-deps installs the system fonts)")
        wanted = set(PIECES) if family == "StoneflickPieces" else text
        options = subset.Options()
        options.font_number = number
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        options.drop_tables += ["TSI0", "TSI1", "TSI2", "TSI3", "TSI5", "DSIG"]
        font = subset.load_font(src, options)
        sub = subset.Subsetter(options)
        sub.populate(unicodes=[ord(c) for c in wanted])
        sub.subset(font)
        rename(font, family, style)
        path = os.path.join(OUT, out)
        subset.save_font(font, path, options)
        covered = set(TTFont(path).getBestCmap())
        print(f"subset-fonts: {out}: {len(covered)} characters, {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
