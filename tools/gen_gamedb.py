#!/usr/bin/env python3
"""Turns the cartridge table (core/loaders/gamedb/cartridges.tsv) into the iNES loader's
CRC-keyed databases (core/loaders/gamedb/ines_database_tables.inc): the preferred input devices
and the header corrections.

cartridges.tsv keeps the four columns used here (crc32, mapper, mirroring, input) of a public
table of cartridge facts, one row per dump, keyed by the CRC-32 of PRG then CHR. To take a new
copy of the public table and regenerate:

    python3 tools/gen_gamedb.py --from ../shared/data/gamedb/games.tsv

and after changing cartridges.tsv, header_mirroring_mappers.txt or the board tables:

    python3 tools/gen_gamedb.py

Rules:
- Input devices: a row for every dump whose input column names a device Zelvar has (INPUT_ROWS
  below); standard controllers and devices Zelvar lacks get none.
- Header corrections: a row for every dump whose mapper number (at most 255) has a board in
  core/cartridge/board_table.cpp. The mirroring field is the dump's mirroring (0 horizontal,
  1 vertical, 2 four-screen) only for the mappers in header_mirroring_mappers.txt, whose
  boards take their mirroring from the header; every other board sets its own (-1, keep).
- FIXED_INPUT_ROWS and FIXED_HEADER_ROWS were checked by hand and win over the table's rows.
Rows are sorted by CRC-32 (the loader looks them up by binary search); a CRC-32 listed twice
stops the generator.
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
GAMEDB = ROOT / "core" / "loaders" / "gamedb"
TABLE = GAMEDB / "cartridges.tsv"
HEADER_MIRRORING = GAMEDB / "header_mirroring_mappers.txt"
BOARD_TABLE = ROOT / "core" / "cartridge" / "board_table.cpp"
OUTPUT = GAMEDB / "ines_database_tables.inc"
COLUMNS = ["crc32", "mapper", "mirroring", "input"]

# Input column (NES 2.0 default expansion device) -> (port 0, port 1, expansion); -1 = no
# preference.
INPUT_ROWS = {
    3: ("-1", "-1", "EXP_4PLAYER"),  # four-player adapter, Famicom style
    7: ("-1", "PORT_ZAPPER", "EXP_NONE"),  # VS UniSystem with a light gun
    8: ("-1", "PORT_ZAPPER", "EXP_NONE"),  # light gun
    10: ("-1", "-1", "EXP_SHADOW"),  # Hyper Shot light gun
    11: ("PORT_GAMEPAD", "PORT_POWERPADA", "-1"),  # power pad side A
    12: ("PORT_GAMEPAD", "PORT_POWERPADB", "-1"),  # power pad side B
    13: ("PORT_GAMEPAD", "PORT_GAMEPAD", "EXP_FTRAINERA"),  # Family Trainer side A
    14: ("PORT_GAMEPAD", "PORT_GAMEPAD", "EXP_FTRAINERB"),  # Family Trainer side B
    15: ("-1", "PORT_ARKANOID", "-1"),  # paddle in controller port 2
    16: ("-1", "-1", "EXP_ARKANOID"),  # paddle on the expansion port
    18: ("-1", "-1", "EXP_HYPERSHOT"),  # HyperShot button pads
    21: ("-1", "-1", "EXP_MAHJONG"),
    23: ("-1", "-1", "EXP_OEKAKIDS"),
    24: ("-1", "-1", "EXP_BARCODEWORLD"),
    27: ("-1", "-1", "EXP_TOPRIDER"),
    35: ("-1", "-1", "EXP_FKB"),  # Family BASIC keyboard
    38: ("-1", "-1", "EXP_SUBORKB"),  # Subor keyboard
    39: ("-1", "-1", "EXP_SUBORKB"),  # Subor keyboard and mouse: the keyboard
    40: ("-1", "-1", "EXP_SUBORKB"),  # Subor keyboard and 24-bit mouse: the keyboard
}
MIRRORING = {"h": 0, "v": 1, "4": 2}

FIXED_INPUT_ROWS = {
    0x3A1694F9: ("-1", "-1", "EXP_4PLAYER"),
    0x48CA0EE1: ("-1", "-1", "EXP_BARCODEWORLD"),
    0x47232739: ("-1", "-1", "EXP_TOPRIDER"),
}
FIXED_HEADER_ROWS = {
    0xA912B064: ("51 | kHeaderFixNoChrRom", "-1"),  # mapper 51 with CHR RAM only
}


def fail(message):
    sys.exit(f"gen_gamedb: {message}")


def trim(source):
    """Copies the columns used here from the full public table into cartridges.tsv."""
    lines = source.read_text(encoding="ascii").splitlines()
    names = lines[0].split("\t")
    try:
        picks = [names.index(c) for c in COLUMNS]
    except ValueError:
        fail(f"{source}: header {lines[0]!r} lacks one of {COLUMNS}")
    out = ["\t".join(COLUMNS)]
    for number, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) != len(names):
            fail(f"{source}:{number}: {len(fields)} fields, expected {len(names)}")
        out.append("\t".join(fields[i] for i in picks))
    TABLE.write_text("\n".join(out) + "\n", encoding="ascii")


def read_table():
    lines = TABLE.read_text(encoding="ascii").splitlines()
    if lines[0] != "\t".join(COLUMNS):
        fail(f"{TABLE}: unexpected header {lines[0]!r}")
    rows = {}
    for number, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) != 4 or not re.fullmatch(r"[0-9A-F]{8}", fields[0]):
            fail(f"{TABLE}:{number}: bad row {line!r}")
        crc = int(fields[0], 16)
        if crc in rows:
            fail(f"{TABLE}:{number}: CRC-32 {fields[0]} is listed twice")
        if not all(re.fullmatch(r"\d*", f) for f in (fields[1], fields[3])):
            fail(f"{TABLE}:{number}: bad row {line!r}")
        mapper = int(fields[1]) if fields[1] else None
        device = int(fields[3]) if fields[3] else None
        rows[crc] = (mapper, fields[2], device)
    return rows


def board_numbers():
    """The iNES numbers of the new-style and old-style board tables."""
    numbers = [int(n) for n in re.findall(r"\{(\d+), Init\w+\}", BOARD_TABLE.read_text(encoding="ascii"))]
    if not numbers or len(numbers) != len(set(numbers)) or max(numbers) > 255:
        fail(f"{BOARD_TABLE}: cannot read the board numbers")
    return set(numbers)


def header_mirroring_mappers(boards):
    numbers = set()
    for number, line in enumerate(HEADER_MIRRORING.read_text(encoding="ascii").splitlines(), start=1):
        text = line.split("#")[0].strip()
        if not text:
            continue
        if not text.isdigit() or int(text) not in boards or int(text) in numbers:
            fail(f"{HEADER_MIRRORING}:{number}: {text!r} is not a board number listed once")
        numbers.add(int(text))
    return numbers


def build():
    table = read_table()
    boards = board_numbers()
    from_header = header_mirroring_mappers(boards)
    inputs, fixes = {}, {}
    for crc, (mapper, mirroring, device) in table.items():
        if device in INPUT_ROWS:
            inputs[crc] = INPUT_ROWS[device]
        if mapper is not None and mapper in boards:
            mirror = MIRRORING.get(mirroring, -1) if mapper in from_header else -1
            fixes[crc] = (str(mapper), str(mirror))
    inputs.update(FIXED_INPUT_ROWS)
    fixes.update(FIXED_HEADER_ROWS)

    out = [
        "// Generated by tools/gen_gamedb.py from cartridges.tsv: do not edit.",
        "// Rows sorted by CRC-32, each table closed by its end row.",
        "constexpr InesInputRow InesInputTable[] = {",
    ]
    out += [f"    {{0x{crc:08X}, {', '.join(row)}}}," for crc, row in sorted(inputs.items())]
    out += ["    {0, -1, -1, -1},", "};", "", "constexpr InesHeaderFixRow InesHeaderFixTable[] = {"]
    out += [f"    {{0x{crc:08X}, {', '.join(row)}}}," for crc, row in sorted(fixes.items())]
    out += ["    {0, -1, -1},", "};"]
    OUTPUT.write_text("\n".join(out) + "\n", encoding="ascii")
    print(f"gen_gamedb: {len(inputs)} input rows, {len(fixes)} header rows")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--from", dest="source", type=pathlib.Path, help="full public table to trim first")
    args = parser.parse_args()
    if args.source:
        trim(args.source)
    build()


main()
