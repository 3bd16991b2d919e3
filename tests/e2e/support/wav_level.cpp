// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/support/wav_level.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <cmath>

namespace orvo::e2e {
namespace {

constexpr int kPcm = 1;
constexpr int kFloat = 3;
// mpv's file output writes this header, its sample format in the first two bytes of the
// subformat that follows the common fields.
constexpr int kExtensible = 0xFFFE;
constexpr int kSubformatOffset = 24;

} // namespace

double wavLevel(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray data = file.readAll();
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE") {
        return -1;
    }
    int bits = 0;
    int format = 0;
    qsizetype pos = 12;
    while (pos + 8 <= data.size()) {
        const QByteArray id = data.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(data.constData() + pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt ") {
            format = qFromLittleEndian<quint16>(data.constData() + body);
            bits = qFromLittleEndian<quint16>(data.constData() + body + 14);
            if (format == kExtensible && size >= kSubformatOffset + 2) {
                format = qFromLittleEndian<quint16>(data.constData() + body + kSubformatOffset);
            }
        } else if (id == "data") {
            // The writer fills in the size only when it closes the file: read to the end.
            double sum = 0;
            qsizetype count = 0;
            if (format == kPcm && bits == 16) {
                for (qsizetype i = body; i + 2 <= data.size(); i += 2, ++count) {
                    const double v = qFromLittleEndian<qint16>(data.constData() + i) / 32768.0;
                    sum += v * v;
                }
            } else if (format == kFloat && bits == 32) {
                for (qsizetype i = body; i + 4 <= data.size(); i += 4, ++count) {
                    const double v = qFromLittleEndian<float>(data.constData() + i);
                    sum += v * v;
                }
            } else {
                return -1;
            }
            return count == 0 ? 0 : std::sqrt(sum / static_cast<double>(count));
        }
        pos = body + size + (size & 1);
    }
    return -1;
}

} // namespace orvo::e2e
