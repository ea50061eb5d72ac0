#!/usr/bin/env python3
"""Draws the program's cursor images and the windowed-mode button as PNG
files: 32 x 32 cursors (70 pointing hand, 71 arrow, 72 text, 73 grabbing
hand, 74 wait, 90 magnifier), white with a black outline, and the 16 x 16
button 51. The hot spots the game uses for them are listed in HOT_SPOTS.
Run it in res/images to regenerate the files."""
import math
import struct
import sys
import zlib

# image id -> hot spot (x, y); the screen manager's cursor table agrees.
HOT_SPOTS = {71: (5, 1), 70: (8, 1), 72: (15, 13), 73: (9, 3), 74: (7, 0), 90: (10, 10)}

SAMPLES = 4  # supersampling per axis
OUTLINE = 1.1  # outline width in pixels


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(x0, y0, x1, y1, r=0.0):
    def d(x, y):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - r
    return d


def polygon(points):
    def d(x, y):
        inside = False
        best = 1e9
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            best = min(best, capsule(ax, ay, bx, by, 0)(x, y))
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def render(size, body, fill=(255, 255, 255), inner=None):
    """Pixels (r, g, b, a): the body in `fill` (or inner(x, y) when that
    gives a colour), a black outline around it, transparent elsewhere."""
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            covered = outline = 0
            colour = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    dist = body(x, y)
                    if dist <= 0:
                        c = (inner(x, y) if inner else None) or fill
                        covered += 1
                        for k in range(3):
                            colour[k] += c[k]
                    elif dist <= OUTLINE:
                        outline += 1
            total = SAMPLES * SAMPLES
            alpha = (covered + outline) * 255 // total
            if covered + outline == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(colour[k] // (covered + outline) for k in range(3)) + (alpha,))
        pixels.append(row)
    return pixels


def arrow():
    return render(32, polygon([(5, 1), (5, 20.5), (9.5, 16.5), (12.5, 23.5), (15.5, 22.3), (12.5, 15.5), (18, 15.5)]))


def pointing_hand():
    body = union(
        capsule(9, 3.2, 9, 15, 2.2),  # index finger, its tip at the hot spot
        capsule(12.8, 11, 12.8, 15, 2.0),
        capsule(16.3, 12, 16.3, 16, 2.0),
        capsule(19.6, 13.5, 19.6, 17, 1.9),
        capsule(6.6, 20, 3.5, 15.5, 2.0),  # thumb
        box(6.6, 13.5, 21.5, 27, 3.5),  # palm
    )

    def inner(x, y):  # the gaps between the fingers
        for gap_x, top in ((10.9, 12), (14.55, 13), (18.0, 14.5)):
            if abs(x - gap_x) < 0.45 and top < y < 18:
                return (40, 40, 40)
        return None

    return render(32, body, inner=inner)


def grabbing_hand():
    body = union(
        circle(10, 6.5, 2.6), circle(14.2, 6, 2.6), circle(18.3, 6.5, 2.6), circle(22, 8, 2.4),  # knuckles
        capsule(5.5, 13, 7.5, 17, 2.3),  # thumb
        box(7.5, 6.5, 24.2, 22, 4.0),  # fist
    )

    def inner(x, y):  # the folded fingers
        for gap_x in (12.1, 16.25, 20.2):
            if abs(x - gap_x) < 0.45 and 5 < y < 11:
                return (40, 40, 40)
        return None

    return render(32, body, inner=inner)


def text_beam():
    body = union(
        capsule(15.5, 5, 15.5, 22, 0.9),
        capsule(12.5, 4.2, 14.8, 4.2, 0.9), capsule(16.2, 4.2, 18.5, 4.2, 0.9),
        capsule(12.5, 22.8, 14.8, 22.8, 0.9), capsule(16.2, 22.8, 18.5, 22.8, 0.9),
    )
    return render(32, body)


def hourglass():
    sand = (214, 176, 92)

    def inner(x, y):
        # Sand in the lower bulb and a trickle through the neck.
        if 15.5 < y < 20.5 and abs(x - 7.5) < (y - 12.5) * 0.55:
            return sand
        if 11 < y < 16 and abs(x - 7.5) < 0.6:
            return sand
        return None

    body = union(
        box(1.5, 0.2, 13.5, 2.4, 0.8),  # top and bottom bars
        box(1.5, 21.6, 13.5, 23.8, 0.8),
        polygon([(3, 2), (12, 2), (12, 5), (8.3, 11.5), (8.3, 12.5), (12, 19), (12, 22), (3, 22), (3, 19),
                 (6.7, 12.5), (6.7, 11.5), (3, 5)]),
    )
    return render(32, body, inner=inner)


def magnifier():
    glass = (200, 225, 240)

    def inner(x, y):
        return glass if math.hypot(x - 10.5, y - 10.5) < 6 else None

    body = union(ring(10.5, 10.5, 7, 2.4), circle(10.5, 10.5, 6.5), capsule(16, 16, 24.5, 24.5, 2.3))
    return render(32, body, inner=inner)


def windowed_mode_button():
    """A small window, the button in the corner of the full-screen picture
    (drawn with its corner one pixel right of and four below the button's)."""
    pixels = [[(0, 0, 0, 0)] * 16 for _ in range(16)]
    for y in range(0, 11):
        for x in range(0, 14):
            edge = x in (0, 13) or y in (0, 10)
            if edge or y <= 2:
                pixels[y][x] = (235, 235, 235, 255)
            else:
                pixels[y][x] = (30, 30, 40, 190)
    return pixels


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                  chunk(b"IEND", b""))


def main(folder):
    images = {70: pointing_hand, 71: arrow, 72: text_beam, 73: grabbing_hand, 74: hourglass, 90: magnifier,
              51: windowed_mode_button}
    for image_id, draw in images.items():
        write_png(f"{folder}/cursor{image_id}.png" if image_id != 51 else f"{folder}/button51.png", draw())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
