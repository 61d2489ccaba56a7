#!/usr/bin/env bash
# Installs the build into a scratch prefix with `cmake --install` and checks
# the installed files and the menu entry.
#   usage: install_layout.sh BUILD_FOLDER
set -euo pipefail
source "$(dirname "$0")/check_layout.sh"

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed:"$'\n'"$(<"$work/install.log")"
check_layout "" "$work/prefix"
cmp -s "$build/bin/marvolt" "$work/prefix/bin/marvolt" || fail "bin/marvolt is not the built program"
echo "PASS: installed under $work/prefix"
