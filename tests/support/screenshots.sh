#!/usr/bin/env bash
# Pictures of the main window, the converter and the About window, taken in a
# private Xvfb:  tests/support/screenshots.sh BUILD_FOLDER OUTPUT_FOLDER
set -euo pipefail
build=${1:?build folder}
output=${2:?output folder}
mkdir -p "$output"

display=""
for number in $(seq 130 160); do
  if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
    display=":$number"
    break
  fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/tests/window_shots" "$output"
ls "$output"
