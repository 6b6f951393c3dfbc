#!/usr/bin/env bash
# Sets up everything Quilmar needs on Debian 12, builds the program folder and then either
# starts the program (start), runs the whole test suite (test) or stops there (build).
set -euo pipefail

readonly SOURCE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly BUILD_DIR="${QUILMAR_BUILD_DIR:-$SOURCE_DIR/build}"
readonly PROGRAM_DIR="$BUILD_DIR/Quilmar"

readonly PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-charts-dev qt6-image-formats-plugins qt6-translations-l10n libgl-dev
    libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2 xvfb xauth
    dbus at-spi2-core python3-pyatspi
    dpkg-dev file lintian desktop-file-utils libxml2-utils shared-mime-info
    clang libclang-rt-14-dev
)

usage() {
    echo "Usage: $0 start|test|build" >&2
    exit 2
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Installing packages needs root: run this command as root or install sudo." >&2
        exit 1
    fi
}

install_packages() {
    local missing=()
    local package
    for package in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return
    fi
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

build() {
    cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja ${QUILMAR_CMAKE_ARGS:-}
    cmake --build "$BUILD_DIR"
}

# The program refuses to start without its settings; write them once.
install_settings() {
    local registry="${QUILMAR_REGISTRY:-$PROGRAM_DIR/registry.reg}"
    if [ ! -e "$registry" ]; then
        "$PROGRAM_DIR/quilmar-tool" install-settings
    fi
}

start_program() {
    echo "Program folder: $PROGRAM_DIR"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display is available, so Quilmar cannot open its window." >&2
        echo "Start it under a virtual display instead:" >&2
        echo "    xvfb-run -a -s '-screen 0 1280x1024x24' \"$PROGRAM_DIR/Quilmar\"" >&2
        exit 1
    fi
    exec "$PROGRAM_DIR/Quilmar"
}

run_tests() {
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
    echo "Program folder: $PROGRAM_DIR"
}

[ "$#" -eq 1 ] || usage
case "$1" in
    start | test | build) ;;
    *) usage ;;
esac

install_packages
build
install_settings
case "$1" in
    start) start_program ;;
    test) run_tests ;;
    build) echo "Program folder: $PROGRAM_DIR" ;;
esac
