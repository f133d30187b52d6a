#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test and run.
# Idempotent: quiet when everything is present; runs `apt-get update` once when something is missing.
set -euo pipefail

packages=(
  # toolchain; clang 16, the fuzzing build's compiler, which CI also runs over every unit that build compiles
  cmake ninja-build g++ ccache pkg-config clang-16
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # logging, JSON
  libspdlog-dev libfmt-dev nlohmann-json3-dev
  # window, GPU, glyphs, images; the fonts the asset generator copies (regular and bold: core; oblique: extra)
  libsdl2-dev libx11-dev libegl-dev libgles-dev libfreetype-dev libpng-dev zlib1g-dev
  fonts-dejavu-core fonts-dejavu-extra
  # network, crypto, HTTPS
  libasio-dev libssl-dev libcurl4-openssl-dev
  # Unicode, remembered secrets
  libicu-dev libsecret-1-dev
  # headless display with its keyboard layouts and the core fonts its message boxes draw with, typed keys,
  # software GPU, keyring for tests
  xvfb xfonts-base x11-utils x11-xkb-utils xkb-data libxtst-dev libegl-mesa0 libgl1-mesa-dri mesa-utils-bin
  gnome-keyring dbus dbus-x11
  # Vulkan: the loader and headers, the shader compiler that makes SPIR-V at build time, Mesa's software
  # Vulkan driver and the validation layers for the tests, a Wayland compositor (headless) for the tests
  libvulkan-dev glslang-tools mesa-vulkan-drivers vulkan-validationlayers weston
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
