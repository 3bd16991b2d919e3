#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks a built package: its name, what it installs (all of it under /usr), the dependencies
# dpkg-shlibdeps found, the desktop files it carries, and that lintian finds no error.
#   check_deb.sh PACKAGE.deb VERSION
set -uo pipefail
deb=$1
version=$2
app_id=io.github.orvoradio.OrvoRadio2
problems=0
fail() {
    echo "package check: $*" >&2
    problems=$((problems + 1))
}

[[ $(basename "$deb") == "orvoradio2_${version}_amd64.deb" ]] || fail "unexpected file name $(basename "$deb")"
[[ $(dpkg-deb -f "$deb" Package) == orvoradio2 ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "version"
[[ $(dpkg-deb -f "$deb" Architecture) == amd64 ]] || fail "architecture"

# Files (not folders), as "usr/...".
mapfile -t files < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
expected=(
    usr/bin/orvoradio2
    "usr/share/applications/$app_id.desktop"
    usr/share/doc/orvoradio2/changelog.gz
    usr/share/doc/orvoradio2/copyright
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    usr/share/man/man1/orvoradio2.1.gz
    "usr/share/metainfo/$app_id.metainfo.xml"
    usr/share/orvoradio2/defaults/Config.xml
    usr/share/orvoradio2/defaults/Favorites.xml
    usr/share/orvoradio2/defaults/Playlist.xml
    usr/share/orvoradio2/help/en.html
    usr/share/orvoradio2/help/zh.html
)
mapfile -t wanted < <(printf '%s\n' "${expected[@]}" | sort)
if [[ "${files[*]}" != "${wanted[*]}" ]]; then
    fail "file list differs from the expected one:"
    diff <(printf '%s\n' "${wanted[@]}") <(printf '%s\n' "${files[@]}") >&2
fi

# dpkg-shlibdeps found the libraries the program links; the plugins are named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libc6 libqt6core6 libqt6widgets6 libqt6dbus6 libqt6network6 libvlc5 libpugixml1v5 libtag1v5 \
    vlc-plugin-base libqt6svg6 libqt6sql6 libqt6sql6-sqlite; do
    [[ $depends == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done

# The desktop files as installed, and the manual page as man reads it.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man1/orvoradio2.1.gz" 2>&1 >/dev/null)
[[ -z $man_warnings ]] || fail "man page warnings: $man_warnings"
file "$unpacked/usr/bin/orvoradio2" | grep -q 'stripped' && ! file "$unpacked/usr/bin/orvoradio2" | grep -q 'not stripped' ||
    fail "the program is not stripped"

# lintian: errors fail the check; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

if ((problems)); then
    echo "package check: $problems problem(s) in $deb" >&2
    exit 1
fi
echo "package check: $deb is fine"
