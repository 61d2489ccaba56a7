# shellcheck shell=bash
# Checks an installed tree against its menu entry: every file in its place,
# nothing else, and the entry valid and pointing at them. Sourced by the
# install and package tests:  check_layout ROOT PREFIX
# ROOT holds the files (empty for a plain install), PREFIX is where they run from.
# Takes BUILD_FOLDER from the test's first argument and gives it a scratch folder `work`.

export LC_ALL=C.UTF-8
build=${1:?usage: $0 BUILD_FOLDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
icon_sizes=(16 32 64 128 256)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# value KEY: the value of KEY in the menu entry being checked.
entry=
value() { sed -n "s/^$1=//p" "$entry"; }

check_layout() {
  local root=$1 prefix=$2
  local installed=$root$prefix
  local expected=(bin/marvolt share/applications/marvolt.desktop share/marvolt/ReadMe.html)
  local size
  for size in "${icon_sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x$size/apps/marvolt.png")
  done
  local files
  files=$(cd "$installed" && find . -type f -printf '%P\n' | sort)
  [[ $files == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
    fail "installed files differ:"$'\n'"$(diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$files"))"

  entry=$installed/share/applications/marvolt.desktop
  local report
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $entry:"$'\n'"$report"
  [[ -z $report ]] || fail "desktop-file-validate warns about $entry:"$'\n'"$report"

  [[ $(value Name) == "Марвольт" ]] || fail "Name is \"$(value Name)\""
  [[ $(value Comment) == *[а-яё]* ]] || fail "Comment is not Russian: \"$(value Comment)\""
  [[ $(value Categories) == "Utility;TextEditor;" ]] || fail "Categories is \"$(value Categories)\""
  # The program ignores its command line, so it cannot open files handed to it.
  ! grep -q '^MimeType=' "$entry" || fail "the entry claims MIME types"
  [[ $(value Exec) == "$prefix/bin/marvolt" ]] || fail "Exec is \"$(value Exec)\""
  [[ -x $root$(value Exec) ]] || fail "Exec names no program: $root$(value Exec)"
  # F1 opens ReadMe.html in the working directory that Path gives.
  [[ $(value Path) == "$prefix/share/marvolt" ]] || fail "Path is \"$(value Path)\""
  cmp -s "$source_dir/ReadMe.html" "$root$(value Path)/ReadMe.html" || fail "no ReadMe.html in Path"
  [[ $(value Icon) == marvolt ]] || fail "Icon is \"$(value Icon)\""
  python3 "$source_dir/tests/install/check_icons.py" "$source_dir/src/ui/resources/marvolt.xpm" \
    "$installed/share/icons/hicolor" "${icon_sizes[@]}" || fail "the theme icons are not the program's icon"
}
