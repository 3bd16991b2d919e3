// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts from stations and directories reach file names, the window title, the tray tip, MPRIS
// and tags. Direction overrides and other invisible format characters there can reorder what
// the user reads ("Song\u202E3pm.exe.mp3" shows as "Song3pm.mp3.exe"-like text) or hide
// characters, so they are taken out wherever such a text is shown or named.
namespace orvo::document {

// U+202A–U+202E (embeddings and overrides), U+2066–U+2069 (isolates), U+200E/F (LRM, RLM),
// U+061C (ALM), and the invisible U+200B (zero-width space), U+2060 (word joiner) and U+FEFF.
// The zero-width joiner and non-joiner stay: emoji and several scripts need them, and they
// reorder nothing.
constexpr bool isInvisibleFormatMark(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C ||
           c == 0x200B || c == 0x2060 || c == 0xFEFF;
}

} // namespace orvo::document
