#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the Debian 12 packages the build, the player and the tests need.
# Checks first, so a second run costs a dpkg query and nothing else.
#   deps.sh run    what building and running the player needs
#   deps.sh test   that, plus the headless desktop, the test station's tools and the benchmark peers
#   deps.sh portal that, plus the desktop's own shortcut stack (its test skips without it)
set -euo pipefail

kind=${1:-run}

build_pkgs=(
    build-essential cmake ninja-build pkgconf
    qt6-base-dev qt6-svg-dev qt6-translations-l10n libqt6svg6
    libxcb1-dev libxcb-keysyms1-dev
    libpugixml-dev
    libvlc-dev libvlccore-dev vlc-plugin-base
    libtag1-dev
    fonts-wqy-microhei
    xvfb jwm x11-utils
)
test_pkgs=(
    libgtest-dev libgmock-dev libbenchmark-dev clang-format-15 clang libclang-rt-14-dev
    python3 xdotool imagemagick ccache
    libxml2-utils
    vlc-bin mpv
    ffmpeg
)

# The desktop: MPRIS on the session bus, the local socket of the one running copy, HTTPS to the
# station directory (Qt's OpenSSL backend and the certificates it checks against), Qt's
# Wayland platform, so that a Wayland session runs the program natively, and the tags of
# recorded songs, and the SQLite driver of Qt's SQL module that keeps the songs heard.
run_pkgs=(libqt6dbus6 libqt6network6 libssl3 ca-certificates qt6-wayland libtag1v5 libqt6sql6-sqlite)
# Its checks: a private session bus and a real MPRIS client, the desktop file and metainfo
# validators, what builds and checks the Debian package, and a real notification server that
# keeps a history of what it was shown (dunst, read with dunstctl).
desktop_test_pkgs=(dbus-daemon dbus-bin playerctl desktop-file-utils appstream lintian dpkg-dev file man-db dunst)
# A real sound server of the tests' own (PulseAudio with null sinks, started by the tests
# themselves), its pactl and parec: the program's name and role as the desktop's mixer shows
# them, and the sound choices' outputs and equalizer.
sound_test_pkgs=(pulseaudio pulseaudio-utils)
# A headless Wayland compositor that takes screenshots, the Python modules of the stand-ins for
# the desktop portal and the tray host (Debian's python3), and gdbus to click like a tray host.
wayland_test_pkgs=(weston python3-dbus python3-gi libglib2.0-bin)
# The desktop's real global-shortcut stack: the portal, its KDE backend and kglobalaccel.
portal_test_pkgs=(xdg-desktop-portal xdg-desktop-portal-kde libkf5globalaccel-bin)

wanted=("${build_pkgs[@]}" "${run_pkgs[@]}")
if [[ $kind == test || $kind == portal ]]; then
    wanted+=("${test_pkgs[@]}" "${desktop_test_pkgs[@]}" "${wayland_test_pkgs[@]}" "${sound_test_pkgs[@]}")
fi
if [[ $kind == portal ]]; then
    wanted+=("${portal_test_pkgs[@]}")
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
