// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace orvo::desktop {

// One running copy per data folder, so that two copies never edit the same files at once.
// The first start holds a lock file in the folder and listens on a local socket named after
// the folder (in the user's runtime folder, reachable by the user alone); a later start for the
// same folder hands its address to it and ends. Other folders, other copies.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)
public:
    enum class Claim {
        Ours,        // this process is the folder's copy: it holds the lock until destroyed
        Taken,       // another running copy holds it: hand over and end
        Unavailable, // no lock can be made there (a read-only folder): run as a copy of its own
    };

    // `dataFolder` must exist.
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Needs no application object.
    Claim claim();

    // For a start that found the folder taken: gives `address` (empty: only show the window)
    // to the running copy, waiting up to `timeoutMs` for it to take it (it may still be
    // starting). False when it did not. Needs an application object.
    bool handOver(const QString& address, int timeoutMs);

    // For the folder's copy: takes requests from later starts from now on. False when the
    // socket cannot be made; the program then runs on without it.
    bool listen();

    // The local socket's full path.
    QString socketPath() const { return m_socketPath; }

signals:
    // A later start asked to show the window and, when `address` is not empty, to play it as
    // the current address.
    void requested(const QString& address);

private:
    void serve(QLocalSocket* socket);

    QString m_folder;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace orvo::desktop
