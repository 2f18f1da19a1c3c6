#!/usr/bin/env python3
"""Draws Quorvex's icons and writes them as .ico files into res/icons.

Standard library only. The output is deterministic, and the generated files
are committed, so a build never needs Python. Run from anywhere:

    python3 tools/make_icons.py

Every shape is a signed-distance or inside test on a design grid, sampled
SS x SS times per pixel for anti-aliasing. Images are 32-bit with alpha;
the .ico also carries the AND mask for systems that draw without alpha.
"""

import math
import os
import struct
import zlib

SS = 4  # samples per pixel along each axis

# ---------------------------------------------------------------------------
# Shapes. Each takes design-grid coordinates and answers "inside?".


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        if x0 <= x <= x1 and y0 <= y <= y1:
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        return False
    return inside


def segment(ax, ay, bx, by, width):
    """A stroke from a to b with round caps."""
    half = width / 2.0
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = ((x - ax) * dx + (y - ay) * dy) / length2 if length2 else 0.0
        t = min(max(t, 0.0), 1.0)
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    return inside


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def ring(cx, cy, r, width):
    lo, hi = r - width / 2.0, r + width / 2.0

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        return lo <= d <= hi
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def gear(cx, cy, body, tip, hole, teeth, tooth_half_deg):
    step = 2 * math.pi / teeth
    half = math.radians(tooth_half_deg)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d < hole or d > tip:
            return False
        if d <= body:
            return True
        a = (math.atan2(dy, dx) + step / 2) % step - step / 2
        # Teeth taper a little towards the tip.
        allowed = half * (1.0 - 0.25 * (d - body) / (tip - body))
        return abs(a) <= allowed
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def difference(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# ---------------------------------------------------------------------------
# Rendering


def hex_colour(text):
    text = text.lstrip('#')
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def render(layers, size, grid):
    """layers: list of (shape, colour or None to clear). Returns rows of
    (r, g, b, a) tuples, top row first, non-premultiplied."""
    scale = grid / float(size)
    offsets = [(i + 0.5) / SS for i in range(SS)]
    n = float(SS * SS)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            # Premultiplied accumulation, layer by layer, per pixel.
            r = g = b = a = 0.0
            for shape, colour in layers:
                hits = 0
                for oy in offsets:
                    gy = (py + oy) * scale
                    for ox in offsets:
                        if shape((px + ox) * scale, gy):
                            hits += 1
                if not hits:
                    continue
                cov = hits / n
                if colour is None:
                    r, g, b, a = (v * (1.0 - cov) for v in (r, g, b, a))
                else:
                    cr, cg, cb = colour
                    r = cr * cov + r * (1.0 - cov)
                    g = cg * cov + g * (1.0 - cov)
                    b = cb * cov + b * (1.0 - cov)
                    a = cov + a * (1.0 - cov)
            if a > 0:
                pixel = (round(r / a), round(g / a), round(b / a), round(a * 255))
            else:
                pixel = (0, 0, 0, 0)
            row.append(pixel)
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------
# .ico writing


def bmp_entry(rows):
    size = len(rows)
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(xor) + bytes(mask)


def png_entry(rows):
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def write_ico(path, images):
    """images: list of rows, any sizes. 256 and above are stored as PNG."""
    images = sorted(images, key=len)
    blobs = [png_entry(rows) if len(rows) >= 256 else bmp_entry(rows) for rows in images]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for rows, blob in zip(images, blobs):
        dim = len(rows) if len(rows) < 256 else 0
        out += struct.pack('<BBBBHHII', dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, 'wb') as f:
        f.write(out)


# ---------------------------------------------------------------------------
# The pictures

APP_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
BUTTON_SIZES = (16, 24, 32, 40, 48, 64)


def app_icon_layers():
    """Two overlapping rounded windows on a 48-unit grid: teal behind,
    amber in front, a clear gap between them."""
    back = rounded_rect(3, 5, 33, 31, 4.5)
    back_bar = rounded_rect(3, 5, 33, 31, 4.5)
    front = rounded_rect(15, 17, 45, 43, 4.5)
    gap = rounded_rect(12, 14, 48, 46, 7.0)
    bar_h = 7.0
    return [
        (back, hex_colour('#138A94')),
        (lambda x, y: back_bar(x, y) and y < 5 + bar_h, hex_colour('#0B5D66')),
        (gap, None),
        (front, hex_colour('#F5A524')),
        (lambda x, y: front(x, y) and y < 17 + bar_h, hex_colour('#C47510')),
        (rounded_rect(20, 28, 40, 30.5, 1.2), hex_colour('#FFF4DC')),
        (rounded_rect(20, 33, 34, 35.5, 1.2), hex_colour('#FFF4DC')),
    ]


STROKE = 2.0  # on the 24-unit button grid


def glyph_menu():
    return union(*(segment(5, y, 19, y, STROKE) for y in (7, 12, 17)))


def glyph_full_screen():
    return union(
        polyline([(4, 9), (4, 4), (9, 4)], STROKE),
        polyline([(15, 4), (20, 4), (20, 9)], STROKE),
        polyline([(20, 15), (20, 20), (15, 20)], STROKE),
        polyline([(9, 20), (4, 20), (4, 15)], STROKE),
    )


def glyph_settings():
    return gear(12, 12, body=6.2, tip=9.2, hole=2.8, teeth=8, tooth_half_deg=14)


def glyph_close():
    return union(segment(6.5, 6.5, 17.5, 17.5, STROKE), segment(17.5, 6.5, 6.5, 17.5, STROKE))


def glyph_terminate():
    # A no-entry sign: a ring crossed by a diagonal bar.
    return union(ring(12, 12, 8, STROKE), segment(6.6, 6.6, 17.4, 17.4, STROKE))


def glyph_run():
    return polygon([(8, 5), (19.5, 12), (8, 19)])


LIGHT_INK = hex_colour('#F1F1F1')   # glyphs on the dark theme
DARK_INK = hex_colour('#1E1E1E')    # glyphs on the light theme

# id: (glyph, ink) -- dark-theme images 130-136, light-theme images 139-144.
BUTTON_ICONS = {
    130: ('menu_dark', glyph_menu, LIGHT_INK),
    131: ('settings_dark', glyph_settings, LIGHT_INK),
    132: ('fullscreen_dark', glyph_full_screen, LIGHT_INK),
    134: ('close_dark', glyph_close, LIGHT_INK),
    135: ('run_dark', glyph_run, hex_colour('#6CCB5F')),
    136: ('terminate_dark', glyph_terminate, hex_colour('#FF6B6B')),
    139: ('close_light', glyph_close, DARK_INK),
    140: ('fullscreen_light', glyph_full_screen, DARK_INK),
    141: ('menu_light', glyph_menu, DARK_INK),
    142: ('run_light', glyph_run, hex_colour('#107C10')),
    143: ('settings_light', glyph_settings, DARK_INK),
    144: ('terminate_light', glyph_terminate, hex_colour('#C42B1C')),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = os.path.join(root, 'res', 'icons')
    os.makedirs(out_dir, exist_ok=True)

    layers = app_icon_layers()
    write_ico(os.path.join(out_dir, 'app.ico'), [render(layers, s, 48) for s in APP_SIZES])
    for _, (name, glyph, ink) in sorted(BUTTON_ICONS.items()):
        shape = glyph()
        images = [render([(shape, ink)], s, 24) for s in BUTTON_SIZES]
        write_ico(os.path.join(out_dir, name + '.ico'), images)


if __name__ == '__main__':
    main()
