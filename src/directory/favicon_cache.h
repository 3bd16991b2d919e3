// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::directory {

class DirectoryClient;

// A picture is at most this large; a larger one is not shown.
inline constexpr qint64 kMaxFaviconBytes = 256 * 1024;
// Fetches at once; the rest wait their turn, the latest asked first (the rows now in view).
inline constexpr int kFaviconFetches = 4;

// The stations' favicons, fetched when asked for and kept on disk (a folder of the user's
// alone: 0700, each file 0600), so that a later search shows them at once. Each address is
// fetched once per session, whatever the answer.
class FaviconCache final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FaviconCache)
public:
    FaviconCache(DirectoryClient& client, QString folder, QObject* parent = nullptr);
    ~FaviconCache() override;

    // The picture's bytes when they are on disk; otherwise nullopt, and the picture is fetched
    // (`fetched` tells when it has come).
    std::optional<QByteArray> picture(const QString& address);
    // The file that holds (or would hold) the picture of `address`.
    QString fileOf(const QString& address) const;

signals:
    void fetched(const QString& address, const QByteArray& bytes);

private:
    void fetchNext();
    void store(const QString& address, const QByteArray& bytes);

    DirectoryClient& m_client;
    QString m_folder;
    QStringList m_queue;
    QSet<QString> m_asked;
    QHash<QString, QByteArray> m_memory;
    int m_running = 0;
};

} // namespace orvo::directory
