#!/usr/bin/env bash
# Writes the binary seed inputs of the harnesses into OUT_DIR/<harness>/,
# each input laid out as its harness reads it (the call's arguments first,
# then the file). The script harness's seeds are the text files in
# seeds/script. Three kinds of seed:
#   - files laid out here byte by byte, edge cases among them;
#   - files of the project's own writers: the data generator's files (from
#     PELMORA_DATA) and the DPC, KRX, PAL and PNG files that pelmora-convert
#     (PELMORA_CONVERT, else beside the data folder) writes of the pictures
#     below, through SaveDpc, SaveKrx, SavePal and SavePng;
#   - files of other programs, made here at run time: PCX, PNG and palette
#     files from Pillow, ImageMagick and netpbm.
# A tool that is missing leaves its seeds out, with a line on standard error.
#
#   tests/fuzz/make_seeds.sh OUT_DIR
set -euo pipefail
out="$1"

# The given byte values, each taken modulo 256.
bytes() {
  local b h
  for b in "$@"; do
    printf -v h '\\x%02x' $((b & 255))
    printf "$h"
  done
}
# A 16-bit little-endian word.
word() { bytes $(($1 & 255)) $((($1 >> 8) & 255)); }
# N copies of one byte.
repeat() { head -c "$1" /dev/zero | tr '\0' "\\$(printf '%03o' "$2")"; }
# N pixel words of colours counting up from FIRST (0 is transparent).
pixels() {
  local i
  for ((i = 0; i < $1; ++i)); do word $((($2 + i) & 255)); done
}

mkdir -p "$out/dpc" "$out/block" "$out/pal" "$out/fade" "$out/pcx" "$out/krx" "$out/font" "$out/cursor" \
  "$out/names" "$out/program" "$out/png"

# DPC: x, y, placement and target; then W - 1, H - 1 and the pixel words.
{ word 10; word 20; bytes 0; word 2; word 1; pixels 6 1; } >"$out/dpc/small-top-left"
{ word 319; word 199; bytes 3; word 3; word 3; pixels 16 0; } >"$out/dpc/centred-at-corner"
{ word -5; word -5; bytes 4; word 7; word 0; pixels 8 250; } >"$out/dpc/off-the-top-left"
{ word 0; word 0; bytes 0; word 39; word 19; pixels 800 0; } >"$out/dpc/picture-40x20"
{ word 0; word 0; bytes 0; word -1; word 5; } >"$out/dpc/no-pixels"
{ word 0; word 0; bytes 2; word 4; word 4; pixels 7 1; } >"$out/dpc/short-pixels"
{ word 0; word 0; bytes 0; bytes 7; } >"$out/dpc/short-header"

# Block: x, y, the area's width and height, the placement; then the file:
# the logos' and the cursors' reads, and areas at and past the edges.
{ word 65; word 7; word 320; word 200; bytes 1; word 9; word 5; pixels 60 1; } >"$out/block/logo-centred"
{ word 0; word 0; word 20; word 20; bytes 0; word 24; word 21; pixels 550 1; } >"$out/block/cursor-cut-to-20"
{ word 310; word 195; word 320; word 200; bytes 1; word 39; word 19; pixels 800 0; } >"$out/block/across-the-corner"
{ word -30; word -2; word 321; word 201; bytes 0; word 39; word 3; pixels 160 7; } >"$out/block/off-the-left"
{ word 5; word 5; word 0; word 0; bytes 0; word 3; word 3; pixels 16 1; } >"$out/block/empty-area"
{ word 0; word 0; word 20; word 20; bytes 0; word 4; word 4; pixels 7 1; } >"$out/block/short-pixels"

# PAL: a ramp of all 768 bytes, one byte short, and a longer file.
ramp() { local i; for ((i = 0; i < $1; ++i)); do bytes $((i * 7)); done; }
ramp 768 >"$out/pal/ramp"
ramp 767 >"$out/pal/one-short"
ramp 800 >"$out/pal/longer"

