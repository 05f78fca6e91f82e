#!/usr/bin/env bash
# The manual page describes every option --help lists and no other, and has the sections a
# teacher or an IT person looks for.
set -euo pipefail
program="$1"
page="$2"
. "$(dirname "$0")/common.sh"

help_options="$("$program" --help | grep -o -- '--[a-z][a-z-]*' | LC_ALL=C sort -u)"
page_options="$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$page" | grep -o -- '--[a-z][a-z-]*' | LC_ALL=C sort -u)"
[ "$help_options" = "$page_options" ] || fail "the options of --help and of the manual page differ:
$(diff <(echo "$help_options") <(echo "$page_options"))"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS '"SCRIPTED RUNS"' FILES ENVIRONMENT '"EXIT STATUS"'; do
  grep -q "^\.SH $section\$" "$page" || fail "no section $section"
done
for command in type key wait snap expect; do
  grep -q "^\.BI $command " "$page" || fail "the script command $command is not described"
done
if command -v man >/dev/null 2>&1; then
  warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "groff: $warnings"
fi
echo "manual page: $(echo "$help_options" | wc -l) options, as --help"
