#!/usr/bin/env bash
# The golden replays of tests/golden: runs of the program whose text dumps, traces, page hashes
# and output are kept in the repository and compared byte for byte.
#   tools/golden.sh check [NAME...]     run them and compare (the Golden.Replays test does this)
#   tools/golden.sh refresh [NAME...]   run them and keep what they give now, after a change
#                                       that is meant to change them; review with git diff
# The build directory is build/ (or $TOVERTAL_BUILD); it is configured and built first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOVERTAL_BUILD:-$here/build}"
mode="${1:-check}"
shift || true
case "$mode" in
  check) flags=() ;;
  refresh) flags=(--refresh) ;;
  *)
    echo "usage: tools/golden.sh check|refresh [NAME...]" >&2
    exit 2
    ;;
esac
[ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" --target tovertal tovertal_golden -j 6 >/dev/null
exec "$build/tests/tovertal_golden" --program "$build/tovertal" --golden "$here/tests/golden" \
  "${flags[@]}" "$@"
