#!/usr/bin/env bash
# The editor started with a file: a relative name opens the file in the working
# directory, with its full path in the caption and its text in the editor, and
# further arguments are ignored; a file that cannot be opened gives the error
# message and leaves an untitled, empty document that closes without a prompt.
#   usage: open_from_command_line.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

lines=($'Пункт 1\t512,30\t348,10' $'Репер Rp-7 (Ёлкино)\t0,00\t100,50')

start_xvfb
make_docs_folder
cp1251 "$docs/участок 1.txt" "${lines[@]}"
cp1251 "$docs/другой.txt" "другой файл"

start_marvolt "$docs" -- "участок 1.txt" "другой.txt"
find_window "Марвольт - $docs/участок 1.txt"
main_window=$window
expect_text "$main_window" "${lines[@]}"
request_close "$main_window"
expect_exit 0

start_marvolt "$docs" -- "нет такого.txt"
find_window "Marvolt"
focus "$window"
xdotool key Return
wait_until window_gone "$window" || fail "the error message stays"
find_window "Марвольт - Безымянный"
main_window=$window
expect_text "$main_window"
request_close "$main_window"
expect_exit 0
echo "PASS: opened $docs/участок 1.txt; a missing file left an untitled document"
