#!/usr/bin/env python3
"""Draws the program's icon (resource ICON 50): a round potion flask with a
cork and a glowing green brew, 32 x 32, written as a 32-bit BMP with alpha."""
import math
import struct
import sys

SIZE = 32


def pixel(x, y):
    cx, cy, r = 15.5, 19.5, 10.5
    d = math.hypot(x - cx, y - cy)
    # Neck and cork.
    if 12 <= x <= 19 and 3 <= y <= 10:
        if y <= 5:
            return (150, 100, 60, 255)  # cork
        return (200, 220, 230, 200) if x in (12, 19) else (170, 200, 215, 110)
    if d <= r:
        if d > r - 1.2:
            return (60, 80, 90, 255)  # glass rim
        if y >= 16:
            glow = int(90 + 110 * (1 - d / r))
            return (40, min(255, glow + 60), 70, 255)  # the brew
        return (190, 215, 230, 90)  # empty glass
    if r < d <= r + 0.8:
        return (60, 80, 90, 120)
    return (0, 0, 0, 0)


def main(path):
    rows = []
    for y in range(SIZE - 1, -1, -1):  # bottom-up rows
        row = b""
        for x in range(SIZE):
            r, g, b, a = pixel(x, y)
            row += bytes((b, g, r, a))
        rows.append(row)
    pixels = b"".join(rows)
    header_size = 108  # BITMAPV4HEADER
    offset = 14 + header_size
    file_header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", header_size, SIZE, SIZE, 1, 32, 3, len(pixels), 2835, 2835, 0, 0)
    masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    colour_space = struct.pack("<I", 0x73524742) + b"\0" * 36 + struct.pack("<III", 0, 0, 0)
    with open(path, "wb") as out:
        out.write(file_header + info + masks + colour_space + pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "icon50.bmp")