# Fade: the steps (a signed byte), the DAC to start from, then the file.
{ bytes 20; ramp 768; repeat 768 63; } >"$out/fade/to-white-in-20"
{ bytes 1; repeat 768 0; ramp 768; } >"$out/fade/one-step"
{ bytes 0; ramp 768; ramp 800; } >"$out/fade/no-steps-longer-file"
{ bytes 200; ramp 768; ramp 768; } >"$out/fade/negative-steps"
{ bytes 64; ramp 768; ramp 700; } >"$out/fade/short-file"

# PCX: the mode byte; then a 128-byte header (maker 10, version, encoding 1,
# bits per pixel, Xmin 0, Ymin 0, Xmax, Ymax, planes at 65, bytes per line at
# 66), the run-length image data, and the marker 12 with a 768-byte palette.
pcx_header() { # width height bytes-per-line [version [bits [planes]]]
  bytes 10 "${4:-5}" 1 "${5:-8}"; word 0; word 0; word $(($1 - 1)); word $(($2 - 1))
  repeat 53 0; bytes "${6:-1}"; word "$3"; repeat 60 0
}
pcx_palette() { bytes 12; ramp 768; }
# One row of WIDTH pixels of colour COLOUR (below 192) as runs of up to 63.
pcx_row() {
  local left=$1
  while [ "$left" -gt 0 ]; do
    local n=$((left < 63 ? left : 63))
    bytes $((192 + n)) "$2"
    left=$((left - n))
  done
}
pcx_rows() { local r; for ((r = 0; r < $2; ++r)); do pcx_row "$1" $(((r * 11) % 192)); done; }
{ bytes 1; pcx_header 4 2 4; bytes 194 7 194 9 9 9 7 7; pcx_palette; } >"$out/pcx/runs-4x2"
{ bytes 0; pcx_header 33 17 34; pcx_rows 34 17; pcx_palette; } >"$out/pcx/padded-33x17"
{ bytes 1; pcx_header 330 210 330; pcx_rows 330 210; pcx_palette; } >"$out/pcx/oversized-330x210"
{ bytes 1; pcx_header 320 200 320; pcx_rows 320 200; pcx_palette; } >"$out/pcx/full-320x200"
{ bytes 1; pcx_header 4 2 4; bytes 192 5 1 2 195 9 5 6 7 8; pcx_palette; } >"$out/pcx/empty-run-and-crossing"
{ bytes 1; pcx_header 4 2 4 3; bytes 194 7 194 9 9 9 7 7; pcx_palette; } >"$out/pcx/version-3"
{ bytes 1; pcx_header 4 2 4 5 1 4; bytes 1 2 3 4 5 6 7 8; pcx_palette; } >"$out/pcx/16-colours"
{ bytes 1; pcx_header 4 2 4; bytes 194 7 194 9 9 9 7 7; bytes 11; ramp 768; } >"$out/pcx/no-marker"
{ bytes 0; pcx_header 8 8 8; pcx_rows 8 5; pcx_palette; } >"$out/pcx/short-data"
{ bytes 1; pcx_header 4 2 4; } >"$out/pcx/header-only"

# KRX: the width as WA and WB (WB 70 for widths of 71 or more), the height,
# then one byte per pixel.
krx_pixels() { local i; for ((i = 0; i < $1; ++i)); do bytes $((i * 7 + 1)); done; }
{ bytes 3 0 2; krx_pixels 6; } >"$out/krx/small-3x2"
{ bytes 1 70 3; krx_pixels 213; } >"$out/krx/split-71x3"
{ bytes 70 0 1; krx_pixels 70; } >"$out/krx/unsplit-70x1"
{ bytes 250 70 200; repeat 64000 9; } >"$out/krx/full-320x200"
{ bytes 10 0 4; krx_pixels 39; } >"$out/krx/one-short"
{ bytes 0 0 5; } >"$out/krx/width-0"
{ bytes 251 70 1; krx_pixels 321; } >"$out/krx/width-321"

