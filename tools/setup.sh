#!/usr/bin/env bash
# Sets up a Debian machine for Tovertal and builds it.
#   tools/setup.sh run [-- program arguments]   build and start the program (data in ~/tovertal)
#   tools/setup.sh test                         build and run every test
#   tools/setup.sh deb                          build the Debian package build/tovertal_*.deb
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-run}"
shift || true

# Printing: cairo makes the PDF pages in DejaVu Sans Mono, libcups sends jobs; the tests read
# the PDFs back with poppler-utils and print through a cupsd of their own (cups).
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev nlohmann-json3-dev
          console-setup-linux libcairo2-dev libcups2-dev fonts-dejavu-core
          libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
          poppler-utils cups dpkg-dev desktop-file-utils appstream lintian
          xvfb)  # a bare X server for the window tests
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

build="$here/build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

case "$mode" in
  run)
    data="${TOVERTAL_DATA:-$HOME/tovertal}"
    mkdir -p "$data"
    [ "${1:-}" = "--" ] && shift
    exec "$build/tovertal" --data "$data" "$@"
    ;;
  test)
    # A short fuzzing run of the data file readers first (libFuzzer needs clang), then every test.
    fuzz="$here/build-fuzz"
    cmake -S "$here" -B "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DTOVERTAL_FUZZ=ON \
      -DTOVERTAL_TESTS=OFF -DTOVERTAL_BENCH=OFF -DTOVERTAL_FUZZ_SECONDS=20 >/dev/null
    cmake --build "$fuzz" --target fuzz_records_run -j "$(nproc)"
    cd "$build"
    ctest --output-on-failure -j "$(nproc)"
    ;;
  deb)
    # dpkg-shlibdeps finds the package's dependencies; install it with
    # sudo apt-get install ./build/tovertal_*.deb
    cd "$build"
    cpack -G DEB
    ;;
  *)
    echo "usage: tools/setup.sh run|test|deb" >&2
    exit 2
    ;;
esac
