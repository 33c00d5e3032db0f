#!/usr/bin/env python3
"""Contrast of every text the windows show against what is behind it (WCAG 2.1).

Lists each text with its colours and ratio and marks those below AA: 4.5:1, or 3:1 for large
text (at least 24 px, or 18.66 px bold). Exits 1 when a text falls short that is not listed
as a known exception (a colour the program must keep that no background can carry).

    scripts/contrast.py          # the table
    scripts/contrast.py --short  # only the texts below AA
    scripts/contrast.py --measure shot.png X Y W H [FG]

The colours are the ones the program delivers; keep this table in step with the code.

--measure reads a screenshot (8-bit PNG, as `import -window root` writes it) and measures a
caption against what is really behind it on a shaded button or band: the box X,Y,W,H spans the
inside of the button, wider than the caption. For each row that holds letters of the text
colour FG (hex, default ffffff) it takes the colour at the box's left and right ends as the
background of that row, and prints the lowest ratio and the row it is on. Exits 1 below 4.5:1.
"""

import struct
import sys
import zlib

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
SILVER = (192, 192, 192)
GRAY = (128, 128, 128)
NAVY = (0, 0, 128)
BLUE = (0, 0, 255)
RED = (255, 0, 0)
AQUA = (0, 255, 255)
LIME = (0, 255, 0)
TEAL = (0, 128, 128)
PURPLE = (128, 0, 128)
# The plate under light or pale text on a light bar: dark enough for white, gray and red.
PLATE = (17, 17, 17)
# The band under the outlined titles of the welcome panel.
TITLE_BAND = (0, 0, 96)
# The Sampler's grey header strip.
DARK_GREY = (64, 64, 64)
# The start window banner's gradient, darkest to lightest stop under its small texts.
BANNER_RIGHT = (0, 80, 80)

# window, text, foreground, background, pixel size, bold
TEXTS = [
    ("start window", "Start/Sampler/Exit buttons (navy)", WHITE, NAVY, 13, False),
    ("start window", "button (purple)", WHITE, PURPLE, 13, False),
    ("start window", "button (teal)", WHITE, TEAL, 13, False),
    ("start window", "banner 'Palvexa'", WHITE, (0, 0, 96), 27, True),
    ("start window", "banner '70-073'", AQUA, BANNER_RIGHT, 10, True),
    ("start window", "banner 'Exam Simulator'", (220, 230, 255), BANNER_RIGHT, 9, False),
    ("exam window", "top bar subject title (idle)", WHITE, TITLE_BAND, 19, True),
    ("exam window", "Label1 item position", WHITE, PLATE, 13, True),
    ("exam window", "Label2 item ID", BLACK, SILVER, 13, False),
    ("exam window", "Label3 exam title", GRAY, PLATE, 13, True),
    ("exam window", "MarkBox", BLACK, SILVER, 13, True),
    ("exam window", "CorrectLabel 'Correct'", BLUE, WHITE, 13, True),
    ("exam window", "CorrectLabel 'Incorrect'", RED, PLATE, 13, True),
    ("exam window", "TimeLabel", WHITE, PLATE, 13, True),
    ("exam window", "ReviewLabel", NAVY, SILVER, 13, True),
    ("exam window", "question text (default font)", BLACK, WHITE, 13, False),
    ("exam window", "choice text", BLACK, WHITE, 13, False),
    ("exam window", "choice text with the key shown", BLACK, AQUA, 13, False),
    ("exam window", "explanation (default navy)", NAVY, WHITE, 13, False),
    ("welcome panel", "'Welcome to Palvexa'", AQUA, TITLE_BAND, 16, True),
    ("welcome panel", "subject lines", BLACK, WHITE, 13, False),
    ("welcome panel", "'Please select the practice exam...'", LIME, TITLE_BAND, 16, True),
    ("welcome panel", "exam buttons A..G", WHITE, PURPLE, 13, False),
    ("welcome panel", "All/Random/User buttons", WHITE, NAVY, 13, False),
    ("note window", "'User Note'", WHITE, NAVY, 13, True),
    ("note window", "item line", BLACK, SILVER, 13, False),
    ("score window", "'Examination Score Report'", WHITE, NAVY, 13, True),
    ("score window", "chart title", NAVY, WHITE, 13, False),
    ("score window", "' Sections '", BLUE, WHITE, 13, False),
    ("score window", "axis labels", BLACK, WHITE, 11, False),
    ("score window", "score line", BLACK, (240, 240, 240), 13, True),
    ("Test Sampler", "header label", AQUA, DARK_GREY, 16, True),
]

# Texts whose colours are fixed and which no background shared with their neighbours can
# carry; none at the moment.
KNOWN = set()


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(fg, bg):
    a, b = sorted((luminance(fg), luminance(bg)), reverse=True)
    return (a + 0.05) / (b + 0.05)


def needed(pixels, bold):
    return 3.0 if pixels >= 24 or (bold and pixels >= 18.66) else 4.5


def read_png(path):
    """Pixels of an 8-bit, non-interlaced RGB or RGBA PNG as rows of (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise SystemExit(f"{path}: only 8-bit RGB/RGBA PNGs without interlacing are read")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        prev = line
    return rows


def measure(path, x0, y0, w, h, fg):
    rows = read_png(path)
    box = [row[x0:x0 + w] for row in rows[y0:y0 + h]]
    # Shading runs top to bottom: what stands behind the letters of a row is that row's colour
    # at the box's ends, clear of the caption.
    edge = max(2, w // 12)
    results = []
    for y, row in enumerate(box):
        if not any(ratio(px, fg) < 1.3 for px in row[edge:-edge]):
            continue  # no letters on this row
        sides = sorted(row[:edge] + row[-edge:], key=luminance)
        bg = sides[len(sides) // 2]
        results.append((ratio(fg, bg), y0 + y, bg))
    if not results:
        raise SystemExit("no pixel of the text colour in the box")
    low = min(results)
    print(f"{path} {x0},{y0} {w}x{h}: {len(results)} rows of letters; lowest ratio "
          f"{low[0]:.2f} at y {low[1]} on {low[2]}, median {sorted(results)[len(results) // 2][0]:.2f}")
    return 0 if low[0] >= 4.5 else 1


def main():
    args = sys.argv[1:]
    if args[:1] == ["--measure"]:
        if len(args) not in (6, 7):
            raise SystemExit("usage: contrast.py --measure shot.png X Y W H [FG]")
        fg = args[6] if len(args) == 7 else "ffffff"
        fg = tuple(int(fg.lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))
        return measure(args[1], *map(int, args[2:6]), fg)
    short = "--short" in sys.argv[1:]
    failing = []
    for window, text, fg, bg, px, bold in TEXTS:
        r = ratio(fg, bg)
        need = needed(px, bold)
        ok = r >= need
        if not ok:
            failing.append((window, text))
        if short and ok:
            continue
        print(f"{'ok  ' if ok else 'LOW '} {r:5.2f}:1 (needs {need}) {window}: {text} "
              f"{fg} on {bg}, {px} px{' bold' if bold else ''}")
    unexpected = [t for t in failing if t not in KNOWN]
    print(f"{len(TEXTS)} texts, {len(failing)} below AA")
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
