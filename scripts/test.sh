#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs what is missing, builds with warnings as errors and runs every test (unit, ui,
# e2e), then builds again with ASan+UBSan and runs the unit and ui tests, checks the
# formatting, and starts the program offscreen once. Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
failures=()

step() {
    local name=$1
    shift
    echo "==> $name"
    if ! "$@"; then
        echo "FAILED: $name"
        failures+=("$name")
    fi
}

bash scripts/deps.sh test || exit 1

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/orvo-runtime.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"

# A compiler cache, where the machine has one, makes the second build of a session cheap.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=true
fi

build_and_test() {
    local dir=$1 labels=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DORVO_WERROR=ON "${launcher[@]}" "$@" >/dev/null &&
        cmake --build "$dir" -j "$jobs" &&
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L "$labels"
}

step "build and test (unit, ui, e2e)" build_and_test build/test 'unit|ui|e2e' -DCMAKE_BUILD_TYPE=Debug
sanitized_build_and_test() {
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
        ALSA_CONFIG_PATH="$root/tests/support/alsa-null.conf" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        build_and_test build/asan 'unit|ui' -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON -DORVO_BUILD_BENCHMARKS=OFF
}
step "ASan+UBSan build, unit and ui tests" sanitized_build_and_test

# The XML layer under libFuzzer (clang, ASan+UBSan) for about a minute, starting from the seed
# corpus in the tree; the README says how to run it longer.
fuzz_xml_layer() {
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DORVO_FUZZ=ON -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null &&
        cmake --build build/fuzz -j "$jobs" --target markup_fuzzer || return 1
    local corpus rc
    corpus=$(mktemp -d)
    cp tests/fuzz/corpus/* "$corpus"/
    build/fuzz/tests/fuzz/markup_fuzzer -max_total_time=60 -max_len=8192 -timeout=30 \
        -artifact_prefix=build/fuzz/ "$corpus" >build/fuzz/fuzz.log 2>&1
    rc=$?
    rm -rf "$corpus"
    if ((rc == 0)); then
        grep -E '^#[0-9]+[[:space:]]+DONE' build/fuzz/fuzz.log
    else
        tail -n 60 build/fuzz/fuzz.log
    fi
    return "$rc"
}
step "fuzz the XML layer for a minute" fuzz_xml_layer

check_format() {
    local files
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
    clang-format-15 --dry-run --Werror "${files[@]}"
}
step "clang-format" check_format

smoke() {
    # The program starts offscreen with its data in a fresh folder and keeps running.
    local data
    data=$(mktemp -d)
    QT_QPA_PLATFORM=offscreen timeout 5 build/test/src/app/orvoradio2 --data-dir "$data" --audio-output=null
    local rc=$?
    rm -rf "$data"
    [[ $rc -eq 124 ]] # still running when the timeout ended it
}
step "smoke start offscreen" smoke

# The Debian package: a release build for /usr, its file list, dependencies and lintian.
package_check() {
    local deb version
    version=$(sed -n 's/^project(OrvoRadio2 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    deb=$(bash scripts/package.sh | tail -n1) && bash tests/package/check_deb.sh "$deb" "$version"
}
step "Debian package" package_check

if ((${#failures[@]})); then
    echo "Failed steps: ${failures[*]}"
    exit 1
fi
echo "All test steps passed."
