#!/usr/bin/env bash
# Types into the editor, kills it with SIGKILL 0.2 s after the last keystroke, starts it again,
# accepts the recovery with Enter and checks the text, the caption and, once saved, the file;
# after a clean exit the recovery folder is empty.
#   untitled  a new document, saved through the save dialog after the recovery;
#   file      a coordinate list opened from the command line, saved in place;
#   large     a 100 MB coordinate list whose every "," Replace all made "." before the typing,
#             checked by its saved file alone (the clipboard would not hold it).
#   usage: crash_recovery.sh path/to/marvolt untitled|file|large
set -euo pipefail
source "$(dirname "$0")/lib.sh"
kind=${2:?usage: $0 path/to/marvolt untitled|file|large}

original=($'Пункт 1\t512,30\t348,10' $'Пункт 2\t1000,05\t-7,25')
typed=($'Репер Rp-7, съёмка №3 (Ёлкино)\t0,00\t100,50' $'Пункт 3\t17,5\t-0,25')
recovery="$work/home/.local/state/marvolt/recovery"

start_xvfb
make_russian_locale
make_docs_folder
case $kind in
  untitled)
    arguments=()
    caption="Марвольт - Безымянный"
    expected=("${typed[@]}")
    ;;
  file)
    path="$docs/пикеты.txt"
    cp1251 "$path" "${original[@]}"
    arguments=(-- "$path")
    caption="Марвольт - $path"
    expected=("${original[@]}" "${typed[@]}")
    ;;
  large)
    path="$docs/большой.txt"
    # The list, and what it is after Replace all and the typing, in Windows-1251 with CR LF.
    python3 - "$path" "$work/expected" "${typed[@]}" <<'EOF_PY'
import sys

lines = b"".join("Пункт {0}\t{1},{2:03d}\t{3},{4:03d}\r\n".format(
    n, 6000000 + n % 9973, n % 1000, 2000000 + n % 7919, (n * 7) % 1000).encode("cp1251") for n in range(2600000))
with open(sys.argv[1], "wb") as original:
    original.write(lines)
with open(sys.argv[2], "wb") as expected:
    expected.write(lines.replace(b",", b".") + b"".join(line.encode("cp1251") + b"\r\n" for line in sys.argv[3:]))
EOF_PY
    (($(stat -c %s "$path") > 100000000)) || fail "the large file is only $(stat -c %s "$path") bytes"
    arguments=(-- "$path")
    caption="Марвольт - $path"
    ;;
  *) fail "unknown kind \"$kind\"" ;;
esac

journal_holds_the_text() {
  app_running
  local journal
  for journal in "$recovery"/*.journal; do
    [[ -f $journal ]] && (($(stat -c %s "$journal") > 100000000)) && return 0
  done
  return 1
}

start_marvolt "$docs" "${russian_locale[@]}" "${arguments[@]}"
find_window "$caption"
main_window=$window
if [[ $kind == large ]]; then
  focus "$main_window"
  xdotool key ctrl+h
  find_window "Заменить"
  replace_dialog=$window
  focus "$replace_dialog"
  type_text ","
  xdotool key Tab
  type_text "."
  xdotool key alt+Cyrillic_ve Escape
  wait_until window_gone "$replace_dialog" || fail "Esc did not close the replace dialog"
  # The keystrokes come 0.2 s before the kill, not the Replace all: the test goes on once the
  # journal holds its whole text, however slow the build (the sanitizer one is).
  wait_until journal_holds_the_text || fail "no journal of the replaced text in $recovery"
fi
focus "$main_window"
xdotool key ctrl+End
type_lines "${typed[@]}"
sleep 0.2
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
ls "$recovery"/*.journal >/dev/null 2>&1 || fail "no journal in $recovery"

start_marvolt "$docs" "${russian_locale[@]}" "${arguments[@]}"
# The question comes once the command line's file is open, which has a progress window captioned
# as the question is.
find_window "$caption"
main_window=$window
find_window "Марвольт"
focus "$window"
xdotool key Return
wait_until window_gone "$window" || fail "the recovery question is still shown after Enter"
wait_for_caption "$main_window" "$caption"
[[ $kind == large ]] || expect_text "$main_window" "${expected[@]}"

if [[ $kind == untitled ]]; then
  path="$docs/съёмка.txt"
  save_untitled "$main_window" "съёмка" "$path"
else
  focus "$main_window"
  xdotool key ctrl+s
fi
[[ $kind == large ]] || cp1251 "$work/expected" "${expected[@]}"
wait_until cmp -s "$work/expected" "$path" || expect_bytes "$work/expected" "$path"
request_close "$main_window"
expect_exit 0
leftovers=$(ls -A "$recovery")
[[ -z $leftovers ]] || fail "the recovery folder holds $leftovers after a clean exit"
echo "PASS: the $kind document came back after SIGKILL"