# Font: x, y, colour, text length and the shadow flag; the text; then the
# cell width and height and 96 glyphs of W * H bytes.
glyphs() {
  local i
  for ((i = 0; i < 96 * $1 * $2; ++i)); do bytes $(((i * 5 / 3) % 3 == 0)); done
}
{ word 4; word 4; word 15; word 5; bytes 0; printf 'Hello'; bytes 5 7; glyphs 5 7; } >"$out/font/5x7"
{ word 300; word 190; word 310; word 11; bytes 1; printf '~}| ~\177\200AZ{|'; bytes 10 12; glyphs 10 12; } \
  >"$out/font/10x12-gradient-at-edge"
{ word 65530; word 0; word 150; word 3; bytes 1; printf 'abc'; bytes 1 1; repeat 96 1; } >"$out/font/1x1-pen-wraps"
{ word 0; word 0; word 7; word 1; bytes 0; printf 'x'; bytes 11 1; repeat 96 1; } >"$out/font/too-wide"
{ word 0; word 0; word 7; word 1; bytes 0; printf 'x'; bytes 3 3; repeat 100 1; } >"$out/font/short-glyphs"

# Cursor: x, y, click state, tool; then a sprite file.
{ word 100; word 50; bytes 1 3; word 19; word 19; pixels 400 196; } >"$out/cursor/tinted-20"
{ word 310; word 190; bytes 2 1; word 24; word 21; pixels 550 1; } >"$out/cursor/large-at-the-corner"
{ word 65535; word 65530; bytes 3 7; word 4; word 4; pixels 25 200; } >"$out/cursor/small-off-the-top-left"
{ word 0; word 0; bytes 1 0; word 19; word 19; pixels 30 1; } >"$out/cursor/short"

# Program: events of three bytes (kind, a, b). Past the start screen (a wait
# of 1096 ms, then Enter for each of the three boxes), then keys, the pointer
# and buttons in the main loop.
start_screen() { bytes 6 137 0 7 10 0 0 13 0 7 10 0 0 13 0 7 10 0 0 13 0 6 12 0; }
{ start_screen; bytes 0 43 0 6 7 0 1 63 0 6 7 0 0 92 0 6 7 0 0 53 0 6 7 0; } >"$out/program/keys"
{ start_screen; bytes 2 16 20 0 13 0 6 7 0 2 100 50 4 0 0 6 10 0 4 1 0 6 30 0 5 0 0 5 1 0; } >"$out/program/pointer"
{ start_screen; bytes 0 27 0 7 30 0 0 110 0 6 10 0 0 27 0 7 30 0 0 121 0 6 200 0; } >"$out/program/exit"
{ start_screen; bytes 0 2 0 6 10 0; } >"$out/program/ctrl-b"
# The file dialog on the harness's folder (CAT.DPC, CUT.DPC, SUN.PCX,
# SMALL.KRX, palettes, a long name and the folder PICS): F2 and the arrows to
# each entry in turn, F3 under a new name, "[" and "]" for palettes, and the
# undo after a flip.
down_enter() { local i; for ((i = 0; i < $1; ++i)); do bytes 1 80 0 6 2 0; done; bytes 0 13 0 6 40 0; }
for n in 1 2 3 4 5 6; do { start_screen; bytes 1 60 0 6 40 0; down_enter "$n"; bytes 0 102 0 6 10 0 0 122 0 6 10 0; } >"$out/program/load-$n"; done
{ start_screen; bytes 1 61 0 6 40 0 0 78 0 0 69 0 0 87 0 0 46 0 0 75 0 0 82 0 0 88 0 0 13 0 6 40 0; } >"$out/program/save-krx"
{ start_screen; bytes 1 61 0 6 40 0 0 13 0 6 40 0 1 60 0 6 40 0; down_enter 1; } >"$out/program/save-over-and-load"
{ start_screen; bytes 0 91 0 6 40 0; down_enter 2; bytes 0 93 0 6 40 0 0 80 0 0 46 0 0 80 0 0 65 0 0 76 0 0 13 0 6 40 0; } >"$out/program/palettes"
{ start_screen; bytes 1 60 0 6 40 0 1 80 0 6 2 0 1 80 0 6 2 0 0 13 0 6 40 0 0 13 0 6 40 0; } >"$out/program/into-the-folder"
# The Filters: an area drawn with the selecter (9) from (50, 80) to (150,
# 140), then each filter's key on it (I T G H M < >, and J with a palette
# chosen in its dialog); the same keys on the whole picture after the
# pointer tool (1); and each entry of the Filters menu (its title at (140,
# 18), entry k at (150, 25 + 10 k)), ColorMatch's last, its dialog answered
# with a palette.
select_area() { bytes 0 57 0 6 7 0 2 40 80 6 7 0 4 0 0 6 7 0 2 120 140 6 7 0 5 0 0 6 7 0; }
filter_keys() { local k; for k in 73 84 71 72 77 60 62 105 116 103 104 109; do bytes 0 "$k" 0 6 7 0; done; }
{ start_screen; select_area; filter_keys; bytes 0 74 0 6 40 0; down_enter 2; } >"$out/program/filter-keys-on-an-area"
{ start_screen; bytes 0 49 0 6 7 0; filter_keys; bytes 0 106 0 6 40 0; down_enter 1; } >"$out/program/filter-keys-on-the-picture"
filters_entry() { bytes 2 112 18 4 0 0 6 7 0 5 0 0 6 7 0 2 120 $((25 + 10 * $1)) 4 0 0 6 7 0 5 0 0 6 7 0; }
{
  start_screen; select_area
  for k in 1 2 3 4 6 7 8 5; do filters_entry "$k"; done
  bytes 6 40 0; down_enter 2
} >"$out/program/filters-menu"

