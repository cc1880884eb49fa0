#!/usr/bin/env python3
"""Draws the program's window icon and language flags from code (standard library only).

Writes image/mf_logo.ico (16, 24, 32, 48, 64, 128 and 256 px, PNG-encoded entries),
packaging/velora-ii.png (256 px, the desktop icon) and image/flag/{ee,us_gb,ru}.png (160 x 80).
Run it again after changing a drawing; the outputs are committed.
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def png_bytes(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) with components 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def supersampled(shade, samples=4):
    """Anti-aliases a shade(u, v) -> rgba function given in unit coordinates."""
    def pixel_at(width, height):
        def pixel(x, y):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    u = (x + (sx + 0.5) / samples) / width
                    v = (y + (sy + 0.5) / samples) / height
                    r, g, b, a = shade(u, v)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if alpha <= 0:
                return (0, 0, 0, 0)
            return tuple(int(round(c / acc[3])) for c in acc[:3]) + (int(round(alpha)),)
        return pixel
    return pixel_at


# ---- window icon: a rounded teal tile with a white "V" over a pulse trace -------------------

TEAL = (0, 105, 120, 255)
WHITE = (255, 255, 255, 255)
AMBER = (255, 193, 7, 255)
CLEAR = (0, 0, 0, 0)


def in_rounded_square(u, v, radius=0.2):
    cu = min(max(u, radius), 1 - radius)
    cv = min(max(v, radius), 1 - radius)
    return (u - cu) ** 2 + (v - cv) ** 2 <= radius ** 2 and 0 <= u <= 1 and 0 <= v <= 1


def distance_to_segment(u, v, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(u - (ax + t * dx), v - (ay + t * dy))


def logo_shade(u, v):
    if not in_rounded_square(u, v):
        return CLEAR
    # The letter V.
    if min(distance_to_segment(u, v, (0.24, 0.18), (0.5, 0.7)),
           distance_to_segment(u, v, (0.76, 0.18), (0.5, 0.7))) < 0.075:
        return WHITE
    # A square current pulse along the bottom, as the instrument drives it.
    trace = [(0.12, 0.86), (0.3, 0.86), (0.3, 0.76), (0.7, 0.76), (0.7, 0.86), (0.88, 0.86)]
    if min(distance_to_segment(u, v, trace[i], trace[i + 1]) for i in range(len(trace) - 1)) < 0.028:
        return AMBER
    return TEAL


def write_icon():
    sizes = [16, 24, 32, 48, 64, 128, 256]
    images = [png_bytes(s, s, supersampled(logo_shade)(s, s)) for s in sizes]
    header = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    entries = b""
    for size, data in zip(sizes, images):
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    os.makedirs(os.path.join(ROOT, "image"), exist_ok=True)
    with open(os.path.join(ROOT, "image", "mf_logo.ico"), "wb") as f:
        f.write(header + entries + b"".join(images))
    os.makedirs(os.path.join(ROOT, "packaging"), exist_ok=True)
    with open(os.path.join(ROOT, "packaging", "velora-ii.png"), "wb") as f:
        f.write(images[-1])


# ---- flags ------------------------------------------------------------------------------------

def estonia(u, v):
    return [(0, 114, 206, 255), (0, 0, 0, 255), (255, 255, 255, 255)][min(2, int(v * 3))]


def russia(u, v):
    return [(255, 255, 255, 255), (0, 57, 166, 255), (213, 43, 30, 255)][min(2, int(v * 3))]


GB_BLUE = (1, 33, 105, 255)
GB_RED = (200, 16, 46, 255)
US_BLUE = (10, 49, 97, 255)
US_RED = (179, 25, 66, 255)


def union_flag(u, v):
    """The Union Flag on a 2:1 field, u and v in 0..1."""
    x, y = u * 2.0, v  # x in 0..2, y in 0..1
    d1 = abs(y - x / 2.0) * 2.0 / math.sqrt(5) * 2  # distance to the two diagonals, in flag heights
    d2 = abs(y - (1 - x / 2.0)) * 2.0 / math.sqrt(5) * 2
    cross_h, cross_v = abs(y - 0.5), abs(x - 1.0)
    if cross_h < 0.1 or cross_v < 0.1:
        return GB_RED
    if cross_h < 1 / 6 or cross_v < 1 / 6:
        return WHITE
    # The red saltire is offset (counterchanged) against the white one.
    upper_left = (x < 1) == (y < 0.5)
    if d1 < 0.2:
        offset = (y - x / 2.0) if upper_left else -(y - x / 2.0)
        return GB_RED if 0 < offset * 2 < 0.067 * 2 or (d1 < 0.067 and offset > 0) else WHITE
    if d2 < 0.2:
        offset = (y - (1 - x / 2.0)) if not upper_left else -(y - (1 - x / 2.0))
        return GB_RED if (d2 < 0.067 and offset > 0) else WHITE
    return GB_BLUE


def us_flag(u, v):
    """The Stars and Stripes on the same 2:1 field."""
    stripe = min(12, int(v * 13))
    canton_w, canton_h = 0.4, 7 / 13
    if u < canton_w and v < canton_h:
        # 50 stars in 9 rows alternating 6 and 5.
        row = v / canton_h * 10 - 0.5
        r = int(round(row))
        if 0 <= r <= 8:
            cols = 6 if r % 2 == 0 else 5
            col = u / canton_w * 12 - 1 - (0 if r % 2 == 0 else 1)
            c = int(round(col / 2.0))
            if 0 <= c < cols:
                cx = (2 * c + 1 + (0 if r % 2 == 0 else 1)) * canton_w / 12
                cy = (r + 0.5) * canton_h / 10
                if math.hypot((u - cx) * 2.0, v - cy) < 0.022:
                    return WHITE
        return US_BLUE
    return US_RED if stripe % 2 == 0 else WHITE


def us_gb(u, v):
    # English for both sides of the Atlantic: the middle of the Union Flag on the left, the
    # canton half of the US flag on the right.
    return union_flag(u + 0.25, v) if u < 0.5 else us_flag(u - 0.5, v)


def write_flags():
    folder = os.path.join(ROOT, "image", "flag")
    os.makedirs(folder, exist_ok=True)
    for stem, shade in (("ee", estonia), ("ru", russia), ("us_gb", us_gb)):
        with open(os.path.join(folder, stem + ".png"), "wb") as f:
            f.write(png_bytes(160, 80, supersampled(shade, 3)(160, 80)))


if __name__ == "__main__":
    write_icon()
    write_flags()
