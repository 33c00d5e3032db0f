#!/usr/bin/env python3
"""Writes the seed corpora in fuzz/corpus/: small files built byte by byte here, so that every
seed is ours and its bytes are explained. The table seeds are made by the bank tool:
    python3 fuzz/seeds.py [build/bin/palvexa-bank]"""
import os
import struct
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def bmp(width, height, bits):
    row = (width * bits // 8 + 3) & ~3
    palette = b"" if bits > 8 else b"".join(struct.pack("<BBBB", i, i, i, 0) for i in range(1 << bits))
    pixels = bytes((x * 37 + y) & 0xFF for y in range(height) for x in range(row))
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def ico(width, height):
    xor = bytes((i * 7) & 0xFF for i in range(width * height * 4))
    mask = bytes(((width + 31) // 32 * 4) * height)
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    entry = struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def wmf(width, height, records, placeable=True):
    body = b"".join(struct.pack("<IH", 3 + len(p) // 2, f) + p for f, p in records)
    body += struct.pack("<IH", 3, 0)
    head = b""
    if placeable:
        head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, width, height, 96, 0)
        checksum = 0
        for i in range(10):
            checksum ^= struct.unpack_from("<H", head, 2 * i)[0]
        head += struct.pack("<H", checksum)
    std = struct.pack("<HHHIHIH", 1, 9, 0x300, (18 + len(body)) // 2, 2, 16, 0)
    return head + std + body


def wmf_records(width, height):
    return [
        (0x020B, struct.pack("<hh", 0, 0)),                      # window origin
        (0x020C, struct.pack("<hh", height, width)),             # window extent
        (0x02FC, struct.pack("<HII", 0, 0x0000FF, 0)),           # red solid brush
        (0x012D, struct.pack("<H", 0)),                          # select it
        (0x02FA, struct.pack("<HhhI", 0, 3, 0, 0x00FF00)),       # green pen, 3 wide
        (0x012D, struct.pack("<H", 1)),                          # select it
        (0x041B, struct.pack("<hhhh", height - 2, width // 2, 2, 2)),  # rectangle
        (0x0418, struct.pack("<hhhh", height, width, 0, width // 2)),  # ellipse
        (0x0521, struct.pack("<H", 2) + b"Hi" + struct.pack("<hh", 10, 5)),  # text "Hi"
    ]


def emf_record(kind, payload):
    return struct.pack("<II", kind, 8 + len(payload)) + payload


def emf(width, height, records):
    body = b"".join(records)
    eof = emf_record(14, struct.pack("<III", 0, 16, 20))
    size = 108
    header = struct.pack("<II", 1, size) + struct.pack("<iiii", 0, 0, width - 1, height - 1)
    header += struct.pack("<iiii", 0, 0, width * 2540 // 96, height * 2540 // 96)
    header += struct.pack("<IIII", 0x464D4520, 0x10000, size + len(body) + len(eof), 2 + len(records))
    header += struct.pack("<HHIII", 4, 0, 0, 0, 0) + struct.pack("<iiii", 1024, 768, 271, 203)
    header += struct.pack("<III", 0, 0, 0)
    header += bytes(size - len(header))
    return header + body + eof


def emf_drawing():
    pen = emf_record(95, struct.pack("<IIIIIIIIIII", 1, 0, 0, 0, 0, 0x10000, 3, 0, 0xFF0000, 0, 0))
    brush = emf_record(39, struct.pack("<IIII", 2, 0, 0x00FF00, 0))
    text = "Hi".encode("utf-16le") + struct.pack("<ii", 8, 8)
    return [
        pen, emf_record(37, struct.pack("<I", 1)),
        brush, emf_record(37, struct.pack("<I", 2)),
        emf_record(43, struct.pack("<iiii", 2, 2, 30, 20)),             # rectangle
        emf_record(42, struct.pack("<iiii", 30, 10, 60, 40)),           # ellipse
        emf_record(27, struct.pack("<ii", 2, 40)),                      # move to
        emf_record(54, struct.pack("<ii", 60, 2)),                      # line to
        emf_record(84, struct.pack("<iiiiIffiiIIIiiiiI", 0, 0, 60, 40, 1, 1.0, 1.0, 5, 20,
                                   2, 76, 0, 0, 0, 60, 40, 80) + text),  # text "Hi"
    ]


put("fuzz_picture_bmp", "gray-4bit.bmp", bmp(5, 3, 4))
put("fuzz_picture_bmp", "gray-8bit.bmp", bmp(4, 4, 8))
put("fuzz_picture_bmp", "rgb-24bit.bmp", bmp(3, 2, 24))
put("fuzz_picture_ico", "rgba-2x2.ico", ico(2, 2))
put("fuzz_picture_ico", "rgba-16x16.ico", ico(16, 16))
put("fuzz_picture_wmf", "placeable.wmf", wmf(40, 20, wmf_records(40, 20)))
put("fuzz_picture_wmf", "standard.wmf", wmf(40, 20, wmf_records(40, 20), placeable=False))
put("fuzz_picture_emf", "empty.emf", emf(16, 16, []))
put("fuzz_picture_emf", "drawing.emf", emf(64, 48, emf_drawing()))

put("fuzz_bank_source", "two.yaml", """- id: 1
  exam: A
  section: 2
  type: single
  text: |
    Which file system keeps permissions per file?
  choices:
    a: FAT
    b: NTFS
  answer: b
  explanation: |
    NTFS keeps them.
  exhibit: disk-layout.bmp
- id: 2
  exam: none
  section: 7
  type: multiple
  text: Choose two.
  choices: {a: One, b: Two, d: Four}
  answer: [a, d]
  explanation: Because.
  note: "a note"
  sim: x
  exhibit2: second.wmf
""")
put("fuzz_bank_source", "problems.yaml", "- id: 0\n  exam: H\n  section: 9\n  type: odd\n  choices: []\n  answer: [z]\n- 7\n")
put("fuzz_bank_source", "anchors.yaml", "- &q\n  id: 1\n  text: !!str 'x'\n- *q\n...\n---\n[]\n")

for i, text in enumerate(["Q_EXAM_N=1", "Q_EXAM_N<>0", "(Q_SECT>=2) AND NOT (Q1 = 'a''b') OR A1=TRUE",
                          "q_text <> '' and (PICT1='x.bmp' or U_MEMO is null)",
                          "Q_ID < -2147483648 OR Q_ID > 4294967296 OR Q_OR_NUMBER <= 1.5e3",
                          "\"Odd \"\"name\"\"\" = 'x'"]):
    put("fuzz_filter", "filter%d" % i, text)

put("fuzz_settings", "options.ini", """[Options]
QFontName=Verdana
QFontSize=10
QFontColor=0
QFontStyle=1
AFontName=Arial
AFontSize=9
AFontColor=255
AFontStyle=0
EFontName=MS Sans Serif
EFontSize=8
EFontColor=8388608
EFontStyle=2
LearnNow=1
Calc=1
CalcPath=/usr/bin/gnome-calculator
TimerOn=1
DefaultTime=90
""")
put("fuzz_settings", "odd.ini", "[Options]\nQFontSize=-2147483648\nDefaultTime=99999999999\nCalcPath=\"a\\\\b\"\nLearnNow=true\n[Other]\nx=1\n")

if len(sys.argv) > 1:
    tool = sys.argv[1]
    folder = os.path.join(here, "corpus", "fuzz_table")
    os.makedirs(folder, exist_ok=True)
    for kind, name in [("exam-set", "exam-set.DAT"), ("user-set", "user-set.DAT")]:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            os.remove(path)
        subprocess.run([tool, "create-empty", kind, path], check=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    # The user set is not encrypted: give it records of every kind of value.
    import sqlite3
    db = sqlite3.connect(os.path.join(folder, "user-set.DAT"))
    columns = [r[1] for r in db.execute("PRAGMA table_info(records)")]
    for i in range(3):
        row = {c: None for c in columns if c != "Q_ID"}
        row.update({"Q_SECT": i + 1, "Q_TEXT": "Question %d\nsecond line" % i, "Q_TYPE": i % 2,
                    "Q1": "a", "Q2": "b" * 50, "A1": 1, "A2": 0, "Q_EXPL": "why"})
        row = {k: v for k, v in row.items() if k in columns}
        db.execute("INSERT INTO records (%s) VALUES (%s)" % (",".join(row), ",".join("?" * len(row))),
                   list(row.values()))
    db.commit()
    db.close()