# The planned program's windows: keys (k CODE) and extended keys (x SCAN)
# each followed by a pass; clicks (click X Y) at a screen pixel, the
# harness's column being b1 * 320 / 256.
k() { local c; for c in "$@"; do bytes 0 "$c" 0 6 7 0; done; }
x() { local c; for c in "$@"; do bytes 1 "$c" 0 6 7 0; done; }
click() { bytes 2 $((($1 * 256 + 319) / 320)) "$2" 4 "${3:-0}" 0 6 7 0 5 "${3:-0}" 0 6 7 0; }
entry() { click "$1" 18; click "$2" "$3"; }
# The palette editor by P: R + + G - B +, the arrows, S twice (a spread),
# Enter; then Z and Ctrl+Y on its step. By the Palette menu's entry: a
# swatch, the red slider dragged, a right click (a spread), the Spread
# button and a swatch, OK; by the Tools menu's: Cancel; by p: the cross.
{ start_screen; k 80; k 82 43 43 71 45 66 43; x 77 80; k 83; x 77 77; k 83 13; k 90 25; } >"$out/program/pal-editor-keys"
{
  start_screen; entry 200 210 35; click 150 100
  bytes 2 192 80 4 0 0 6 7 0 2 224 80 6 7 0 5 0 0 6 7 0
  click 180 130 1; click 260 123; click 120 60; click 237 140
  entry 90 110 135; click 290 140; k 112; click 311 33
} >"$out/program/pal-editor-mouse"
# The Options page by F10: Down and Enter to Other Opts, Space, Right,
# Enter; by a click on its Controls row: Space, Down, Right, Enter; Esc and
# the cross. Controls by L, Other Opts by K and k; Start File by ":" (the
# first entry chosen, then Esc and "Open no file at start?" answered yes);
# Sys Colors by "'" answered yes; and each entry of the Options menu and
# File's Settings.
{ start_screen; x 68; x 80; k 13; k 32; x 77; k 13; x 68; click 150 62; k 32; x 80; x 77; k 13; x 68; k 27; x 68; click 275 51; } \
  >"$out/program/options-page"
{ start_screen; k 76; x 80 80; k 43 43 45; k 13; k 75; x 80; k 32; x 75; k 27; k 107; click 270 88; click 275 51; } \
  >"$out/program/controls-other-opts"
{ start_screen; k 58; bytes 6 40 0; x 80; k 13; bytes 6 40 0; k 58; bytes 6 40 0; k 27; k 121; k 39; k 121; } \
  >"$out/program/start-file-sys-colors"
{
  start_screen; entry 250 260 35; k 110; entry 250 260 45; bytes 6 40 0; k 27; entry 250 260 55; k 27
  entry 250 260 65; k 27; entry 20 40 83; k 27
} >"$out/program/options-menu"
# Help by ?: a topic clicked, PgDn, End, Home, Up, the bar's down button
# held and its track, Backspace, another topic, the back button, Esc; the
# about page by Q and its cross; each entry of the Help menu.
{
  start_screen; k 63; click 60 80; x 81 79 71 72
  bytes 2 241 182 4 0 0 6 40 0 5 0 0 6 7 0; click 301 150; k 8; click 60 71; click 293 16; k 27
  k 81; click 303 16; entry 300 280 35; k 27; entry 300 280 45; x 81; k 27; entry 300 280 55; k 27
} >"$out/program/help"
# Print: without a name (a box), then after CAT.DPC is loaded (its name
# typed), by F9 and by File's entry (a second Print of the same name asks
# nothing).
typed() { k "$@"; bytes 6 40 0; }
{ start_screen; x 67; k 13; x 60; bytes 6 40 0; typed 67 65 84 46 68 80 67 13; x 67; k 13; entry 20 40 75; k 13; } \
  >"$out/program/print"
