#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian package in build/package: a release build for /usr, then cpack.
# Prints the package's path last. Install it with: apt install ./build/package/orvoradio2_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh run

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build build/package
rm -f build/package/orvoradio2_*.deb
(cd build/package && cpack -G DEB >/dev/null)
ls "$PWD"/build/package/orvoradio2_*.deb
