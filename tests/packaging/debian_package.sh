#!/usr/bin/env bash
# cpack -G DEB makes a package that depends on Debian's runtime libraries, holds exactly the
# installed files under /usr, runs from its unpacked tree, resolves with apt and passes lintian
# without errors or warnings: no maintainer scripts (the modules are private, ldconfig has
# nothing to do), and hardened binaries.
set -euo pipefail
build="$1"
shift
modules=("$@")  # the modules the build installs
. "$(dirname "$0")/common.sh"
need dpkg-shlibdeps dpkg-dev
need lintian lintian

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.txt" 2>&1 ||
  fail "cpack: $(cat "$scratch/cpack.txt")"
debs=("$scratch"/out/tovertal_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single tovertal_*.deb"
deb="${debs[0]}"

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16 libcairo2 libcups2 fonts-dejavu-core; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

dpkg -x "$deb" "$scratch/root"
[ "$(ls -A "$scratch/root")" = usr ] || fail "the package installs outside /usr: $(ls -A "$scratch/root")"
check_tree "$scratch/root/usr"
# A package with the workbook module needs libxlsxwriter at run time too.
if [ -e "$scratch/root/usr/lib/tovertal/tovertal-xlsx.so" ]; then
  grep -q '\blibxlsxwriter4\b' <<<"$depends" || fail "Depends lacks libxlsxwriter4: $depends"
fi
check_program_links "$scratch/root/usr/bin/tovertal"
check_icons "$scratch/root/usr"
scripts="$(dpkg-deb -I "$deb" | grep -Eo '\b(preinst|postinst|prerm|postrm|triggers)\b' || true)"
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"
owners="$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)"
[ "$owners" = root/root ] || fail "files not owned by root: $owners"
"$scratch/root/usr/bin/tovertal" --version >/dev/null || fail "the packaged program does not run"

apt-get install --simulate -qq "$deb" >"$scratch/apt.txt" 2>&1 || fail "apt: $(cat "$scratch/apt.txt")"

lintian --fail-on error,warning --info --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1 ||
  fail "lintian: $(cat "$scratch/lintian.txt")"
# The hardening tags are only information to lintian.
! grep -q 'hardening-' "$scratch/lintian.txt" || fail "lintian: $(grep 'hardening-' "$scratch/lintian.txt")"
grep -v -e '^running with root privileges' -e '^I: ' "$scratch/lintian.txt" || true
echo "package: $(basename "$deb"), depends: $depends"
