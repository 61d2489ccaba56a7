#!/usr/bin/env bash
# Pictures of the main window, its menus, the converter, the About window and the angle dialog,
# taken in a private Xvfb:  tests/support/screenshots.sh BUILD_FOLDER OUTPUT_FOLDER
# The README shows some of them, copied into docs/.
set -euo pipefail
build=${1:?build folder}
output=${2:?output folder}
mkdir -p "$output"

# The server picks a free display itself and names it once it accepts connections.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do grep -qx '[0-9]\+' "$display_file" && break; sleep 0.1; done
grep -qx '[0-9]\+' "$display_file" || { echo "Xvfb gave no display" >&2; exit 1; }

DISPLAY=":$(<"$display_file")" QT_QPA_PLATFORM=xcb "$build/tests/window_shots" "$output"
ls -l "$output"
