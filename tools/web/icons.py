"""Draws the page's app icons (no image files needed): a dark rounded tile, the hero as a gold
disc with a white rim, a ring of its bullets and the red eyes of the crowd closing in.

  icons.py OUT_DIR        writes icon-192.png, icon-512.png and icon-maskable-512.png
"""
import math
import os
import struct
import sys
import zlib

BACKGROUND = (29, 34, 51)
HERO = (238, 175, 0)
RIM = (255, 246, 214)
BULLET = (255, 214, 120)
ENEMY = (206, 64, 64)


def png(width, height, rows):
    """A truecolour-with-alpha PNG from rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def coverage(distance):
    """Anti-aliased coverage of a shape from the signed distance (pixels) of a pixel centre."""
    return max(0.0, min(1.0, 0.5 - distance))


def draw(size, maskable):
    # Shapes in a unit square, scaled to the icon; a maskable icon keeps them in the safe circle.
    inner = 0.62 if maskable else 0.86
    shapes = []  # (kind, centre x, centre y, radius, colour)
    shapes.append(("disc", 0.5, 0.5, 0.17 * inner, RIM))
    shapes.append(("disc", 0.5, 0.5, 0.14 * inner, HERO))
    for i in range(8):
        a = i * math.pi / 4 + math.pi / 8
        shapes.append(("disc", 0.5 + math.cos(a) * 0.27 * inner, 0.5 + math.sin(a) * 0.27 * inner, 0.035 * inner, BULLET))
    for i in range(12):
        a = i * math.pi / 6
        r = (0.43 if i % 2 else 0.40) * inner
        shapes.append(("disc", 0.5 + math.cos(a) * r, 0.5 + math.sin(a) * r, 0.05 * inner, ENEMY))
    corner = 0.0 if maskable else 0.18
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = (x + 0.5) / size, (y + 0.5) / size
            # Rounded tile: distance to a rounded square of side 1 (in pixels).
            qx, qy = abs(u - 0.5) - (0.5 - corner), abs(v - 0.5) - (0.5 - corner)
            outside = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - corner
            alpha = 1.0 if maskable else coverage(outside * size)
            colour = list(BACKGROUND)
            for _, cx, cy, radius, c in shapes:
                k = coverage((math.hypot(u - cx, v - cy) - radius) * size)
                if k > 0:
                    colour = [colour[i] * (1 - k) + c[i] * k for i in range(3)]
            row.append((round(colour[0]), round(colour[1]), round(colour[2]), round(alpha * 255)))
        rows.append(row)
    return png(size, size, rows)


def main_into(out):
    os.makedirs(out, exist_ok=True)
    for name, size, maskable in (("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw(size, maskable))


if __name__ == "__main__":
    main_into(sys.argv[1])
