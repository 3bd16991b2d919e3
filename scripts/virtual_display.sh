#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced: starts a virtual X server (Xvfb) with a window manager that has a tray (jwm) when
# there is no display, and exports DISPLAY. Stops both when the sourcing shell exits.
start_virtual_display() {
    local fd_file
    fd_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    ORVO_XVFB_PID=$!
    for _ in $(seq 1 100); do
        [[ -s $fd_file ]] && break
        sleep 0.1
    done
    if [[ ! -s $fd_file ]]; then
        echo "Could not start Xvfb." >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$fd_file")"
    rm -f "$fd_file"
    jwm >/dev/null 2>&1 &
    ORVO_WM_PID=$!
    trap 'kill "$ORVO_WM_PID" "$ORVO_XVFB_PID" 2>/dev/null || true' EXIT
}
