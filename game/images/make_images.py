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


def disc(x, y, cx, cy, r):
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def shade(colour, k):
    return tuple(max(0, min(255, int(c * k))) for c in colour)


def gem(size, colour, glint):
    """A cut stone: a diamond of four lit facets, with a glint at one of
    four places (the sparkle frames)."""
    def draw(x, y):
        c = (size - 1) / 2.0
        dx, dy = x - c, y - c
        if abs(dx) + abs(dy) > c + 0.5:
            return (0, 0, 0, 0)
        if abs(dx) + abs(dy) > c - 1:
            return shade(colour, 0.45) + (255,)
        facet = (1.25 if dx < 0 else 0.85) * (1.15 if dy < 0 else 0.8)
        gx, gy = [(-0.3, -0.3), (0.25, -0.35), (0.3, 0.2), (-0.25, 0.3)][glint]
        if (dx - gx * c) ** 2 + (dy - gy * c) ** 2 <= (size / 9.0) ** 2:
            return (255, 255, 255, 255)
        return shade(colour, facet) + (255,)
    return draw


def hero(x, y):
    # 28 x 28: a round flyer with a visor and a little flame below.
    if disc(x, y, 14, 12, 11):
        if y <= 3:
            return (255, 255, 255, 255) if disc(x, y, 9, 6, 2) else (40, 110, 200, 255)
        if 7 <= y <= 12 and 6 <= x <= 21:
            return (255, 200, 60, 255) if (x + y) % 7 else (255, 240, 180, 255)
        return (30, 90, 180, 255) if x > 16 and y > 14 else (50, 130, 220, 255)
    if 22 <= y <= 27 and abs(x - 14) <= (27 - y) // 2 + 1:
        return (255, 140, 40, 255) if y < 25 else (255, 220, 80, 255)
    return (0, 0, 0, 0)


def star(bright):
    def draw(x, y):
        # 32 x 32: a five-pointed star, glowing on the bright frame.
        cx, cy = 15.5, 16.5
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx) + math.pi / 2
        k = (math.cos(5 * a) + 1) / 2
        edge = 6 + 9 * k ** 3
        if r <= edge:
            return (255, 230, 90, 255) if bright else (255, 200, 40, 255)
        if bright and r <= edge + 3:
            return (255, 250, 200, 120)
        return (0, 0, 0, 0)
    return draw


def button(x, y):
    # 240 x 64: a rounded green button with a light top and a dark rim.
    w, h, r = 240, 64, 18
    cx = min(max(x + 0.5, r), w - r)
    cy = min(max(y + 0.5, r), h - r)
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    if d > r:
        return (0, 0, 0, 0)
    if d > r - 3:
        return (18, 80, 72, 255)
    t = y / h
    return (int(70 - 40 * t), int(200 - 60 * t), int(180 - 50 * t), 255)


def goblin(x, y):
    # 28 x 24: a green goblin with a sack of gems; feet on the bottom row.
    if disc(x, y, 20, 13, 7):
        return (150, 100, 60, 255) if not disc(x, y, 20, 9, 2) else (255, 80, 100, 255)
    if disc(x, y, 10, 7, 6):
        if disc(x, y, 8, 6, 1.6) or disc(x, y, 13, 6, 1.6):
            return (255, 255, 255, 255)
        return (70, 160, 60, 255)
    if 12 <= y <= 20 and 5 <= x <= 15:
        return (120, 60, 150, 255)
    if y >= 21 and (5 <= x <= 8 or 12 <= x <= 15):
        return (60, 40, 30, 255)
    return (0, 0, 0, 0)


def climber(x, y):
    # 16 x 32: a climber in red overalls, hot spot at the feet.
    if disc(x, y, 8, 5, 5):
        return (250, 210, 170, 255) if y > 2 else (120, 60, 30, 255)
    if 10 <= y <= 22 and 3 <= x <= 12:
        return (230, 60, 90, 255) if not (x in (3, 12) and y > 12) else (250, 210, 170, 255)
    if y >= 23 and (3 <= x <= 6 or 9 <= x <= 12):
        return (40, 60, 140, 255) if y < 30 else (40, 30, 30, 255)
    return (0, 0, 0, 0)


