#!/usr/bin/env bash
# Sets up a Debian machine for Tovertal and builds it.
#   tools/setup.sh run [-- program arguments]   build and start the program (data in ~/tovertal)
#   tools/setup.sh test                         build and run every test (the browser version's
#                                               too)
#   tools/setup.sh sanitize                     every test again, built with AddressSanitizer and
#                                               UndefinedBehaviorSanitizer (no benchmarks)
#   tools/setup.sh deb                          build the Debian package build/tovertal_*.deb
#   tools/setup.sh web                          build the browser version in build-web/
#   tools/setup.sh serve                        build it and serve build-web/ on
#                                               http://127.0.0.1:8080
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
          xvfb  # a bare X server for the window tests
          emscripten node-acorn chromium)  # the browser build and its tests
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
if [ "$mode" != sanitize ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)"
fi

# The browser version: emscripten's JavaScript tools need Debian's acorn on node's path. The
# desktop build above gives it the embedded font and draws its icons.
build_web() {
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  emcmake cmake -S "$here" -B "$here/build-web" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DTOVERTAL_HOST_BUILD="$build" >/dev/null
  cmake --build "$here/build-web" -j "$(nproc)"
}

case "$mode" in
  run)
    # The program makes a missing data directory itself, for its owner only.
    data="${TOVERTAL_DATA:-$HOME/tovertal}"
    [ "${1:-}" = "--" ] && shift
    exec "$build/tovertal" --data "$data" "$@"
    ;;
  sanitize)
    # Any finding fails its test: a memory error or leak through the sanitizer's exit status,
    # undefined behaviour because it is not recovered from. Leaks inside the system's graphics
    # libraries are suppressed by their names (tests/sanitizer/lsan.supp), in the tests and in
    # every program they start.
    san="$here/build-sanitize"
    cmake -S "$here" -B "$san" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVERTAL_SANITIZE=ON \
      -DTOVERTAL_BENCH=OFF >/dev/null
    cmake --build "$san" -j "$(nproc)"
    cd "$san"
    ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1 \
    LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --output-on-failure -j "$(nproc)"
    ;;
  test)
    # A short fuzzing run of the data file readers first (libFuzzer needs clang), then every test.
    fuzz="$here/build-fuzz"
    cmake -S "$here" -B "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DTOVERTAL_FUZZ=ON \
      -DTOVERTAL_TESTS=OFF -DTOVERTAL_BENCH=OFF -DTOVERTAL_FUZZ_SECONDS=20 >/dev/null
    cmake --build "$fuzz" --target fuzz_records_run -j "$(nproc)"
    cd "$build"
    ctest --output-on-failure -j "$(nproc)"
    # The browser version, and its tests in a headless chromium.
    build_web
    cd "$here/build-web"
    ctest --output-on-failure
    ;;
  web)
    build_web
    ;;
  serve)
    build_web
    echo "Tovertal: http://127.0.0.1:8080/ (Ctrl+C stops)"
    exec python3 -m http.server 8080 --bind 127.0.0.1 --directory "$here/build-web"
    ;;
  deb)
    # dpkg-shlibdeps finds the package's dependencies; install it with
    # sudo apt-get install ./build/tovertal_*.deb
    cd "$build"
    cpack -G DEB
    ;;
  *)
    echo "usage: tools/setup.sh run|test|sanitize|deb|web|serve" >&2
    exit 2
    ;;
esac
