#!/usr/bin/env python3
"""Writes the small pictures of the resource test script (resources_test.rc) beside it:
python3 tests/platform_ui/res/make_pictures.py

test.bmp  3 x 2, 24 bits: top row red, green, blue; bottom row white, black, (10, 20, 30).
test.cur  a 16-pixel 1-bit entry (hot spot 1, 1) and a 32-pixel 32-bit entry with alpha: left
          half opaque red, right half transparent (hot spot 3, 4).
test.ico  one 16-pixel PNG entry, opaque blue."""
import os
import struct
import zlib


def bmp_file():
    rows = [[(255, 255, 255), (0, 0, 0), (10, 20, 30)], [(255, 0, 0), (0, 255, 0), (0, 0, 255)]]  # bottom-up
    bits = b""
    for row in rows:
        line = b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in row)
        bits += line + b"\0" * ((4 - len(line) % 4) % 4)
    info = struct.pack("<IiiHHIIiiII", 40, 3, 2, 1, 24, 0, len(bits), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(bits), 0, 0, 14 + len(info)) + info + bits


def dib(size, bpp, pixel):
    """A cursor or icon bitmap: colour rows and mask rows, bottom-up; pixel(x, y) -> (r, g, b, a, masked)."""
    colour, mask = b"", b""
    palette = struct.pack("<II", 0x000000, 0xFFFFFF) if bpp == 1 else b""
    for y in reversed(range(size)):
        bits = 0
        line = b""
        mbits = 0
        for x in range(size):
            r, g, b, a, masked = pixel(x, y)
            if bpp == 1:
                bits = (bits << 1) | (1 if r else 0)
            else:
                line += struct.pack("BBBB", b, g, r, a)
            mbits = (mbits << 1) | masked
        if bpp == 1:
            line = bits.to_bytes((size + 7) // 8, "big")
        colour += line + b"\0" * ((4 - len(line) % 4) % 4)
        mline = mbits.to_bytes((size + 7) // 8, "big")
        mask += mline + b"\0" * ((4 - len(mline) % 4) % 4)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0, 0, 0, 0, 2 if bpp == 1 else 0, 0)
    return header + palette + colour + mask


def directory(kind, entries):
    """entries: (width, hot x or planes, hot y or bits, image bytes)"""
    out = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    for width, a, b, image in entries:
        out += struct.pack("<BBBBHHII", width % 256, width % 256, 0, 0, a, b, len(image), offset)
        offset += len(image)
    return out + b"".join(e[3] for e in entries)


def png(size, rgb):
    raw = b"".join(b"\0" + bytes(rgb) * size for _ in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    small = dib(16, 1, lambda x, y: (0, 0, 0, 255, 0))
    large = dib(32, 32, lambda x, y: (255, 0, 0, 255, 0) if x < 16 else (0, 0, 0, 0, 1))
    files = {
        "test.bmp": bmp_file(),
        "test.cur": directory(2, [(16, 1, 1, small), (32, 3, 4, large)]),
        "test.ico": directory(1, [(16, 1, 32, png(16, (0, 0, 255)))]),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
