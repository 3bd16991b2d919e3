#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs what is missing, builds, installs into build/install and starts the player.
# Arguments go to the player (e.g. a stream address, or --audio-output=null).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/deps.sh run

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX="$root/build/install" >/dev/null
cmake --build build/release
cmake --install build/release >/dev/null

if [[ -z ${DISPLAY:-} ]]; then
    # shellcheck source=scripts/virtual_display.sh
    source scripts/virtual_display.sh
    start_virtual_display
    echo "No display found: started a virtual X server (Xvfb) on $DISPLAY with the jwm window manager."
    echo "Look at it with: DISPLAY=$DISPLAY import -window root shot.png"
fi

echo "Starting OrvoRadio 2 (data folder: ~/.local/share/OrvoRadio2)"
"$root/build/install/bin/orvoradio2" "$@"
