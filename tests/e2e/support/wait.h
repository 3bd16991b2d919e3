// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace orvo::e2e {

// Polls `condition` until it holds; false when it still does not after `timeoutMs`. The
// deadline only bounds a hung test: nothing measures time with it.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

// True when `condition` holds throughout `ms`: a window staying hidden, a stream staying open.
bool holds(const std::function<bool()>& condition, int ms);

} // namespace orvo::e2e