# PNG pictures: the load dialog's type button stepped from DPC to PNG and
# PIC.PNG typed; the save dialog's stepped to PNG and NEW.PNG typed; then
# RGB.PNG refused.
{
  start_screen; x 60; bytes 6 40 0; click 168 155; click 168 155; click 168 155; click 168 155
  typed 80 73 67 46 80 78 71 13
  x 61; bytes 6 40 0; click 168 155; click 168 155; typed 78 69 87 46 80 78 71 13
  x 60; bytes 6 40 0; typed 82 71 66 46 80 78 71 13; k 13
} >"$out/program/png-dialogs"
# Each file the harness drops, its box answered.
{ start_screen; for i in 0 1 2 3 4 5 6 7 8 9 10 11 12; do bytes 8 "$i" 0 6 20 0; k 13; done; } >"$out/program/drops"

# Names: host names separated by "/"; a first byte 1 makes a folder.
printf 'longname.jpeg/longname2.jpeg/LONGNA~1.JPE/cat.dpc/CAT.DPC/Mixed.Pal' >"$out/names/collisions"
{ bytes 1; printf 'My Folder/'; bytes 1; printf 'sub/a.b.c/my file.txt/.hidden/x\\y:z.tx t/name./[list].dpc'; } \
  >"$out/names/folders-and-odd-characters"
{ bytes 255 254 128; printf '.dpc/caf'; bytes 195 169; printf '.pcx/'; bytes 1 255; printf '/A/a'; } >"$out/names/not-utf-8"
{ repeat 251 113; printf '.txt/'; repeat 256 114; printf '/..'; } >"$out/names/255-bytes"
{ for i in 1 2 3 4 5 6 7 8 9 10 11 12; do printf 'picture %d.dpc/' "$i"; done; } >"$out/names/many-alike"
printf '..\\..\\x/C:\\x/a*b/a?b/.../ok.txt' >"$out/names/escapes"

# PNG: a byte whose bit 0 sets the chunks' checksums right, bit 1 makes a
# failed file call fail short, and top six bits name the load's file call
# that fails (0: none), then the file.
# zlib's deflate and checksums come from Python's standard library.
python=""
for candidate in /usr/bin/python3 python3; do
  if command -v "$candidate" >/dev/null; then python="$(command -v "$candidate")"; break; fi
done
if [ -z "$python" ]; then
  echo "make_seeds: python3 not found: no PNG seeds laid out here, none of Pillow" >&2
  printf '\001\211PNG\r\n\032\n' >"$out/png/signature-only"
else
"$python" - "$out/png" <<'PYTHON'
import struct, sys, zlib
out = sys.argv[1]

def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

