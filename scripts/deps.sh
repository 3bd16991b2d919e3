#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the Debian 12 packages the build, the player and the tests need.
# Checks first, so a second run costs a dpkg query and nothing else.
#   deps.sh run    what building and running the player needs
#   deps.sh test   that, plus the headless desktop, the test station's tools and the benchmark peers
set -euo pipefail

kind=${1:-run}

build_pkgs=(
    build-essential cmake ninja-build pkgconf
    qt6-base-dev qt6-svg-dev qt6-translations-l10n libqt6svg6
    libxcb1-dev libxcb-keysyms1-dev
    libpugixml-dev
    libvlc-dev vlc-plugin-base
    fonts-wqy-microhei
    xvfb jwm x11-utils
)
test_pkgs=(
    libgtest-dev libgmock-dev libbenchmark-dev clang-format-15 clang libclang-rt-14-dev
    python3 xdotool imagemagick
    vlc-bin mpv ffmpeg
)

# The desktop: MPRIS on the session bus, the local socket of the one running copy.
run_pkgs=(libqt6dbus6 libqt6network6)
# Its checks: a private session bus and a real MPRIS client, the desktop file and metainfo
# validators, and what builds and checks the Debian package.
desktop_test_pkgs=(dbus-daemon dbus-bin playerctl desktop-file-utils appstream lintian dpkg-dev file man-db)

wanted=("${build_pkgs[@]}" "${run_pkgs[@]}")
if [[ $kind == test ]]; then
    wanted+=("${test_pkgs[@]}" "${desktop_test_pkgs[@]}")
fi

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
    sudo=sudo
else
    sudo=
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
