#!/usr/bin/env python3
"""Draws the saver's icon: a ring of circles mirrored four ways, in the 16 VGA colours on black.

Writes a 32x32, 4-bit .ico (colour bitmap plus AND mask). Run: make_icon.py module/resources/tessaring.ico
"""
import math
import struct
import sys

SIZE = 32
# The standard 16-colour palette, as (r, g, b).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = 0, 9, 10, 11, 12, 13, 14, 15


def draw():
    pixels = [[BLACK] * SIZE for _ in range(SIZE)]

    def ring(cx, cy, r, colour):
        # Outline only, like the saver's circles: pixels whose distance is within half a pixel.
        for y in range(SIZE):
            for x in range(SIZE):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if abs(d - r) < 0.6:
                    pixels[y][x] = colour

    # One quadrant's chain of circles, then mirrored about both centre lines.
    chain = [(6.0, 6.0, 3.5, RED), (10.0, 9.0, 4.5, YELLOW), (13.0, 13.0, 2.5, GREEN), (8.0, 13.5, 2.0, CYAN),
             (13.5, 5.0, 2.0, MAGENTA)]
    for cx, cy, r, colour in chain:
        for mx, my in ((cx, cy), (SIZE - cx, cy), (cx, SIZE - cy), (SIZE - cx, SIZE - cy)):
            ring(mx, my, r, colour)
    ring(16.0, 16.0, 1.5, WHITE)
    return pixels


def ico(pixels):
    xor_stride = (SIZE * 4 + 31) // 32 * 4
    and_stride = (SIZE + 31) // 32 * 4
    xor = bytearray()
    for row in reversed(pixels):   # bottom-up
        line = bytearray()
        for x in range(0, SIZE, 2):
            line.append((row[x] << 4) | row[x + 1])
        xor += line.ljust(xor_stride, b"\0")
    mask = bytes(and_stride * SIZE)   # every pixel opaque: the black square is part of the picture
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + bytes(xor) + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUT.ico")
    with open(sys.argv[1], "wb") as f:
        f.write(ico(draw()))
