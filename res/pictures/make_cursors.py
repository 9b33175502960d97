#!/usr/bin/env python3
"""Writes the program's own cursors as .cur files (32 x 32, 1 bit with a mask) beside the
resource script. Run it after changing a drawing: python3 res/pictures/make_cursors.py

In a drawing, 'X' is black, '.' white and ' ' transparent; each cursor has its hot spot beside it."""
import os
import struct

HAND = """
     XX
    X..X
    X..X
    X..X
    X..X
    X..XXX
    X..X..XXX
    X..X..X..XX
    X..X..X..X.X
XXX X..X..X..X..X
X..XX........X..X
X...X...........X
 X..............X
  X.............X
  X.............X
   X............X
   X...........X
    X..........X
    X.........X
     X........X
     X........X
     XXXXXXXXXX
"""

CURSORS = {"hand.cur": (HAND, (5, 0))}


def cur_file(drawing, hot):
    rows = drawing.strip("\n").split("\n")
    size = 32
    grid = [[" "] * size for _ in range(size)]
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            grid[y][x] = c
    # Colour bits (1 bpp, palette black and white) and the AND mask, both bottom-up, rows of 4 bytes.
    xor_rows, and_rows = [], []
    for y in reversed(range(size)):
        xor_bits = and_bits = 0
        for x in range(size):
            c = grid[y][x]
            white = c == "."
            transparent = c == " "
            xor_bits = (xor_bits << 1) | (1 if white else 0)
            and_bits = (and_bits << 1) | (1 if transparent else 0)
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, hot[0], hot[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    folder = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name, (drawing, hot) in CURSORS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(cur_file(drawing, hot))


if __name__ == "__main__":
    main()