def pack_row(values, depth):
    if depth == 8:
        return bytes(values)
    per = 8 // depth
    row = bytearray()
    for i in range(0, len(values), per):
        byte = 0
        for k in range(per):
            v = values[i + k] if i + k < len(values) else 0
            byte |= (v & ((1 << depth) - 1)) << (8 - depth * (k + 1))
        row.append(byte)
    return bytes(row)

# Adam7's passes: start column, start row, column step, row step.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]

def image_data(w, h, depth, pixel, interlace):
    raw = bytearray()
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        for y in range(y0, h, dy):
            values = [pixel(x, y) for x in range(x0, w, dx)]
            if values:
                raw += b'\0' + pack_row(values, depth)
    return zlib.compress(bytes(raw))

def png(w, h, depth=8, colour=3, entries=256, interlace=0, trns=None, extra=b'', pixel=None, idat=None):
    pixel = pixel or (lambda x, y: (x * 7 + y * 13) % min(entries or 1, 1 << depth))
    body = chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, depth, colour, 0, 0, interlace)) + extra
    if entries:
        body += chunk(b'PLTE', bytes((i * 37 + c * 11) % 256 for i in range(entries) for c in range(3)))
    if trns is not None:
        body += chunk(b'tRNS', bytes(trns))
    data = idat if idat is not None else image_data(w, h, depth, pixel, interlace)
    return b'\x89PNG\r\n\x1a\n' + body + chunk(b'IDAT', data) + chunk(b'IEND', b'')

def seed(name, data, fix=1):
    open(out + '/' + name, 'wb').write(bytes([fix]) + data)

seed('small-3x2', png(3, 2))
seed('1-bit-9x5', png(9, 5, depth=1, entries=2))
seed('2-bit-13x3', png(13, 3, depth=2, entries=4))
seed('4-bit-interlaced-17x11', png(17, 11, depth=4, entries=16, interlace=1))
seed('8-bit-interlaced-10x7', png(10, 7, interlace=1))
seed('short-palette-and-trns', png(6, 4, entries=5, trns=[0, 128], pixel=lambda x, y: (x + y) % 9))
seed('text-and-gamma', png(4, 4, extra=chunk(b'gAMA', struct.pack('>I', 45455)) +
                            chunk(b'tEXt', b'Comment\0a picture')))
seed('full-320x200', png(320, 200))
seed('too-large-400x300', png(400, 300, idat=zlib.compress(b'')))
seed('rgb-2x2', png(2, 2, colour=2, entries=0, idat=zlib.compress(b'\0' + bytes(6) + b'\0' + bytes(6))))
seed('grey-4x1', png(4, 1, colour=0, entries=0, idat=zlib.compress(b'\0\1\2\3\4')))
seed('no-palette', png(3, 2, entries=0))
seed('short-image-data', png(8, 8, idat=zlib.compress(b'\0' + bytes(8))))
good = png(5, 5)
seed('cut-in-the-image-data', good[:len(good) - 30])
seed('no-end-chunk', good[:-12])
seed('bad-checksum', good[:50] + bytes([good[50] ^ 1]) + good[51:], fix=0)
seed('open-fails', good, fix=1 | 1 << 2)
seed('fourth-read-fails', good, fix=1 | 5 << 2)
seed('a-late-read-fails-short', good, fix=1 | 2 | 12 << 2)
seed('close-fails', png(2, 1), fix=1 | 63 << 2)
# Compressed data that inflates to far more than the picture: a mebibyte of
# zeros past the rows in the image data, and in a text before and after it.
z = zlib.compressobj(9)
rows = b''.join(b'\0' + bytes((x + y) % 256 for x in range(16)) for y in range(8))
tail = z.compress(rows) + z.compress(bytes(1 << 20)) + z.flush()
seed('image-data-past-the-rows', png(16, 8, idat=tail))
text = chunk(b'zTXt', b'Comment\0\0' + zlib.compress(bytes(1 << 20), 9))
seed('compressed-text-before', png(16, 8, extra=text))
after = png(16, 8)
seed('compressed-text-after', after[:-12] + text + after[-12:])
PYTHON
fi

