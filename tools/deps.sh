#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed. As root it installs what is
# missing (apt-get update first); otherwise it names the missing packages and fails.
# Usage: tools/deps.sh [build|assets|web]   (assets adds the tools that rebuild the asset pack,
# web the emscripten compiler and Chromium for the browser build and its test)
# assets also makes the Python environment build/assets-venv with the English voice's
# synthesiser (piper-tts, its voice from the model hub) and the speech recogniser of the
# intelligibility table (torch, transformers), at the versions the pack was made with.
set -euo pipefail

build_packages=(
    cmake ninja-build g++ pkg-config clang libclang-rt-14-dev clang-format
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
asset_packages=(librsvg2-bin espeak-ng sox libsox-fmt-mp3 lame optipng python3 python3-venv)
# The same versions give the same voice lines, byte for byte (onnxruntime draws the voice's noise).
asset_python=(piper-tts==1.8.0 onnxruntime==1.32.0 huggingface_hub==2.9.0 numpy==2.4.6
              torch==2.16.0 transformers==5.27.1)
web_packages=(cmake ninja-build emscripten node-acorn nodejs chromium libstb-dev nlohmann-json3-dev python3
              python3-brotli)   # the site's .br files

wanted=("${build_packages[@]}")
if [[ "${1:-build}" == "assets" ]]; then wanted+=("${asset_packages[@]}"); fi
if [[ "${1:-build}" == "web" ]]; then wanted=("${web_packages[@]}"); fi

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]} > 0)); then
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
fi

if [[ "${1:-build}" == "assets" ]]; then
    venv="$(cd "$(dirname "$0")/.." && pwd)/build/assets-venv"
    [[ -x "$venv/bin/python" ]] || python3 -m venv "$venv"
    if ! "$venv/bin/python" - "${asset_python[@]}" <<'PY'
import sys
from importlib import metadata
for wanted in sys.argv[1:]:
    name, version = wanted.split("==")
    try:
        if metadata.version(name) != version:
            sys.exit(1)
    except metadata.PackageNotFoundError:
        sys.exit(1)
PY
    then
        echo "installing into $venv: ${asset_python[*]}" >&2
        "$venv/bin/pip" install -q "${asset_python[@]}" >&2
    fi
fi
