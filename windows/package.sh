#!/usr/bin/env bash
# Makes build-windows/package/: the program's folder installed from the build,
# zipped, and the setup program that installs it.
#   usage: package.sh BUILD_FOLDER VERSION ICON.ico
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) version=$2 icon=$3
name=marvolt-$version-windows-x64
package=$build/package
stage=$package/$name
rm -rf "$package"
mkdir -p "$package"
cmake --install "$build" --prefix "$stage" >/dev/null
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/marvolt.exe

# The setup program installs these files one by one and its uninstaller removes
# exactly them, then the folders they were in, deepest first, if left empty.
files=$package/files.nsh unfiles=$package/unfiles.nsh
: >"$files"
: >"$unfiles"
(
  cd "$stage"
  find . -type d | sort | while read -r folder; do
    folder=${folder#./}
    [[ $folder == . ]] && folder=
    echo "SetOutPath \"\$INSTDIR${folder:+\\${folder//\//\\}}\"" >>"$files"
    find "./$folder" -maxdepth 1 -type f | sort | while read -r file; do
      file=${file#./}
      echo "File \"$stage/$file\"" >>"$files"
      echo "Delete \"\$INSTDIR\\${file//\//\\}\"" >>"$unfiles"
    done
  done
  find . -mindepth 1 -type d | sort -r | while read -r folder; do
    folder=${folder#./}
    echo "RMDir \"\$INSTDIR\\${folder//\//\\}\"" >>"$unfiles"
  done
)
echo 'SetOutPath "$INSTDIR"' >>"$files"

(cd "$package" && cmake -E tar cf "$name.zip" --format=zip "$name")
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPRODUCT_VERSION="1.0 beta" \
  -DSTAGE="$stage" -DICON="$icon" -DFILES="$files" -DUNFILES="$unfiles" \
  -DOUTFILE="$package/$name-setup.exe" "$here/installer.nsi"
rm -f "$files" "$unfiles"
echo "Windows: $package/$name-setup.exe and $name.zip"
