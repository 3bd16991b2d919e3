// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvo::player {

// The engine's stream filter that hands a live Ogg stream to its Ogg reader page by page, as
// soon as each page is whole (see ogg_page_gate.h): the name to give a media's
// ":stream-filter=" option. The filter is built into the program and registered with libVLC
// as one of its own modules when libVLC loads its plugins; it lets every stream that is not a
// live Ogg stream (a file, which the reader seeks in, or anything that does not begin with a
// page) go by untouched.
const char* oggPagesFilterName();

} // namespace orvo::player
