#!/usr/bin/env bash
# A coordinate list is open with an unsaved edit while the user is in another
# program's window, and the instrument's download tool appends a point to the
# file. Back in the editor, the user is asked ("Марвольт") whether to read the
# file again, and Enter keeps the edit; Ctrl+S then asks whether to write over
# the file, and Enter writes nothing. The appended point is still in the file,
# the edit still in the editor, and Exit answered Н leaves the file so.
#   usage: outside_change.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

lines=($'Пункт 1\t512,30\t348,10' $'Пункт 2\t1000,05\t-7,25')
appended=$'Т2\t600,00\t-7,25'
edit="Репер "

# other_program_window NAME: a plain window of another X client, named in ASCII,
# shown until the display goes; its process id goes into `other_pid`.
other_program_window() {
  python3 - "$1" <<'EOF_PY' &
import ctypes
import select
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + \
    [ctypes.c_ulong] * 2
x11.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 300, 200, 0, 0, 0xFFFFFF)
x11.XStoreName(display, window, sys.argv[1].encode("ascii"))
x11.XMapWindow(display, window)
x11.XFlush(display)
# No events are asked for: the connection wakes only when the server goes, and
# Xlib then ends the process.
while True:
    select.select([x11.XConnectionNumber(display)], [], [])
    x11.XPending(display)
EOF_PY
  other_pid=$!
}

start_xvfb
make_russian_locale
make_docs_folder
path="$docs/пикеты.txt"
cp1251 "$path" "${lines[@]}"

start_marvolt "$docs" "${russian_locale[@]}" -- "$path"
find_window "Марвольт - $path"
main_window=$window
focus "$main_window"
type_text "$edit"

other_program_window "Instrument download"
find_window "Instrument download"
focus "$window"
printf '%s\r\n' "$appended" | iconv -f UTF-8 -t CP1251 >>"$path"
cp1251 "$work/appended" "${lines[@]}" "$appended"
expect_bytes "$work/appended" "$path"

# Back in the editor, which asks at once: the question takes the focus.
xdotool windowfocus "$main_window"
find_window "Марвольт"
question=$window
focus "$question"
xdotool key Return
wait_until window_gone "$question" || fail "the question is still shown after Enter"

focus "$main_window"
xdotool key ctrl+s
find_window "Марвольт"
question=$window
focus "$question"
xdotool key Return
wait_until window_gone "$question" || fail "the question at Save is still shown after Enter"
expect_bytes "$work/appended" "$path"
expect_text "$main_window" "$edit${lines[0]}" "${lines[1]}"

menu_command "$main_window" "Выход"
find_window "Марвольт"
focus "$window"
xdotool key Cyrillic_en
expect_exit 0
expect_bytes "$work/appended" "$path"
kill "$other_pid" 2>/dev/null || true
echo "PASS: the point another program appended is still in $path"
