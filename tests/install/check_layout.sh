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
metainfo_name=org.example.marvolt.metainfo.xml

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
  local expected=(bin/marvolt share/applications/marvolt.desktop share/marvolt/ReadMe.html
    share/doc/marvolt/copyright share/doc/marvolt/changelog.gz
    share/man/man1/marvolt.1.gz share/man/ru/man1/marvolt.1.gz "share/metainfo/$metainfo_name")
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
  [[ $(value MimeType) == "text/plain;text/csv;" ]] || fail "MimeType is \"$(value MimeType)\""
  [[ $(value Exec) == "$prefix/bin/marvolt %f" ]] || fail "Exec is \"$(value Exec)\""
  [[ $(value TryExec) == "$prefix/bin/marvolt" ]] || fail "TryExec is \"$(value TryExec)\""
  [[ -x $root$(value TryExec) ]] || fail "TryExec names no program: $root$(value TryExec)"
  # Started from the menu, the program works in the user's own folder: F1 finds
  # the help beside the program instead.
  ! grep -q '^Path=' "$entry" || fail "the entry sets the working directory: $(value Path)"
  cmp -s "$source_dir/ReadMe.html" "$installed/bin/../share/marvolt/ReadMe.html" ||
    fail "no ReadMe.html in share/marvolt beside bin"
  [[ $(value Icon) == marvolt ]] || fail "Icon is \"$(value Icon)\""
  python3 "$source_dir/tests/install/check_icons.py" "$source_dir/src/ui/resources/marvolt.xpm" \
    "$installed/share/icons/hicolor" "${icon_sizes[@]}" || fail "the theme icons are not the program's icon"

  check_manual_pages "$installed/share/man"
  check_metainfo "$installed/share/metainfo/$metainfo_name"
}

# Each manual page formats without a warning from man.
check_manual_pages() {
  local page report
  for page in "$1/man1/marvolt.1.gz" "$1/ru/man1/marvolt.1.gz"; do
    report=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man cannot format $page:"$'\n'"$report"
    [[ -z $report ]] || fail "man warns about $page:"$'\n'"$report"
  done
}

# The AppStream metadata is valid without a single warning, and describes
# this program: its menu entry, the file types the entry opens, the pictures
# of docs/, and its name and summary in Russian and English.
check_metainfo() {
  local metainfo=$1 report
  report=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) ||
    fail "appstreamcli validate rejects $metainfo:"$'\n'"$report"
  python3 "$source_dir/tests/install/check_metainfo.py" "$metainfo" "$entry" "$source_dir/docs" ||
    fail "the AppStream metadata does not describe the program"
}
