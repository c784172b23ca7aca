#!/usr/bin/env bash
# The whole set-up on a fresh Debian 12 machine.
#   ./quarnel.sh run [FILE...]   install what is missing, build, start the editor
#   ./quarnel.sh test            install what is missing, build, run every test (also under the sanitizers)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"
jobs=$(nproc)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=() p
    for p in $(grep -v '^\s*#' deps/apt-packages.txt); do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
        missing+=(nodejs npm)
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

build() {  # build DIR [cmake options...]
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
run)
    shift
    install_packages
    build build
    exec build/program/Quarnel "$@"
    ;;
test)
    install_packages
    build build
    ctest --test-dir build -j "$jobs" --output-on-failure --timeout 900
    # The same unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer (clang, which also
    # builds the fuzz targets); the real-player and window tests ran above.
    build build-asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DQUARNEL_SANITIZE=ON -DQUARNEL_FUZZ=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 900 -LE 'player|gui|bench'
    ;;
*)
    echo "usage: $0 run [FILE...] | test" >&2
    exit 2
    ;;
esac
