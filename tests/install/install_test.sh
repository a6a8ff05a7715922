#!/bin/bash
# The install: `cmake --install` into a scratch prefix, then the installed
# program run from other folders, as a user and a desktop start it: scripted,
# from a copy of the prefix moved elsewhere, and in a window under Xvfb. The
# desktop entry, icons, picture types and man pages are checked with the
# tools that read them, and the Debian package made with CPack from the same
# install holds the same files.
#
# Usage: install_test.sh BUILD_DIR HAS_CONVERTER HAS_WINDOW
# HAS_CONVERTER is 1 when the build has pelmora-convert, HAS_WINDOW 1 when
# the program has its window host.
set -u

if [ $# -ne 3 ]; then
  echo "usage: $0 BUILD_DIR HAS_CONVERTER HAS_WINDOW" >&2
  exit 2
fi
BUILD=$(realpath "$1")
HAS_CONVERTER=$2
HAS_WINDOW=$3
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/xvfb.sh
. "$HERE/../support/xvfb.sh"
TITLE="Pelmora Studio R2"

WORK=$(mktemp -d /tmp/pelmora-install-test.XXXXXX)
PREFIX="$WORK/prefix"
XVFB_PID=""
PROGRAM_PID=""

cleanup() {
  if [ -n "$PROGRAM_PID" ]; then kill "$PROGRAM_PID" 2>/dev/null; wait "$PROGRAM_PID" 2>/dev/null; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

CURRENT_CASE="setup"
fail() {
  echo "FAIL [$CURRENT_CASE]: $*" >&2
  exit 1
}
ok() { echo "ok: $CURRENT_CASE"; }

for tool in cmake desktop-file-validate man groff identify convert compare xmllint update-mime-database python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
# Nothing of the build or of the caller's settings may help the program.
unset PELMORA_DATA PELMORA_DRIVE_A PELMORA_DRIVE_B PELMORA_DRIVE_C PELMORA_DRIVE_D
# Nor the user's cache: the undo history's older steps go to the work folder.
export PELMORA_CACHE="$WORK/cache"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$HERE/../lsan.supp:print_suppressions=0}"

# ---------------------------------------------------------------- the install

CURRENT_CASE="cmake --install puts every part under the prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$WORK/install.log")"
[ -x "$PREFIX/bin/pelmora" ] || fail "no bin/pelmora"
if [ "$HAS_CONVERTER" = 1 ]; then
  [ -x "$PREFIX/bin/pelmora-convert" ] || fail "the build has pelmora-convert, the install no bin/pelmora-convert"
fi
# The data files, every one of the build's (the folder of palettes among
# them), byte for byte and nothing else.
[ -d "$BUILD/data" ] || fail "the build has no data folder"
[ -d "$BUILD/data/PALETTES" ] || fail "the build has no folder of palettes"
diff -r "$BUILD/data" "$PREFIX/share/pelmora" >"$WORK/diff.txt" ||
  fail "share/pelmora does not hold the build's data files: $(cat "$WORK/diff.txt")"
for file in share/applications/pelmora.desktop share/man/man1/pelmora.1 share/man/man1/pelmora-convert.1 \
  share/mime/packages/pelmora.xml share/icons/hicolor/scalable/apps/pelmora.svg share/thumbnailers/pelmora.thumbnailer; do
  [ -s "$PREFIX/$file" ] || fail "no $file"
done
ok

VERSION=$("$PREFIX/bin/pelmora" --version | sed -n 's/^Pelmora Studio R2 version \([0-9.]*\)$/\1/p')
[ -n "$VERSION" ] || fail "pelmora --version does not give a version: $("$PREFIX/bin/pelmora" --version)"

# ---------------------------------------------------------------- desktop entry, icons, types

CURRENT_CASE="the desktop entry is valid and starts the installed program with its icon"
DESKTOP_FILE="$PREFIX/share/applications/pelmora.desktop"
desktop-file-validate "$DESKTOP_FILE" >"$WORK/validate.txt" 2>&1 ||
  fail "desktop-file-validate: $(cat "$WORK/validate.txt")"
