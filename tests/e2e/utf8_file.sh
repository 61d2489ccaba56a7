#!/usr/bin/env bash
# A UTF-8 file with LF line breaks, opened as `marvolt FILE`: a Cyrillic letter
# typed into it and Ctrl+S give back valid UTF-8 with LF line breaks, the
# letter in its place and nothing else changed.
#   usage: utf8_file.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_xvfb
make_docs_folder
printf '%s\n' "Пункт 7 — координаты" $'Т1\t512,30\t348,10' >"$docs/заметки.txt"

printf '%s\n' "Пункт 7 — координаты" $'Т1\t512,30\t348,10' >"$work/expected"
printf 'Ж' >>"$work/expected"

start_marvolt "$docs" -- "заметки.txt"
find_window "Марвольт - $docs/заметки.txt"
main_window=$window
focus "$main_window"
xdotool key ctrl+End
type_text "Ж"
xdotool key ctrl+s
wait_until cmp -s "$work/expected" "$docs/заметки.txt" || true
# Saved, so the window closes without a prompt.
request_close "$main_window"
expect_exit 0

expect_bytes "$work/expected" "$docs/заметки.txt"
iconv -f UTF-8 -t UTF-8 "$docs/заметки.txt" >/dev/null || fail "the saved file is not valid UTF-8"
if grep -q $'\r' "$docs/заметки.txt"; then fail "the saved file holds a CR"; fi
echo "PASS: saved $docs/заметки.txt as UTF-8 with LF line breaks"
