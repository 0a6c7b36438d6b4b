#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   scripts/setup.sh run    what building and starting the program needs
#   scripts/setup.sh test   that, plus what the tests, the package and the benchmarks need
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg-dev libopencv-dev
    fonts-arphic-uming
    xvfb xauth x11-utils x11vnc
)
test_packages=(
    xdotool xclip imagemagick
    clang clang-format libclang-rt-14-dev
    libbenchmark-dev libxdamage-dev
    desktop-file-utils appstream dpkg-dev file fakeroot
)

packages=("${run_packages[@]}")
case "${1:-run}" in
    run) ;;
    test) packages+=("${test_packages[@]}") ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