def car(x, y):
    # 32 x 16: a green racing car seen from the side.
    if disc(x, y, 8, 12, 3.5) or disc(x, y, 24, 12, 3.5):
        return (30, 30, 30, 255) if not disc(x, y, x - x % 1, y, 0) else (0, 0, 0, 255)
    if 6 <= y <= 11 and 1 <= x <= 30:
        return (6, 214, 160, 255) if y > 6 else (4, 170, 130, 255)
    if 2 <= y <= 5 and 11 <= x <= 21:
        return (160, 220, 255, 255) if x > 12 else (4, 170, 130, 255)
    return (0, 0, 0, 0)


def ball(x, y):
    # 16 x 16: a shaded yellow ball.
    if not disc(x, y, 8, 8, 7.5):
        return (0, 0, 0, 0)
    k = 1.25 - math.hypot(x - 5, y - 5) / 12
    return shade((255, 200, 60), k) + (255,)


def ghost(x, y):
    # 32 x 32: a ghost, drawn with the ink that makes it see-through.
    body = disc(x, y, 16, 13, 12) or (13 <= y <= 28 and 4 <= x <= 27 and not (y > 25 and (x // 4) % 2))
    if not body:
        return (0, 0, 0, 0)
    if disc(x, y, 11, 12, 2.5) or disc(x, y, 20, 12, 2.5):
        return (40, 40, 80, 255)
    return (240, 240, 255, 255)


def comet(colour):
    def draw(x, y):
        # 24 x 24: a round head with a tail to the upper left.
        if disc(x, y, 15, 15, 6):
            return (255, 255, 255, 255) if disc(x, y, 14, 14, 2.5) else colour + (255,)
        t = (x + y) / 2.0
        if abs(x - y) <= 2 + t / 6 and t < 13:
            return colour + (int(40 + 14 * t),)
        return (0, 0, 0, 0)
    return draw


def lamp(x, y):
    # 24 x 24: the beacon's lit lamp.
    if disc(x, y, 12, 12, 10):
        return (255, 209, 102, 255) if not disc(x, y, 9, 9, 3) else (255, 250, 220, 255)
    if disc(x, y, 12, 12, 12):
        return (255, 180, 60, 110)
    return (0, 0, 0, 0)


def hearts(n):
    def draw(x, y):
        # 100 x 20: n of five hearts full, the rest as outlines.
        i, lx = x // 20, x % 20
        dx, dy = (lx - 9.5) / 8.0, (y - 9.5) / 7.5
        inside = (dx * dx + dy * dy - 1) ** 3 - dx * dx * (-dy) ** 3 <= 0
        if not inside:
            return (0, 0, 0, 0)
        if i < n:
            return (230, 57, 70, 255)
        return (90, 100, 130, 255)
    return draw


PICTURES = {
    "bricks.png": (16, 16, bricks),
    "hills.png": (320, 120, hills),
    "stars.png": (64, 64, stars),
    "cloud.png": (96, 40, cloud),
    "platform.png": (64, 16, platform),
    "ladder.png": (16, 16, ladder),
    "hero.png": (28, 28, hero),
    "star0.png": (32, 32, star(False)),
    "star1.png": (32, 32, star(True)),
    "button.png": (240, 64, button),
    "goblin.png": (28, 24, goblin),
    "climber.png": (16, 32, climber),
    "car.png": (32, 16, car),
    "ball.png": (16, 16, ball),
    "ghost.png": (32, 32, ghost),
    "comet0.png": (24, 24, comet((255, 143, 163))),
    "comet1.png": (24, 24, comet((199, 125, 255))),
    "lamp.png": (24, 24, lamp),
}
for i in range(4):
    PICTURES["red%d.png" % i] = (20, 20, gem(20, (230, 57, 70), i))
    PICTURES["blue%d.png" % i] = (22, 22, gem(22, (58, 134, 255), i))
    PICTURES["gold%d.png" % i] = (24, 24, gem(24, (255, 183, 3), i))
for n in range(6):
    PICTURES["hearts%d.png" % n] = (100, 20, hearts(n))
PICTURES["heart.png"] = (20, 20, hearts(1))

if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, (w, h, draw) in PICTURES.items():
        png(os.path.join(folder, name), w, h, draw)
