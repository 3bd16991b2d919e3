// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace orvo::playlists {

// The code page of files that name no encoding and are not UTF-8, by the system language, as
// old Windows programs wrote them: Simplified Chinese GB18030 (which reads GBK and GB2312),
// Traditional Chinese Big5, every other language windows-1252.
QByteArray legacyEncodingFor(int languageId);

struct DecodedList {
    QString text;
    // The name of the encoding the text was read in ("UTF-8", "GB18030", ...).
    QByteArray encoding;
};

// The text of a list's bytes. A byte-order mark decides first, then `declared` (what the file
// or the server names: an XML declaration, #EXTENC, a charset of the reply) when it is an
// encoding we know; else UTF-8 when the bytes are valid UTF-8; else `legacy`.
DecodedList decodeListText(QByteArrayView bytes, const QByteArray& declared, const QByteArray& legacy);

// The encoding an XML declaration at the start of `bytes` names (empty when none), read in the
// ASCII that every encoding we take starts with.
QByteArray xmlDeclaredEncoding(QByteArrayView bytes);

} // namespace orvo::playlists
