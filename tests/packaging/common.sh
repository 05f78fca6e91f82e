# Shared by the packaging checks: the installed files, and the tools the checks need.

# Every file an installation holds, relative to its prefix, and nothing else; modules (set by
# the check) names the modules of the build.
installed_files() {
  echo bin/tovertal
  for module in "${modules[@]}"; do
    echo "lib/tovertal/$module"
  done
  echo share/applications/nl.tovertal.Tovertal.desktop
  echo share/metainfo/nl.tovertal.Tovertal.metainfo.xml
  for size in 16 32 48 64 128 256; do
    echo "share/icons/hicolor/${size}x${size}/apps/tovertal.png"
  done
  echo share/man/man6/tovertal.6.gz
  for doc in README.md behaviour.md copyright changelog.gz; do
    echo "share/doc/tovertal/$doc"
  done
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# A missing tool fails the check in CI (tools/setup.sh installs it) and skips it elsewhere.
need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  [ "${CI:-}" = true ] && fail "$1 is missing (Debian package $2)"
  echo "skipped: $1 is missing (apt-get install $2)"
  exit 77
}

# The tree under a prefix holds exactly the installed files.
check_tree() {
  local prefix="$1" got want
  got="$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
  want="$(installed_files | LC_ALL=C sort)"
  [ "$got" = "$want" ] || fail "files under $prefix differ from the list:
$(diff <(echo "$want") <(echo "$got"))"
}

# Width and height of a PNG, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'
}

check_icons() {
  local prefix="$1" size file
  for size in 16 32 48 64 128 256; do
    file="$prefix/share/icons/hicolor/${size}x${size}/apps/tovertal.png"
    [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$file is no PNG"
    [ "$(png_size "$file")" = "${size}x${size}" ] || fail "$file is $(png_size "$file")"
  done
}

# The program links none of the libraries its modules bring: a start that needs no window, no
# printing and no workbook loads none of them.
check_program_links() {
  local program="$1" needed
  needed="$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')"
  [ -n "$needed" ] || fail "no libraries read from $program"
  ! grep -E '^lib(SDL2|cairo|cups|xlsxwriter|crypto|minizip)' <<<"$needed" ||
    fail "$program links a module's library"
}
