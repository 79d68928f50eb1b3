#!/usr/bin/env python3
"""Contact sheet of the story thumbnails in a built asset folder.

    python3 tools/contact-sheet.py BUILD/assets [OUT.png]

Writes OUT.svg and rasterises it to OUT.png with rsvg-convert (default OUT: contact-sheet.png
beside the asset folder, in the build folder). The sheet holds every Stories/Thumb/NN.png in
numeric order, 15 to a row, on mid grey, each with its number drawn in seven-segment strokes
(no fonts needed). The SVG refers to the thumbnails by relative path, and librsvg only loads
images at or below the SVG's own folder, so OUT must lie in the asset folder or above it.
"""

import os
import shutil
import subprocess
import sys

PER_ROW = 15
THUMB_W, THUMB_H = 160, 120          # half the thumbnails' own 320x240
GAP = 12
LABEL_H = 26
DIGIT_W, DIGIT_H = 9, 16

# Segments a..g of a seven-segment digit as line ends in a DIGIT_W x DIGIT_H box.
SEGMENTS = {
    "a": ((0, 0), (1, 0)), "b": ((1, 0), (1, 0.5)), "c": ((1, 0.5), (1, 1)), "d": ((0, 1), (1, 1)),
    "e": ((0, 0.5), (0, 1)), "f": ((0, 0), (0, 0.5)), "g": ((0, 0.5), (1, 0.5)),
}
DIGITS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc",
    "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}


def number_path(text, cx, top):
    """Path data for `text` (digits) centred on cx, its top at `top`."""
    advance = DIGIT_W + 6
    x0 = cx - (len(text) * advance - 6) / 2
    parts = []
    for i, ch in enumerate(text):
        for seg in DIGITS[ch]:
            (ax, ay), (bx, by) = SEGMENTS[seg]
            x = x0 + i * advance
            parts.append("M%.1f %.1fL%.1f %.1f" % (x + ax * DIGIT_W, top + ay * DIGIT_H,
                                                   x + bx * DIGIT_W, top + by * DIGIT_H))
    return "".join(parts)


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    asset_dir = os.path.abspath(argv[1])
    thumb_dir = os.path.join(asset_dir, "Stories", "Thumb")
    if not os.path.isdir(thumb_dir):
        sys.exit("no folder %s: build the assets first" % thumb_dir)
    out_png = os.path.abspath(argv[2]) if len(argv) == 3 else os.path.join(
        os.path.dirname(asset_dir), "contact-sheet.png")
    out_svg = os.path.splitext(out_png)[0] + ".svg"
    out_dir = os.path.dirname(out_svg)
    if os.path.commonpath([out_dir, thumb_dir]) != out_dir:
        sys.exit("%s must lie in %s or above it" % (out_png, asset_dir))
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        sys.exit("rsvg-convert not found: apt-get install librsvg2-bin")

    names = sorted((f[:-4] for f in os.listdir(thumb_dir) if f.endswith(".png") and f[:-4].isdigit()),
                   key=int)
    if not names:
        sys.exit("no thumbnails in %s" % thumb_dir)

    cell_w, cell_h = THUMB_W + GAP, THUMB_H + LABEL_H + GAP
    rows = (len(names) + PER_ROW - 1) // PER_ROW
    width, height = GAP + PER_ROW * cell_w, GAP + rows * cell_h
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (width, height, width, height),
           '<rect width="%d" height="%d" fill="#808080"/>' % (width, height)]
    labels = []
    for i, name in enumerate(names):
        x = GAP + (i % PER_ROW) * cell_w
        y = GAP + (i // PER_ROW) * cell_h
        href = os.path.relpath(os.path.join(thumb_dir, name + ".png"), out_dir)
        out.append('<image href="%s" x="%d" y="%d" width="%d" height="%d"/>'
                   % (href, x, y, THUMB_W, THUMB_H))
        labels.append(number_path(str(int(name)), x + THUMB_W / 2, y + THUMB_H + 6))
    out.append('<path d="%s" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/>'
               % "".join(labels))
    out.append("</svg>\n")
    with open(out_svg, "w", encoding="utf-8") as f:
        f.write("\n".join(out))
    subprocess.run([rsvg, "-o", out_png, out_svg], check=True)
    print("%s: %d thumbnails" % (out_png, len(names)))


if __name__ == "__main__":
    main(sys.argv)