# Wrap FILE as a seed of each harness that reads its kind, under NAME.
seed_picture() { # NAME FILE: a DPC picture or DPX sprite
  { word 0; word 0; bytes 0; cat "$2"; } >"$out/dpc/$1"
  { word 160; word 100; bytes 1; cat "$2"; } >"$out/dpc/$1-centred"
  { word 65; word 7; word 320; word 200; bytes 1; cat "$2"; } >"$out/block/$1-as-a-logo"
  { word 0; word 0; word 20; word 20; bytes 0; cat "$2"; } >"$out/block/$1-as-a-cursor"
  { word 100; word 50; bytes 1 3; cat "$2"; } >"$out/cursor/$1"
}
seed_palette() { # NAME FILE
  cp "$2" "$out/pal/$1"
  { bytes 16; ramp 768; cat "$2"; } >"$out/fade/$1"
}

# The data generator's files: the sprites, logos and notice, the palettes
# and the font.
data="${PELMORA_DATA:-}"
if [ -n "$data" ] && [ -f "$data/PELM.PMF" ]; then
  for f in "$data"/*.DPX; do seed_picture "data-$(basename "$f" .DPX)" "$f"; done
  for f in "$data"/*.PAL; do seed_palette "data-$(basename "$f" .PAL)" "$f"; done
  { word 4; word 4; word 15; word 11; bytes 1; printf 'Pelmora R2!'; cat "$data/PELM.PMF"; } >"$out/font/data-pelm"
  { word 2; word 190; word 400; word 95; bytes 0; printf ' !"#$%%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\177'
    cat "$data/PELM.PMF"; } >"$out/font/data-pelm-every-glyph"
else
  echo "make_seeds: no data files (set PELMORA_DATA): no seeds of the data generator" >&2
fi

# Pictures and palettes of other programs, in a scratch folder.
work="$(mktemp -d "${TMPDIR:-/tmp}/pelmora-seeds-XXXXXX")"
trap 'rm -rf "$work"' EXIT
if [ -n "$python" ] && "$python" -c 'import PIL' 2>/dev/null; then
  "$python" - "$work" <<'PYTHON'
import sys
from PIL import Image, ImagePalette
work = sys.argv[1]

def picture(w, h, colours):
    im = Image.new('P', (w, h))
    im.putpalette([(i * 37 + c * 91) % 256 for i in range(256) for c in range(3)])
    im.putdata([(x * 3 + y * 5) % colours for y in range(h) for x in range(w)])
    return im

p = picture(40, 25, 256)
p.save(work + '/pil-p8.pcx')
picture(33, 17, 256).save(work + '/pil-odd-width.pcx')
picture(320, 200, 256).save(work + '/pil-320x200.pcx')
p.convert('L').save(work + '/pil-grey.pcx')
p.convert('RGB').save(work + '/pil-rgb.pcx')
p.convert('1').save(work + '/pil-1-bit.pcx')
p.save(work + '/pil-p8.png')
picture(320, 200, 256).save(work + '/pil-320x200.png')
for bits, colours in ((1, 2), (2, 4), (4, 16)):
    picture(19, 11, colours).save(work + '/pil-p%d.png' % bits, bits=bits)
p.save(work + '/pil-p8-transparent.png', transparency=0)
for mode in ('L', 'LA', 'RGB', 'RGBA', 'I;16'):
    p.convert(mode if mode != 'I;16' else 'I').convert(mode).save(work + '/pil-%s.png' % mode.replace(';', '-'))
p.convert('RGB').save(work + '/pil.ppm')
picture(9, 7, 5).convert('RGB').save(work + '/pil-few.ppm')
# Palettes: 768 raw bytes of 8-bit components, and Pillow's own text form.
open(work + '/pil-raw.pal', 'wb').write(bytes(p.getpalette()[:768]))
ImagePalette.ImagePalette('RGB', p.getpalette()[:768]).save(work + '/pil-text.pal')
PYTHON
else
  echo "make_seeds: Pillow not found (Debian: python3-pil): no seeds of it" >&2
fi
if command -v convert >/dev/null && [ -f "$work/pil.ppm" ]; then
  convert "$work/pil.ppm" -type Palette "PCX:$work/im-palette.pcx" || true
  convert "$work/pil.ppm" -colors 16 "PCX:$work/im-16.pcx" || true
  convert "$work/pil.ppm" -type TrueColor "PCX:$work/im-truecolour.pcx" || true
  convert "$work/pil.ppm" "PNG8:$work/im-png8.png" || true
  convert "$work/pil.ppm" -colors 4 "PNG8:$work/im-4-colours.png" || true
  convert "$work/pil.ppm" -interlace PNG "PNG8:$work/im-interlaced.png" || true
  convert "$work/pil.ppm" "PNG24:$work/im-rgb.png" || true
  convert "$work/pil.ppm" -alpha on "PNG32:$work/im-rgba.png" || true
  convert "$work/pil.ppm" "PNG48:$work/im-rgb16.png" || true
  convert "$work/pil.ppm" -colorspace Gray -depth 16 "PNG:$work/im-grey16.png" || true
  convert -size 256x1 gradient:red-blue -depth 8 "RGB:$work/im-gradient.pal" || true
else
  echo "make_seeds: ImageMagick's convert not found (Debian: imagemagick): no seeds of it" >&2
fi
if command -v ppmtopcx >/dev/null && [ -f "$work/pil.ppm" ]; then
  ppmtopcx -8bit "$work/pil.ppm" >"$work/nb-8-bit.pcx" 2>/dev/null || true
  ppmtopcx "$work/pil-few.ppm" >"$work/nb-planes.pcx" 2>/dev/null || true
  ppmtopcx -24bit "$work/pil.ppm" >"$work/nb-24-bit.pcx" 2>/dev/null || true
  pnmtopng "$work/pil.ppm" >"$work/nb.png" 2>/dev/null || true
  pnmtopng -interlace "$work/pil-few.ppm" >"$work/nb-few-interlaced.png" 2>/dev/null || true
  ppmtopgm "$work/pil.ppm" | pnmtopng >"$work/nb-grey.png" 2>/dev/null || true
else
  echo "make_seeds: netpbm not found (Debian: netpbm): no seeds of it" >&2
fi

# The project's writers: pelmora-convert turns the pictures above into DPC,
# KRX, PNG and PAL files.
convert_tool="${PELMORA_CONVERT:-${data:+$(dirname "$data")/pelmora-convert}}"
if [ -n "$convert_tool" ] && [ -x "$convert_tool" ]; then
  for f in "$work"/*.pcx "$work"/*.png; do
    [ -f "$f" ] || continue
    b="$(basename "$f")"
    b="${b%.*}-${f##*.}"
    PELMORA_DATA="$data" "$convert_tool" "$f" "$work/$b.dpc" 2>/dev/null || continue
    PELMORA_DATA="$data" "$convert_tool" "$f" "$work/$b.krx" 2>/dev/null || true
    PELMORA_DATA="$data" "$convert_tool" "$work/$b.dpc" "$work/$b-written.png" 2>/dev/null || true
    PELMORA_DATA="$data" "$convert_tool" "$f" "$work/$b.pal" 2>/dev/null || true
  done
else
  echo "make_seeds: pelmora-convert not found (set PELMORA_CONVERT): no DPC, KRX and PAL files of the writers" >&2
fi

for f in "$work"/*.pcx; do
  [ -f "$f" ] || continue
  { bytes 1; cat "$f"; } >"$out/pcx/$(basename "$f" .pcx)"
  { bytes 0; cat "$f"; } >"$out/pcx/$(basename "$f" .pcx)-without-palette"
done
for f in "$work"/*.png; do [ -f "$f" ] && { bytes 1; cat "$f"; } >"$out/png/$(basename "$f" .png)"; done
for f in "$work"/*.dpc; do [ -f "$f" ] && seed_picture "$(basename "$f" .dpc)" "$f"; done
for f in "$work"/*.krx; do [ -f "$f" ] && cp "$f" "$out/krx/$(basename "$f" .krx)"; done
for f in "$work"/*.pal; do [ -f "$f" ] && seed_palette "$(basename "$f" .pal)" "$f"; done
exit 0
