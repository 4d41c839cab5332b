#!/usr/bin/env python3
"""Writes platform/core/pinyin_table.txt, the first Mandarin reading of every Han character, from
the Unicode Character Database that Debian's unicode-data package installs.

Usage:
  gen_pinyin_table.py [OUTPUT]       write the table (default: platform/core/pinyin_table.txt)
  gen_pinyin_table.py --check FILE   exit 0 when FILE is what this script would write, 1 if not
  gen_pinyin_table.py --coverage     list GBK Chinese characters that get no reading

Exits with 77 when the Unicode data is not installed, so a test can report itself skipped.
"""

import bz2
import os
import sys
import unicodedata

UNICODE_DIR = os.environ.get("UNICODE_DATA_DIR", "/usr/share/unicode")
READINGS = os.path.join(UNICODE_DIR, "Unihan_Readings.txt.bz2")
UNICODE_DATA = os.path.join(UNICODE_DIR, "UnicodeData.txt")
BLOCKS = os.path.join(UNICODE_DIR, "Blocks.txt")

# Fields in order of preference. kMandarin holds the most common reading first; the
# dictionary fields only fill in characters that kMandarin leaves out.
FIELDS = ("kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013")

SKIP = 77


def plain(reading):
    """zhōng -> zhong, lǜ -> lv: tone marks dropped, ü written v, lower case."""
    decomposed = unicodedata.normalize("NFD", reading.lower())
    decomposed = decomposed.replace("u\u0308", "v")
    out = "".join(c for c in decomposed if not unicodedata.combining(c))
    if not out.isascii() or not out.isalpha():
        raise ValueError(f"unexpected reading {reading!r}")
    return out


def first_reading(field, value):
    if field == "kMandarin":
        return value.split()[0]
    # Dictionary fields: "location[,location...]:reading[,reading...] ..." entries.
    first_entry = value.split()[0]
    return first_entry.split(":", 1)[1].split(",")[0]


def load_readings():
    found = {}  # code point -> {field: value}
    with bz2.open(READINGS, "rt", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in FIELDS:
                found.setdefault(int(code[2:], 16), {})[field] = value
    table = {}
    for cp, fields in found.items():
        for field in FIELDS:
            if field in fields:
                table[cp] = plain(first_reading(field, fields[field]))
                break
    return table


def add_compatibility_ideographs(table):
    """A compatibility ideograph is canonically the same character as a unified one, and
    Unihan gives readings only to the unified one."""
    with open(UNICODE_DATA, encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            if not fields[1].startswith("CJK COMPATIBILITY IDEOGRAPH"):
                continue
            cp = int(fields[0], 16)
            target = fields[5].split()
            if cp in table or len(target) != 1:
                continue
            reading = table.get(int(target[0], 16))
            if reading:
                table[cp] = reading


def build_table():
    table = load_readings()
    add_compatibility_ideographs(table)
    return table


def render(table):
    header = (
        "# Pinyin of each Han character: the first kMandarin value of Unihan (Unicode data in "
        "/usr/share/unicode, Debian unicode-data), else the first reading of kHanyuPinyin, "
        "kXHC1983 or kTGHZ2013, else that of the unified ideograph a compatibility ideograph "
        "stands for; tone marks removed, u-umlaut written v. Written by tools/gen_pinyin_table.py.\n"
    )
    lines = [f"{chr(cp)} {table[cp]}\n" for cp in sorted(table)]
    return header + "".join(lines)


def ideograph_ranges():
    ranges = []
    with open(BLOCKS, encoding="utf-8") as f:
        for line in f:
            if ";" not in line or line.startswith("#"):
                continue
            span, name = line.split(";", 1)
            name = name.strip()
            if name.startswith("CJK Unified Ideographs") or name.startswith(
                "CJK Compatibility Ideographs"
            ):
                lo, hi = span.split("..")
                ranges.append((int(lo, 16), int(hi, 16)))
    return ranges


def gbk_ideographs_without_reading(table):
    """GBK Chinese characters (per Python's gbk codec) that the table leaves out."""
    ranges = ideograph_ranges()
    total = 0
    missing = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            try:
                ch = bytes((lead, trail)).decode("gbk")
            except UnicodeDecodeError:
                continue
            cp = ord(ch)
            if any(lo <= cp <= hi for lo, hi in ranges):
                total += 1
                if cp not in table:
                    missing.append((lead << 8 | trail, cp))
    return total, missing


def main(argv):
    for path in (READINGS, UNICODE_DATA, BLOCKS):
        if not os.path.exists(path):
            print(f"{path} not found (install unicode-data)", file=sys.stderr)
            return SKIP
    table = build_table()
    if len(argv) >= 2 and argv[1] == "--coverage":
        total, missing = gbk_ideographs_without_reading(table)
        print(f"{len(table)} entries; {total} GBK ideographs, {len(missing)} without a reading")
        for code, cp in missing:
            print(f"  {code:04X} U+{cp:04X} {chr(cp)}")
        return 0
    text = render(table)
    if len(argv) >= 3 and argv[1] == "--check":
        with open(argv[2], encoding="utf-8", newline="") as f:
            same = f.read() == text
        if not same:
            print(f"{argv[2]} differs from a fresh run of {argv[0]}", file=sys.stderr)
        return 0 if same else 1
    out = argv[1] if len(argv) >= 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "platform", "pinyin_table.txt"
    )
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print(f"wrote {len(table)} readings to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
