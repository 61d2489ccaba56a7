"""Checks the installed theme icons against the program's own 32 x 32 icon:
each PNG has its size, and those drawn at a whole multiple repeat every pixel
of the icon, transparency included.
  usage: check_icons.py ICON.xpm ICON_THEME_FOLDER SIZE..."""
import re
import struct
import sys
import zlib


def read_xpm(path):
    strings = re.findall(r'"([^"]*)"', open(path, encoding="ascii").read())
    width, height, colours, per_pixel = map(int, strings[0].split())
    palette = {}
    for entry in strings[1 : 1 + colours]:
        key, value = entry[:per_pixel], entry[per_pixel:].split()[-1]
        palette[key] = (0, 0, 0, 0) if value == "None" else tuple(bytes.fromhex(value[1:])) + (255,)
    rows = strings[1 + colours : 1 + colours + height]
    return [[palette[row[x * per_pixel : (x + 1) * per_pixel]] for x in range(width)] for row in rows]


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is not a PNG file")
    chunks, offset = {}, 8
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset : offset + 8])
        chunks[kind] = chunks.get(kind, b"") + data[offset + 8 : offset + 8 + length]
        offset += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if (depth, colour_type) != (8, 6):
        sys.exit(f"{path}: expected 8-bit RGBA, found depth {depth} colour type {colour_type}")
    raw, stride, rows, previous = zlib.decompress(chunks[b"IDAT"]), width * 4, [], bytes(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + nearest[2]) & 0xFF
        previous = bytes(line)
        # A transparent pixel's colour is not seen, whatever it holds.
        rows.append([tuple(line[x * 4 : x * 4 + 4]) if line[x * 4 + 3] else (0, 0, 0, 0) for x in range(width)])
    return width, height, rows


icon = read_xpm(sys.argv[1])
for size in map(int, sys.argv[3:]):
    path = f"{sys.argv[2]}/{size}x{size}/apps/marvolt.png"
    width, height, pixels = read_png(path)
    if (width, height) != (size, size):
        sys.exit(f"{path} is {width} x {height}, expected {size} x {size}")
    if size % len(icon) == 0:
        scale = size // len(icon)
        for y in range(size):
            for x in range(size):
                if pixels[y][x] != icon[y // scale][x // scale]:
                    sys.exit(f"{path}: pixel {x},{y} is {pixels[y][x]}, the icon has {icon[y // scale][x // scale]}")