[ ! -s "$WORK/validate.txt" ] || fail "desktop-file-validate has remarks: $(cat "$WORK/validate.txt")"
entry() { sed -n "s/^$1=//p" "$DESKTOP_FILE"; }
[ "$(entry Type)" = Application ] || fail "Type is \"$(entry Type)\""
[ "$(entry Exec)" = "pelmora %f" ] || fail "Exec is \"$(entry Exec)\""
[ "$(entry Terminal)" = false ] || fail "Terminal is \"$(entry Terminal)\""
[ "$(entry Categories)" = "Graphics;2DGraphics;RasterGraphics;" ] || fail "Categories is \"$(entry Categories)\""
[ -n "$(entry Name)" ] && [ -n "$(entry Comment)" ] || fail "no Name or no Comment"
[ -x "$PREFIX/bin/$(entry Exec | cut -d' ' -f1)" ] || fail "Exec names no program of bin/"
[ -f "$PREFIX/share/icons/hicolor/48x48/apps/$(entry Icon).png" ] || fail "Icon \"$(entry Icon)\" is not installed"
ok

CURRENT_CASE="the icon at each size is the same picture, whole, centred, on a transparent ground"
# The 16 by 16 icon holds the 13 by 13 picture at scale 1 from (1, 1); each
# larger one the same picture at the largest whole scale, centred.
icon() { echo "$PREFIX/share/icons/hicolor/${1}x${1}/apps/pelmora.png"; }
convert "$(icon 16)" -crop 13x13+1+1 +repage "$WORK/icon-13.png" || fail "cannot read the 16 by 16 icon"
for size in 16 24 32 48 64 128 256; do
  file=$(icon "$size")
  [ -f "$file" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%m %w %h' "$file")" = "PNG $size $size" ] ||
    fail "the ${size}x${size} icon is $(identify -format '%m %w by %h' "$file")"
  scale=$((size / 13)) left=$(((size - size / 13 * 13) / 2))
  convert "$file" -crop "$((13 * scale))x$((13 * scale))+$left+$left" +repage -sample 13x13 "$WORK/sampled.png"
  differ=$(compare -metric AE "$WORK/icon-13.png" "$WORK/sampled.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "the ${size}x${size} icon shows another picture ($differ pixels differ)"
  # The corners are transparent, the middle opaque.
  [ "$(convert "$file" -format '%[fx:p{0,0}.a] %[fx:p{'$((size - 1))','$((size - 1))'}.a]' info:)" = "0 0" ] ||
    fail "the corners of the ${size}x${size} icon are not transparent"
  [ "$(convert "$file" -format "%[fx:p{$((size / 2)),$((size / 2))}.a]" info:)" = 1 ] ||
    fail "the middle of the ${size}x${size} icon is not opaque"
done
# The painter's board of the menu bar's logo: its middle is the light wood
# of the interface palette (entry 176).
read -r -a WOOD <<<"$(sed -n 's/^ *176 \+\([0-9]\+\) \+\([0-9]\+\) \+\([0-9]\+\).*/\1 \2 \3/p' "$HERE/../../data/pelm2.pal.txt")"
[ ${#WOOD[@]} -eq 3 ] || fail "cannot read entry 176 of the interface palette"
want=""
for c in "${WOOD[@]}"; do want+="$(((c << 2) | (c >> 4))),"; done
got=$(convert "$WORK/icon-13.png" -format '%[fx:int(255*p{6,4}.r)],%[fx:int(255*p{6,4}.g)],%[fx:int(255*p{6,4}.b)],' info:)
[ "$got" = "$want" ] || fail "the board of the icon is ($got), the palette's wood ($want)"
xmllint --noout "$PREFIX/share/icons/hicolor/scalable/apps/pelmora.svg" 2>"$WORK/xml.txt" ||
  fail "the scalable icon is not well-formed: $(cat "$WORK/xml.txt")"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"[^>]*viewBox="0 0 13 13"' \
  "$PREFIX/share/icons/hicolor/scalable/apps/pelmora.svg" || fail "the scalable icon is no 13 by 13 SVG drawing"
ok

CURRENT_CASE="the picture types are known, and each type of the entry is defined"
mkdir -p "$WORK/mime/packages"
cp "$PREFIX/share/mime/packages/pelmora.xml" "$WORK/mime/packages/"
XDG_DATA_DIRS="$WORK" update-mime-database "$WORK/mime" >"$WORK/mime.log" 2>&1 || fail "update-mime-database: $(cat "$WORK/mime.log")"
[ ! -s "$WORK/mime.log" ] || fail "update-mime-database has remarks: $(cat "$WORK/mime.log")"
grep -q ':image/x-pelmora-dpc:\*\.dpc$' "$WORK/mime/globs2" || fail "*.dpc is not image/x-pelmora-dpc"
grep -q ':image/x-pelmora-krx:\*\.krx$' "$WORK/mime/globs2" || fail "*.krx is not image/x-pelmora-krx"
IFS=';' read -r -a TYPES <<<"$(entry MimeType)"
[ ${#TYPES[@]} -gt 0 ] || fail "the entry names no picture type"
for type in "${TYPES[@]}"; do
  grep -qx "$type" "$WORK/mime/types" ||
    grep -q "<mime-type type=\"$type\">" /usr/share/mime/packages/freedesktop.org.xml 2>/dev/null ||
    fail "the entry's type $type is defined neither here nor by shared-mime-info"
done
ok

# ---------------------------------------------------------------- the thumbnailer

if [ "$HAS_CONVERTER" = 1 ]; then
  CURRENT_CASE="the thumbnailer is read as a file manager reads it, for every picture type"
  # desktop-file-validate knows only desktop entries, not this group; the
  # file is read with GLib's key-file reader, as the thumbnail factories of
  # the desktops read it.
  THUMBNAILER="$PREFIX/share/thumbnailers/pelmora.thumbnailer"
  /usr/bin/python3 -c 'from gi.repository import GLib' 2>/dev/null || fail "python3 has no GLib (Debian: python3-gi)"
  /usr/bin/python3 - "$THUMBNAILER" >"$WORK/thumbnailer.txt" 2>&1 <<'PY' || fail "the thumbnailer cannot be read: $(cat "$WORK/thumbnailer.txt")"
import sys
from gi.repository import GLib
key = GLib.KeyFile()
key.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)
if key.get_groups()[0] != ['Thumbnailer Entry']:
    sys.exit('groups %s' % key.get_groups()[0])
print('TryExec=' + key.get_string('Thumbnailer Entry', 'TryExec'))
print('Exec=' + key.get_string('Thumbnailer Entry', 'Exec'))
print('MimeType=' + ';'.join(key.get_string_list('Thumbnailer Entry', 'MimeType')))
PY
  thumb() { sed -n "s/^$1=//p" "$WORK/thumbnailer.txt"; }
  [ "$(thumb TryExec)" = pelmora-convert ] && [ -x "$PREFIX/bin/pelmora-convert" ] || fail "TryExec is \"$(thumb TryExec)\""
  [ "$(thumb Exec)" = "pelmora-convert --thumbnail %s %i %o" ] || fail "Exec is \"$(thumb Exec)\""
  # Every type of the installed picture types, and PCX's.
  want=$( (sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$PREFIX/share/mime/packages/pelmora.xml"; echo image/vnd.zbrush.pcx) | sort)
  [ "$(thumb MimeType | tr ';' '\n' | sort)" = "$want" ] || fail "MimeType is \"$(thumb MimeType)\", not the picture types"

  # The command line as a file manager makes it: each of %s, %i and %o
  # replaced by its value quoted for the shell, run through sh.
  quoted() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
  run_thumbnailer() {
    local command
    command=$(thumb Exec)
    command=${command//%s/$1}
    command=${command//%i/$(quoted "$2")}
    command=${command//%o/$(quoted "$3")}
    (cd / && PATH="$PREFIX/bin:/usr/bin:/bin" sh -c "$command" >"$WORK/thumb.out" 2>"$WORK/thumb.err")
  }
  # The colour of pixel (X, Y) of a PNG, as "R,G,B" of 0 to 255.
  colour_at() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
  }
  THUMBS="$WORK/Thumbs of Tom's"
  mkdir -p "$THUMBS"
  # An 8 by 4 DPC, pixel (x, y) = x + 10 y, with its PAL: entry 11 red, 13
  # green, 37 blue, 31 (16, 32, 48); the others black.
  python3 - "$THUMBS" <<'PY' || fail "cannot write the thumbnailer's pictures"
import struct, sys
folder = sys.argv[1]
open(folder + '/cat.dpc', 'wb').write(struct.pack('<hh', 7, 3) + b''.join(struct.pack('<H', x + 10 * y) for y in range(4) for x in range(8)))
pal = bytearray(768)
for i, rgb in {11: (63, 0, 0), 13: (0, 63, 0), 37: (0, 0, 63), 31: (16, 32, 48)}.items():
    pal[3 * i:3 * i + 3] = bytes(rgb)
open(folder + '/cat.pal', 'wb').write(pal)
# A 6 by 2 KRX without a PAL: the top row 176, the bottom row 107.
open(folder + '/DOG.KRX', 'wb').write(bytes([6, 0, 2] + [176] * 6 + [107] * 6))
# A 4 by 2 PCX: indices 1 2 3 0 / 3 2 1 0, its palette 0 black,
# 1 (255, 3, 130), 2 (8, 9, 10), 3 (252, 253, 254).
head = bytearray(128)
head[0:4] = bytes([10, 5, 1, 8])
head[8:12] = struct.pack('<HH', 3, 1)
head[65] = 1
head[66:68] = struct.pack('<H', 4)
palette = bytes([0, 0, 0, 255, 3, 130, 8, 9, 10, 252, 253, 254]) + bytes(768 - 12)
open(folder + '/BIRD.PCX', 'wb').write(bytes(head) + bytes([1, 2, 3, 0, 3, 2, 1, 0, 12]) + palette)
open(folder + '/CUT.DPC', 'wb').write(bytes([9, 0, 9, 0, 1]))
PY
  check_thumbnail() {
    local input=$1 size=$2 geometry=$3
    shift 3
    local out="$WORK/thumb.png"
    rm -f "$out"
    run_thumbnailer "$size" "$THUMBS/$input" "$out" || fail "$input: the thumbnailer failed: $(cat "$WORK/thumb.err")"
    [ ! -s "$WORK/thumb.out" ] && [ ! -s "$WORK/thumb.err" ] || fail "$input: the thumbnailer wrote $(cat "$WORK/thumb.out" "$WORK/thumb.err")"
    [ "$(identify -format '%m %wx%h' "$out")" = "PNG $geometry" ] ||
      fail "$input at $size: the thumbnail is $(identify -format '%m %wx%h' "$out"), not $geometry"
    while [ $# -gt 0 ]; do
      got=$(colour_at "$out" "$1" "$2")
      [ "$got" = "$3" ] || fail "$input at $size: pixel ($1, $2) is ($got), not ($3)"
      shift 3
    done
  }
  check_thumbnail cat.dpc 4 4x2 0 0 255,0,0 1 0 0,255,0 3 1 0,0,255 0 1 65,130,195 2 0 0,0,0
  check_thumbnail cat.dpc 128 8x4 1 1 255,0,0 7 3 0,0,255 0 0 0,0,0
  # Entry 107 of the interface palette is the desktop's colour.
  check_thumbnail DOG.KRX 3 3x1 0 0 0,77,85 2 0 0,77,85
  check_thumbnail BIRD.PCX 2 2x1 0 0 8,9,10 1 0 0,0,0
  check_thumbnail BIRD.PCX 256 4x2 0 0 255,3,130 3 0 0,0,0 0 1 252,253,254
  # A damaged picture: a nonzero exit, a message, and the file manager's
  # empty output file as it was.
  : >"$WORK/thumb.png"
  run_thumbnailer 128 "$THUMBS/CUT.DPC" "$WORK/thumb.png" && fail "a damaged DPC gave a thumbnail"
  grep -q "CUT.DPC" "$WORK/thumb.err" || fail "the thumbnailer's refusal does not name the file: $(cat "$WORK/thumb.err")"
  [ ! -s "$WORK/thumb.png" ] || fail "a damaged DPC left a thumbnail"
  ok
fi

# ---------------------------------------------------------------- man pages

CURRENT_CASE="both man pages render without warnings and man finds them under the prefix"
for page in pelmora pelmora-convert; do
  file="$PREFIX/share/man/man1/$page.1"
  warnings=$(MANWIDTH=80 man -l --warnings "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page.1 warns: $warnings"
  warnings=$(groff -man -ww -z "$file" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $page.1: $warnings"
  found=$(MANPATH="$PREFIX/share/man" man -w "$page" 2>/dev/null)
  [ "$found" = "$file" ] || fail "man -w $page gives \"$found\", not the installed page"
  MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^NAME" || fail "$page.1 shows no NAME section"
  grep -q "^\.TH .*\"Pelmora Studio R2 $VERSION\"" "$file" || fail "$page.1 is not of version $VERSION"
done
# Every option that pelmora --help lists is in its page.
"$PREFIX/bin/pelmora" --help | sed -n 's/^  \(--[a-z]*\).*/\1/p' >"$WORK/options.txt"
[ -s "$WORK/options.txt" ] || fail "pelmora --help lists no options"
MANWIDTH=200 man -l "$PREFIX/share/man/man1/pelmora.1" 2>/dev/null >"$WORK/pelmora.txt"
while read -r option; do
  grep -q -- "^ *$option\b" "$WORK/pelmora.txt" || fail "the man page does not describe $option"
done <"$WORK/options.txt"
# The converter's page describes its thumbnails.
MANWIDTH=200 man -l "$PREFIX/share/man/man1/pelmora-convert.1" 2>/dev/null >"$WORK/pelmora-convert.txt"
grep -q -- "^ *--thumbnail SIZE$" "$WORK/pelmora-convert.txt" || fail "pelmora-convert.1 does not describe --thumbnail"
grep -q -- "^ *pelmora-convert --thumbnail SIZE IN OUT$" "$WORK/pelmora-convert.txt" || fail "pelmora-convert.1's synopsis has no --thumbnail"
for section in SYNOPSIS OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -q "^$section" "$WORK/pelmora.txt" || fail "pelmora.1 has no $section section"
done
ok

# ---------------------------------------------------------------- scripted runs

# A 4 by 3 DPC picture whose pixel (x, y) is 1 + x + 10 y, in a folder with a
# blank in its name, as a file manager hands it over.
mkdir -p "$WORK/My Pictures"
PICTURE="$WORK/My Pictures/CAT.DPC"
python3 -c "
import struct, sys
w, h = 4, 3
data = struct.pack('<hh', w - 1, h - 1) + b''.join(struct.pack('<H', 1 + x + 10 * y) for y in range(h) for x in range(w))
open(sys.argv[1], 'wb').write(data)" "$PICTURE" || fail "cannot write the test picture"

# The three start boxes, each after its Enter, then the main loop's screen
# once its passes have drawn it whole.
SCRIPT='wait 1500
screenshot box1.png
key Enter
wait 10
screenshot box2.png
key Enter
wait 10
screenshot box3.png
key Enter
wait 500
screenshot main.png
state state.txt
dump picture picture.bin
key Ctrl-B
'

# Run the program PROGRAM with the script in a fresh folder NAME; RC its exit code.
run_script() {
  local name=$1 program=$2
  RUN_DIR="$WORK/$name"
  mkdir -p "$RUN_DIR"
  (cd "$RUN_DIR" && printf '%s' "$SCRIPT" | "$program" --script - "$PICTURE" >out.txt 2>err.txt)
  RC=$?
}

CURRENT_CASE="the installed program, scripted from another folder, opens a picture by its path"
run_script scripted "$PREFIX/bin/pelmora"
[ "$RC" -eq 0 ] || fail "exit code $RC: $(cat "$RUN_DIR/out.txt" "$RUN_DIR/err.txt")"
[ ! -s "$RUN_DIR/err.txt" ] || fail "standard error: $(cat "$RUN_DIR/err.txt")"
for line in PicWidth=4 PicHeight=3 "ToolName=BASIC POINTER" "Window1.Title=$PICTURE" DesktopColour=107; do
  grep -qx "$line" "$RUN_DIR/state.txt" || fail "the state has no line $line"
done
[ "$(od -An -tu1 -N4 "$RUN_DIR/picture.bin" | tr -s ' ')" = " 1 2 3 4" ] || fail "the picture's top row is not 1 2 3 4"
[ "$(od -An -tu1 -j 640 -N4 "$RUN_DIR/picture.bin" | tr -s ' ')" = " 21 22 23 24" ] ||
  fail "the picture's third row is not 21 22 23 24"
# The notice's palette and the interface palette made these colours: at the
# middle of the first box its face (entry 143), the desktop (107) below.
[ "$(convert "$RUN_DIR/box1.png" -format '%[pixel:p{160,88}]' info:)" = "srgb(186,186,186)" ] ||
  fail "the first start box is not on the screen: $(convert "$RUN_DIR/box1.png" -format '%[pixel:p{160,88}]' info:)"
[ "$(convert "$RUN_DIR/main.png" -format '%[pixel:p{200,60}]' info:)" = "srgb(0,77,85)" ] ||
  fail "the desktop is not on the main screen"
ok

CURRENT_CASE="the installed palettes are drive P: of the palette dialog"
# "[", the drive P: typed, then EGA16.PAL typed: the DAC holds its colours,
# the 16 of the text screen (black, blue, green, cyan, red, ...) and again.
SCRIPT_BEFORE=$SCRIPT
SCRIPT="wait 1100
key Enter
wait 10
key Enter
wait 10
key Enter
wait 100
key [
wait 300
key Backspace
wait 50
type P:
wait 200
key Enter
wait 300
key Backspace
wait 50
type EGA16.PAL
wait 600
key Enter
wait 300
dump dac palette.dac
"
run_script palettes "$PREFIX/bin/pelmora"
SCRIPT=$SCRIPT_BEFORE
[ "$RC" -eq 0 ] || fail "exit code $RC: $(cat "$RUN_DIR/out.txt" "$RUN_DIR/err.txt")"
[ "$(od -An -tu1 -N15 "$RUN_DIR/palette.dac" | tr -s ' ')" = " 0 0 0 0 0 42 0 42 0 0 42 42 42 0 0" ] ||
  fail "the palette loaded from P: begins $(od -An -tu1 -N15 "$RUN_DIR/palette.dac")"
cmp -s "$RUN_DIR/palette.dac" "$PREFIX/share/pelmora/PALETTES/EGA16.PAL" ||
  fail "the palette loaded from P: is not the installed EGA16.PAL"
ok

CURRENT_CASE="a moved copy of the install takes its data from beside itself"
cp -a "$PREFIX" "$WORK/moved"
run_script moved "$WORK/moved/bin/pelmora"
[ "$RC" -eq 0 ] || fail "the moved program ended with $RC: $(cat "$RUN_DIR/out.txt" "$RUN_DIR/err.txt")"
cmp -s "$WORK/scripted/main.png" "$RUN_DIR/main.png" || fail "the moved program shows another screen"
# Without one of its data files the moved program stops, naming the file:
# it read the files of its own share/pelmora, not the build's.
rm "$WORK/moved/share/pelmora/PMNOTICE.PAL"
run_script moved-incomplete "$WORK/moved/bin/pelmora"
[ "$RC" -eq 2 ] || fail "without PMNOTICE.PAL the exit code is $RC, not 2 (file not found)"
grep -q "^Runtime error 2: .*PMNOTICE.PAL" "$RUN_DIR/out.txt" ||
  fail "the run-time error does not name PMNOTICE.PAL: $(cat "$RUN_DIR/out.txt")"
ok

# ---------------------------------------------------------------- the Debian package

# cpack first brings the build up to date, as the install target does: ctest
# runs after the build, so this finds nothing to do.
CURRENT_CASE="cpack -G DEB packs the same install under /usr, and the packed program runs"
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null &&
  [ -f "$BUILD/CPackConfig.cmake" ]; then
  cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/deb" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 5 "$WORK/cpack.log")"
  DEB=$(ls "$WORK"/deb/*.deb 2>/dev/null | head -n1)
  [ -n "$DEB" ] || fail "cpack made no .deb"
  [ "$(dpkg-deb -f "$DEB" Package)" = pelmora ] || fail "the package is $(dpkg-deb -f "$DEB" Package)"
  [ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || fail "the package's version is $(dpkg-deb -f "$DEB" Version)"
  dpkg-deb -f "$DEB" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
  dpkg-deb -x "$DEB" "$WORK/debroot" || fail "dpkg-deb cannot unpack the package"
  diff <(cd "$PREFIX" && find . | sort) <(cd "$WORK/debroot/usr" && find . | sort) >"$WORK/diff.txt" ||
    fail "the package's files under /usr are not the install's: $(cat "$WORK/diff.txt")"
  run_script packed "$WORK/debroot/usr/bin/pelmora"
  [ "$RC" -eq 0 ] || fail "the packed program ended with $RC: $(cat "$RUN_DIR/out.txt" "$RUN_DIR/err.txt")"
  cmp -s "$WORK/scripted/main.png" "$RUN_DIR/main.png" || fail "the packed program shows another screen"
  ok
else
  echo "skipped: $CURRENT_CASE (no cpack, dpkg-deb or dpkg-shlibdeps)"
fi

# ---------------------------------------------------------------- the window

if [ "$HAS_WINDOW" != 1 ]; then
  echo "install: all cases passed (no window host in this build)"
  exit 0
fi
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

CURRENT_CASE="started as the desktop starts it, the installed program shows its start screen and ends with Ctrl+B"
start_xvfb "1280x1024"
unset SDL_AUDIODRIVER

# The pointer stands where the scripted run has it, screen pixel (160, 100)
# at scale 2, so that each frame is the scripted run's pixel for pixel.
xdotool mousemove 321 201 || fail "cannot park the pointer"
CASE_DIR="$WORK/window"
mkdir -p "$CASE_DIR"
# The desktop's way: the program found on PATH, the picture's full path.
(cd "$CASE_DIR" && PATH="$PREFIX/bin:$PATH" exec pelmora --scale 2 "$PICTURE" >out.txt 2>err.txt) &
PROGRAM_PID=$!
wait_for_window "$CASE_DIR/err.txt"
xdotool windowfocus --sync "$WINDOW" || fail "cannot give the window the keyboard focus"

# Wait until the window shows the scripted run's frame FRAME.
wait_for_frame() {
  local frame=$1 differ=""
  for _ in $(seq 100); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended while waiting for $frame"
    if import -window "$WINDOW" "$CASE_DIR/shot.png" 2>/dev/null &&
      [ "$(identify -format '%w %h' "$CASE_DIR/shot.png")" = "640 400" ]; then
      convert "$CASE_DIR/shot.png" -sample '320x200!' "$CASE_DIR/sampled.png"
      differ=$(compare -metric AE "$WORK/scripted/$frame.png" "$CASE_DIR/sampled.png" null: 2>&1)
      [ "$differ" = 0 ] && return 0
    fi
    sleep 0.1
  done
  local kept="${TMPDIR:-/tmp}/pelmora-install-test-failure.png"
  [ -f "$CASE_DIR/sampled.png" ] && cp "$CASE_DIR/sampled.png" "$kept" && echo "--- the last screenshot: $kept" >&2
  fail "the window did not show the scripted run's $frame within 10 s (${differ:-no screenshot} pixels differ)"
}
wait_for_frame box1
xdotool key --clearmodifiers Return
wait_for_frame box2
xdotool key --clearmodifiers Return
wait_for_frame box3
xdotool key --clearmodifiers Return
wait_for_frame main
xdotool key --clearmodifiers ctrl+b
for _ in $(seq 200); do
  kill -0 "$PROGRAM_PID" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$PROGRAM_PID" 2>/dev/null && fail "the program did not end within 10 s of Ctrl+B"
wait "$PROGRAM_PID"
RC=$?
PROGRAM_PID=""
[ "$RC" -eq 0 ] || fail "exit code $RC after Ctrl+B; expected 0"
[ ! -s "$CASE_DIR/err.txt" ] || fail "the program wrote on standard error: $(head -c 600 "$CASE_DIR/err.txt")"
ok

echo "install: all cases passed"
