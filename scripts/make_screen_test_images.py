#!/usr/bin/env python3
"""Draws the six reference pictures of the screen pattern tests (image/ScreenTest_*.png).

Only the Python standard library is used (zlib + struct), so the pictures can be rebuilt on any
machine:  python3 scripts/make_screen_test_images.py [output folder, default image/]

The instrument's display is 128 x 64 pixels. Each picture shows it as the technician sees it:
lit pixels green, unlit pixels near black, every display pixel a 4 x 4 cell with a one-pixel dark
gap so that single rows and columns stay distinguishable. The pictures are 512 x 256, exactly the
area the diagnostics panel gives them, so they are never rescaled.

Which pixels each pattern lights (rows and columns counted from 0, top left):
  all_pixels     every pixel
  no_pixels      none
  horizontal1st  the even rows 0, 2, 4, ... 62   (32 horizontal lines, starting at the top row)
  horizontal2nd  the odd rows 1, 3, 5, ... 63    (the rows the first pattern leaves dark)
  vertical1st    the even columns 0, 2, ... 126  (64 vertical lines, starting at the left column)
  vertical2nd    the odd columns 1, 3, ... 127   (the columns the first pattern leaves dark)
Together the first and second pattern of a direction light every pixel exactly once, so a stuck
row or column driver shows up as a line that is wrong in one of the two pictures.
"""
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 128, 64
CELL = 4
LIT = (0, 255, 0)
UNLIT = (12, 24, 12)
GAP = (0, 0, 0)

PATTERNS = {
    "ScreenTest_AllPixels": lambda row, col: True,
    "ScreenTest_NoPixels": lambda row, col: False,
    "ScreenTest_Horizontal1": lambda row, col: row % 2 == 0,
    "ScreenTest_Horizontal2": lambda row, col: row % 2 == 1,
    "ScreenTest_Vertical1": lambda row, col: col % 2 == 0,
    "ScreenTest_Vertical2": lambda row, col: col % 2 == 1,
}


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def render(lit):
    """Raw RGB scanlines (each preceded by filter byte 0) of the scaled-up display."""
    lines = []
    for y in range(HEIGHT * CELL):
        row, inner_y = divmod(y, CELL)
        line = bytearray([0])
        for x in range(WIDTH * CELL):
            col, inner_x = divmod(x, CELL)
            if inner_x == CELL - 1 or inner_y == CELL - 1:
                line.extend(GAP)
            else:
                line.extend(LIT if lit(row, col) else UNLIT)
        lines.append(bytes(line))
    return b"".join(lines)


def write_png(path, lit):
    header = struct.pack(">IIBBBBB", WIDTH * CELL, HEIGHT * CELL, 8, 2, 0, 0, 0)  # 8-bit RGB
    data = b"\x89PNG\r\n\x1a\n"
    data += png_chunk(b"IHDR", header)
    data += png_chunk(b"IDAT", zlib.compress(render(lit), 9))
    data += png_chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "image")
    os.makedirs(out_dir, exist_ok=True)
    for stem, lit in PATTERNS.items():
        write_png(os.path.join(out_dir, stem + ".png"), lit)
        print(os.path.join(out_dir, stem + ".png"))


if __name__ == "__main__":
    main()
