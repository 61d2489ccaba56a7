# Sourced by the scripts that build third-party code from Debian's source packages,
# which define fail MESSAGE.

# fetch_debian_source PACKAGE VERSION FOLDER LOG: unpacks Debian's source package
# PACKAGE at VERSION into FOLDER and sets source to the unpacked tree.
fetch_debian_source() {
  local package=$1 version=$2 folder=$3 log=$4
  # A private apt set-up whose source list is the system's own with deb turned
  # into deb-src, so that no mirror is named here and the system's apt is untouched.
  local apt=$folder/apt
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  local list sources
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $list ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
  done >"$apt/sources.list.d/system.list"
  for sources in /etc/apt/sources.list.d/*.sources; do
    [[ -f $sources ]] || continue
    # Stanza by stanza; one that is switched off, or names no binary packages, is left out.
    awk 'function flush() {
           if (stanza != "" && binary && enabled) printf "%s\n", stanza
           stanza = ""; binary = 0; enabled = 1
         }
         BEGIN { enabled = 1 }
         /^[[:space:]]*$/ { flush(); next }
         tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") binary = 1; $0 = "Types: deb-src" }
         tolower($1) == "enabled:" && tolower($2) == "no" { enabled = 0 }
         { stanza = stanza $0 "\n" }
         END { flush() }' "$sources" >"$apt/sources.list.d/$(basename "$sources")"
  done
  cat >"$apt/apt.conf" <<CONF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
CONF

  echo "$package $version: fetching Debian's source package" >&2
  APT_CONFIG=$apt/apt.conf apt-get update -q >>"$log" 2>&1 || fail "apt-get update failed"
  (cd "$folder" && APT_CONFIG=$apt/apt.conf apt-get source -q "$package=$version" >>"$log" 2>&1) ||
    fail "apt-get source $package=$version failed"
  local unpacked=("$folder"/"$package"-*/)
  [[ ${#unpacked[@]} == 1 && -d ${unpacked[0]} ]] || fail "no unpacked source in $folder"
  source=${unpacked[0]%/}
  rm -rf "$apt" "$folder"/"${package}"_*
}
