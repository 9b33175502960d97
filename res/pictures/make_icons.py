#!/usr/bin/env python3
"""Writes the program's icon quendal.ico (32 x 32, 32 bits with alpha) beside the resource script:
a clock face on a blue disc. Run it after changing the drawing: python3 res/pictures/make_icons.py"""
import math
import os
import struct

SIZE = 32


def clock_pixel(x, y):
    """BGRA of one pixel, y counted from the top."""
    cx = cy = (SIZE - 1) / 2
    d = math.hypot(x - cx, y - cy)
    if d > 15.5:
        return (0, 0, 0, 0)
    if d > 13.5:
        return (0x9C, 0x5A, 0x1E, 0xFF)  # blue rim
    # Hands: to twelve and to three.
    if abs(x - cx) < 1.1 and cy - 10 <= y <= cy:
        return (0x20, 0x20, 0x20, 0xFF)
    if abs(y - cy) < 1.1 and cx <= x <= cx + 8:
        return (0x20, 0x20, 0x20, 0xFF)
    for hour in range(12):
        a = hour * math.pi / 6
        hx, hy = cx + 11 * math.sin(a), cy - 11 * math.cos(a)
        if math.hypot(x - hx, y - hy) < 1.2:
            return (0x9C, 0x5A, 0x1E, 0xFF)
    return (0xFF, 0xFF, 0xFF, 0xFF)


def ico_file():
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        rows.append(b"".join(struct.pack("BBBB", *clock_pixel(x, y)) for x in range(SIZE)))
    mask = b"\0" * (4 * SIZE)  # the alpha decides; an all-keeping AND mask
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    image = header + b"".join(rows) + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    folder = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(folder, "quendal.ico"), "wb") as f:
        f.write(ico_file())


if __name__ == "__main__":
    main()
