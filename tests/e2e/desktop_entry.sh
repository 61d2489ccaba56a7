#!/usr/bin/env bash
# The installed editor as the desktop starts it, in a scratch home where it is
# installed as the README's user install does (cmake --install --prefix
# ~/.local): made the default program for plain text with xdg-mime, xdg-open
# starts it with a file; started from its menu entry's Exec line in a folder
# without ReadMe.html, F1 asks the desktop (a stand-in xdg-open that records
# its argument) for the installed help, and for the start folder's when the
# installed one is gone too, followed by the message.
#   usage: desktop_entry.sh path/to/marvolt BUILD_FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${2:?usage: $0 path/to/marvolt BUILD_FOLDER}

start_xvfb
make_docs_folder
prefix=$work/home/.local
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install failed"
entry=$prefix/share/applications/marvolt.desktop
xdg=(XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$prefix/share")

# A start with no session makes xdg-open use the generic way: the default
# program named in mimeapps.list, started from its entry's Exec line.
env -i PATH="$PATH" HOME="$work/home" "${xdg[@]}" xdg-mime default marvolt.desktop text/plain
default=$(env -i PATH="$PATH" HOME="$work/home" "${xdg[@]}" xdg-mime query default text/plain)
[[ $default == marvolt.desktop ]] || fail "the default for text/plain is \"$default\""
lines=($'Пункт 1\t512,30\t348,10' "Конец")
cp1251 "$docs/участок.txt" "${lines[@]}"
start_clean "$work" "${xdg[@]}" -- xdg-open "$docs/участок.txt"
find_window "Марвольт - $docs/участок.txt"
expect_text "$window" "${lines[@]}"
request_close "$window"
expect_exit 0

# The stand-in for the desktop's xdg-open.
mkdir -p "$work/desktop"
cat >"$work/desktop/xdg-open" <<EOF_STUB
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
EOF_STUB
chmod +x "$work/desktop/xdg-open"
opened_count() { app_running; [[ $(wc -l <"$work/opened" 2>/dev/null || echo 0) == "$1" ]]; }

exec_line=$(sed -n 's/^Exec=//p' "$entry")
[[ $exec_line == *" %f" ]] || fail "the Exec line takes no file: $exec_line"
# Without a file the field code stands for nothing.
read -ra command <<<"${exec_line% %f}"
start_clean "$docs" PATH="$work/desktop:$PATH" -- "${command[@]}"
find_window "Марвольт - Безымянный"
main_window=$window
focus "$main_window"
xdotool key F1
wait_until opened_count 1 || fail "F1 asked the desktop for nothing"
rm "$prefix/share/marvolt/ReadMe.html"
focus "$main_window"
xdotool key F1
# The message of the second F1 is the only one: the first had none.
find_window "Марвольт"
focus "$window"
xdotool key Return
request_close "$main_window"
expect_exit 0

expected=("file://$prefix/share/marvolt/ReadMe.html" "file://$docs/ReadMe.html")
[[ $(<"$work/opened") == "$(printf '%s\n' "${expected[@]}")" ]] ||
  fail "the desktop was asked to open:"$'\n'"$(<"$work/opened")"$'\n'"expected:"$'\n'"$(printf '%s\n' "${expected[@]}")"
echo "PASS: xdg-open started $entry; F1 opened the installed help"
