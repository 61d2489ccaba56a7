#!/usr/bin/env bash
# Starts the built editor in its own Xvfb, types a Russian coordinate list,
# saves it through Qt's save dialog as a name without extension and checks
# the caption, the file's Windows-1251 CR LF bytes and the exit status after
# the window is closed.
#   usage: save_new_document.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

readonly untitled_caption="Марвольт - Безымянный"
readonly dialog_caption="Сохранить как"
readonly typed_name="съёмка"
lines=(
  $'Пункт 1\t512,30\t348,10'
  $'Пункт 2\t1000,05\t-7,25'
  $'Репер Rp-7, съёмка №3 (Ёлкино)\t0,00\t100,50'
)

start_xvfb
mkdir -p "$work/docs"
docs=$(cd "$work/docs" && pwd -P)
start_marvolt "$docs"

find_window "$untitled_caption"
main_window=$window
focus "$main_window"
for line in "${lines[@]}"; do
  type_text "$line"
  xdotool key Return
done
xdotool key ctrl+s

find_window "$dialog_caption"
focus "$window"
xdotool key ctrl+a
type_text "$typed_name"
xdotool key Return

saved_path="$docs/$typed_name.txt"
wait_for_caption "$main_window" "Марвольт - $saved_path"

# The document is saved, so closing the window must end the program without a prompt.
request_close "$main_window"
expect_exit 0

# Checked once the program has ended, so no later write can be under way.
printf '%s\r\n' "${lines[@]}" | iconv -f UTF-8 -t CP1251 >"$work/expected"
expect_bytes "$work/expected" "$saved_path"
leftovers=$(ls -A "$docs")
[[ $leftovers == "$typed_name.txt" ]] || fail "the folder holds more than the saved file: $leftovers"
echo "PASS: saved $saved_path ($(stat -c %s "$saved_path") bytes)"
