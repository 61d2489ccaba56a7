#!/usr/bin/env bash
# Mistyped shortcuts leave no stray characters: the editor opened with a
# coordinate list takes Alt and Ctrl with letters and digits that no command
# has, then a plain letter, and Ctrl+S writes the file with only that letter
# added.
#   usage: stray_shortcut_keys.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

lines=($'Пункт 1\t512,30\t348,10' $'Репер Rp-7\t0,00\t100,50')

start_xvfb
make_docs_folder
cp1251 "$docs/пункты.txt" "${lines[@]}"

start_marvolt "$docs" -- "пункты.txt"
find_window "Марвольт - $docs/пункты.txt"
main_window=$window
focus "$main_window"
xdotool key alt+x alt+Cyrillic_ya alt+Cyrillic_ka alt+1 ctrl+1 ctrl+0 ctrl+9
# Alt with a letter may open a menu in some keymap: Escape closes it without a trace.
xdotool key Escape Escape
type_text "z"
xdotool key ctrl+s
cp1251 "$work/expected" "z${lines[0]}" "${lines[1]}"
saved() { app_running && cmp -s "$work/expected" "$docs/пункты.txt"; }
wait_until saved || expect_bytes "$work/expected" "$docs/пункты.txt"
request_close "$main_window"
expect_exit 0
echo "PASS: only the typed letter reached $docs/пункты.txt"
