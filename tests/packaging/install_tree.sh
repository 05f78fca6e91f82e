#!/usr/bin/env bash
# cmake --install into a scratch prefix: every file where Debian's conventions put it and nothing
# else, a valid desktop entry and AppStream metadata, icons of the right sizes, and the menu
# entry's command keeping the data in the user's data directory.
set -euo pipefail
build="$1"
shift
modules=("$@")  # the modules the build installs
. "$(dirname "$0")/common.sh"
need desktop-file-validate desktop-file-utils
need appstreamcli appstream

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/opt/tovertal"
cmake --install "$build" --prefix "$prefix" >/dev/null
check_tree "$prefix"
check_icons "$prefix"
check_program_links "$prefix/bin/tovertal"
desktop="$prefix/share/applications/nl.tovertal.Tovertal.desktop"
metainfo="$prefix/share/metainfo/nl.tovertal.Tovertal.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop entry"
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.txt" ||
  fail "metainfo: $(cat "$scratch/appstream.txt")"

# The release in the metadata and the changelog is the program's version.
version="$("$prefix/bin/tovertal" --version | awk '{ print $2 }')"
# The title screen says "versie 2.0".
case "$version" in 2.0.*) ;; *) fail "version $version is not of the 2.0 the title screen shows" ;; esac
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
gzip -dc "$prefix/share/doc/tovertal/changelog.gz" | head -n 1 | grep -q "^tovertal ($version)" ||
  fail "changelog does not start with $version"

# Started as the menu starts it, the program makes its data directory on the first start: in
# XDG_DATA_HOME, or in ~/.local/share without it.
command="$(sed -n 's/^Exec=//p' "$desktop")"
mkdir "$scratch/home" "$scratch/run"
from_menu() {
  (cd "$scratch/run" && env "$@" HOME="$scratch/home" PATH="$prefix/bin:$PATH" $command --headless) ||
    fail "'$command --headless' failed"
}
from_menu XDG_DATA_HOME="$scratch/xdg"
from_menu -u XDG_DATA_HOME
[ -z "$(ls "$scratch/run"/tov* 2>/dev/null)" ] || fail "data files in the current directory"
for dir in "$scratch/xdg/tovertal" "$scratch/home/.local/share/tovertal"; do
  [ -f "$dir/tovtempo.dat" ] || fail "no data files in $dir"
  [ "$(stat -c %a "$dir")" = 700 ] || fail "$dir is not the user's alone"
done
echo "install tree: $(installed_files | wc -l) files, desktop entry and metainfo valid"
