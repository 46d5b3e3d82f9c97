#!/usr/bin/env python3
"""Draws the default game's backdrop pictures. Deterministic: running it
again writes the same bytes. Usage: make_images.py [folder]"""
import math
import os
import struct
import sys
import zlib


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)"""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def noise(x, y, seed):
    """A repeatable value 0..1 per pixel."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def bricks(x, y):
    # 16 x 16: two rows of bricks with offset joints.
    row = y // 8
    joint = (x + (4 if row % 2 else 0)) % 8 == 0 or y % 8 == 0
    if joint:
        return (92, 64, 51, 255)
    shade = int(20 * noise(x, y, 1))
    return (176 - shade, 84 - shade // 2, 56 - shade // 2, 255)


def hills(x, y):
    # 320 x 120: rolling hills that meet at the picture's left and right
    # edges, so copies side by side join; transparent sky above.
    t = x / 320.0 * 2 * math.pi
    top = 60 - 28 * math.sin(t) - 12 * math.sin(3 * t + 0.5) + 12 * math.sin(0.5)
    if y < top:
        return (0, 0, 0, 0)
    depth = (y - top) / 120.0
    g = int(150 - 70 * depth)
    return (46 + int(20 * depth), g, 68, 255)


def stars(x, y):
    # 64 x 64 tile: a few stars on a transparent ground.
    n = noise(x, y, 7)
    if n > 0.992:
        return (255, 255, 224, 255)
    if n > 0.985:
        return (170, 190, 255, 160)
    return (0, 0, 0, 0)


def cloud(x, y):
    # 96 x 40: three overlapping puffs.
    puffs = [(30, 24, 18), (52, 18, 20), (72, 26, 15)]
    inside = any((x - cx) ** 2 + (y - cy) ** 2 <= r * r for cx, cy, r in puffs) or (20 <= x <= 80 and 26 <= y <= 38)
    if not inside:
        return (0, 0, 0, 0)
    shade = 255 - int(30 * max(0, y - 24) / 16)
    return (shade, shade, 255, 230)


def platform(x, y):
    # 64 x 16: grass over earth.
    if y < 4:
        return (88, 180, 72, 255) if noise(x, y, 3) > 0.1 else (60, 140, 50, 255)
    shade = int(24 * noise(x, y, 5))
    return (120 - shade, 82 - shade, 48 - shade // 2, 255)


def ladder(x, y):
    # 16 x 16: two rails and a rung; transparent between them.
    if x in (2, 3, 12, 13) or (y % 8 in (3, 4) and 2 <= x <= 13):
        return (150, 100, 50, 255)
    return (0, 0, 0, 0)


PICTURES = {
    "bricks.png": (16, 16, bricks),
    "hills.png": (320, 120, hills),
    "stars.png": (64, 64, stars),
    "cloud.png": (96, 40, cloud),
    "platform.png": (64, 16, platform),
    "ladder.png": (16, 16, ladder),
}

if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, (w, h, draw) in PICTURES.items():
        png(os.path.join(folder, name), w, h, draw)
