#!/usr/bin/env bash
# Starts the built editor in its own Xvfb, types a Russian coordinate list,
# saves it through Qt's save dialog as a name without extension and checks
# the caption, the file's Windows-1251 CR LF bytes and the exit status after
# the window is closed.
#   usage: save_new_document.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

readonly untitled_caption="Марвольт - Безымянный"
readonly typed_name="съёмка"
lines=(
  $'Пункт 1\t512,30\t348,10'
  $'Пункт 2\t1000,05\t-7,25'
  $'Репер Rp-7, съёмка №3 (Ёлкино)\t0,00\t100,50'
)

start_xvfb
make_docs_folder
start_marvolt "$docs"

find_window "$untitled_caption"
main_window=$window
focus "$main_window"
type_lines "${lines[@]}"
saved_path="$docs/$typed_name.txt"
save_untitled "$main_window" "$typed_name" "$saved_path"

# The document is saved, so closing the window must end the program without a prompt.
request_close "$main_window"
expect_exit 0

# Checked once the program has ended, so no later write can be under way.
cp1251 "$work/expected" "${lines[@]}"
expect_bytes "$work/expected" "$saved_path"
leftovers=$(ls -A "$docs")
[[ $leftovers == "$typed_name.txt" ]] || fail "the folder holds more than the saved file: $leftovers"
echo "PASS: saved $saved_path ($(stat -c %s "$saved_path") bytes)"
