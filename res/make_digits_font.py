#!/usr/bin/env python3
"""Draws the built-in digits font (image 55): white pixel-art glyphs on a
transparent 89 x 22 strip, row 0 the characters ',' to '9', row 1 'v', each
in its cell of digits_font.txt with one empty column at the cell's right.
Run it to regenerate digits_font.png after changing a glyph."""
import os
import struct
import zlib

ROW_HEIGHT = 11
GLYPHS = [  # (character, rows 0..10 as drawn; '#' opaque, '+' half)
    (',', ["", "", "", "", "", "", "", "#", "#", "+", ""]),
    ('-', ["", "", "", "", "####", "####", "", "", "", "", ""]),
    ('.', ["", "", "", "", "", "", "", "##", "##", "", ""]),
    ('/', ["", "...#", "...#", "..#.", "..#.", ".#..", ".#..", "#...", "#...", "", ""]),
    ('0', ["", ".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####.", "", ""]),
    ('1', ["", ".##.", "###.", ".##.", ".##.", ".##.", ".##.", ".##.", "####", "", ""]),
    ('2', ["", ".####.", "##..##", "....##", "...##.", "..##..", ".##...", "##....", "######", "", ""]),
    ('3', ["", ".####.", "##..##", "....##", "..###.", "....##", "....##", "##..##", ".####.", "", ""]),
    ('4', ["", "....##.", "...###.", "..####.", ".##.##.", "##..##.", "#######", "....##.", "....##.", "", ""]),
    ('5', ["", "######.", "##.....", "#####..", "....##.", ".....##", ".....##", "##..##.", ".####..", "", ""]),
    ('6', ["", "..####.", ".##....", "##.....", "######.", "##...##", "##...##", "##...##", ".#####.", "", ""]),
    ('7', ["", "#######", ".....##", "....##.", "...##..", "...##..", "..##...", "..##...", "..##...", "", ""]),
    ('8', ["", ".#####.", "##...##", "##...##", ".#####.", "##...##", "##...##", "##...##", ".#####.", "", ""]),
    ('9', ["", ".#####.", "##...##", "##...##", "##...##", ".######", ".....##", "....##.", ".####..", "", ""]),
    ('v', ["", "", "", "##..##", "##..##", "##..##", ".####.", ".####.", "..##..", "", ""]),
]


def metrics(path):
    """The ranges of the metrics text: [(first character, [widths])]."""
    ranges = []
    for line in open(path, encoding="ascii").read().split():
        if line.startswith("S:"):
            values = line[2:].split(",")
            ranges.append((int(values[0], 16), [int(v) for v in values[1:]]))
    return ranges


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ranges = metrics(os.path.join(here, "digits_font.txt"))
    width = max(sum(widths) for _, widths in ranges)
    height = ROW_HEIGHT * len(ranges)
    pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
    shapes = dict(GLYPHS)
    for row, (first, widths) in enumerate(ranges):
        x = 0
        for i, cell in enumerate(widths):
            shape = shapes[chr(first + i)]
            for y, text in enumerate(shape):
                assert len(text) <= cell - 1, chr(first + i)
                for dx, mark in enumerate(text):
                    alpha = {"#": 255, "+": 128}.get(mark, 0)
                    if alpha:
                        pixels[row * ROW_HEIGHT + y][x + dx] = (255, 255, 255, alpha)
            x += cell
    raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in line) for line in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(here, "digits_font.png"), "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
