#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed. As root it installs what is
# missing (apt-get update first); otherwise it names the missing packages and fails.
# Usage: tools/deps.sh [build|assets|web]   (assets adds the tools that rebuild the asset pack,
# web the emscripten compiler and Chromium for the browser build and its test)
set -euo pipefail

build_packages=(
    cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libpng-dev
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
    libcurl4-openssl-dev libcpp-httplib-dev
    libmpg123-dev   # the pack check decodes the voice lines to measure their loudness
    strace   # the settings save is watched reaching the kernel (tests/engine/services/disk)
    xvfb xauth
    libgumbo-dev appstream dpkg-dev desktop-file-utils lintian man-db   # the web view's HTML parser; the Debian package and its checks
    x11-utils   # xprop: what the desktop window tells the window manager
)
asset_packages=(librsvg2-bin festival festvox-us-slt-hts espeak-ng sox libsox-fmt-mp3 lame optipng python3)
web_packages=(cmake ninja-build emscripten node-acorn nodejs chromium libstb-dev nlohmann-json3-dev python3)

wanted=("${build_packages[@]}")
if [[ "${1:-build}" == "assets" ]]; then wanted+=("${asset_packages[@]}"); fi
if [[ "${1:-build}" == "web" ]]; then wanted=("${web_packages[@]}"); fi

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]} == 0)); then exit 0; fi

if [[ $(id -u) -eq 0 ]]; then
    echo "installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >&2
    apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
else
    echo "missing Debian packages: ${missing[*]}" >&2
    echo "install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
