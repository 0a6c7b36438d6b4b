#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   scripts/setup.sh run    what building and starting the program needs
#   scripts/setup.sh test   that, plus what the tests, the package and the benchmarks need
#   scripts/setup.sh train  that, plus what retraining the classifier's network needs
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg-dev libpng-dev libfontconfig-dev libxcb1-dev
    libopencv-dev libopencv-dnn-dev libheif-dev libde265-dev libssl-dev gettext
    fonts-arphic-uming qt6-translations-l10n
    xvfb xauth x11vnc
)
# clang-format is Debian 12's own, named by its version, so that format_check holds every
# machine to the same formatting; valgrind counts the benchmark's instructions; lintian
# checks the packages.
test_packages=(
    xdotool xclip x11-utils imagemagick locales openbox
    clang clang-format-14 libclang-rt-14-dev
    libbenchmark-dev libxdamage-dev valgrind
    desktop-file-utils appstream dpkg-dev file fakeroot lintian
    at-spi2-core python3-pyatspi dbus-daemon python3
)
train_packages=(python3-torch python3-onnx python3-numpy)

# The real-window suite runs the program under the Chinese desktop locales too.
test_locales=(zh_CN.UTF-8 zh_TW.UTF-8)

packages=("${run_packages[@]}")
locales=()
case "${1:-run}" in
    run) ;;
    test) packages+=("${test_packages[@]}") locales=("${test_locales[@]}") ;;
    train) packages+=("${test_packages[@]}" "${train_packages[@]}") locales=("${test_locales[@]}") ;;
    *) echo "usage: $0 run|test|train" >&2; exit 2 ;;
esac

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# Only asked for when something is missing: a user whose machine has it all needs neither.
need_root() {
    [ ${#sudo[@]} -eq 0 ] || command -v sudo >/dev/null || {
        echo "setup.sh: $1; run this as root, or install sudo" >&2
        exit 1
    }
}

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    need_root "installing ${missing[*]} needs root"
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# "zh_CN.UTF-8" is listed by `locale -a` as "zh_CN.utf8". The list is read whole first: piped
# into grep -q, which stops at the first match, a long list's writer could be ended by
# SIGPIPE, and pipefail would count a locale that is there as missing.
available=$(locale -a)
missing=()
for locale in "${locales[@]}"; do
    grep -qx "${locale%.UTF-8}.utf8" <<<"$available" || missing+=("$locale")
done
if [ ${#missing[@]} -gt 0 ]; then
    need_root "generating the locales ${missing[*]} needs root"
    echo "Generating locales: ${missing[*]}"
    for locale in "${missing[@]}"; do
        "${sudo[@]}" sed -i "s/^# *\($locale UTF-8\)$/\1/" /etc/locale.gen
    done
    "${sudo[@]}" locale-gen >/dev/null
fi
