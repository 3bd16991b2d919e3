// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace orvo::document {
class DataFolder;
}

namespace orvo::desktop {

// One running copy per data folder, so that two copies never edit the same files at once.
//
// The first start holds a lock file in the folder and, at once, listens on a local socket in
// the same folder; the lock file names that socket. A later start for the same folder finds
// the socket through the folder alone, whatever its environment (another XDG_RUNTIME_DIR under
// su, cron or ssh), hands its address to it and ends. Other folders, other copies.
//
// Nothing here trusts a place other users can write to: the socket is made only in a folder of
// this user that no one else may write into, with mode 0600, and each side checks that the
// other runs as the same user. The lock alone proves nothing: a running copy always listens
// from the moment it holds the lock, so a lock that stays taken for kClaimWaitMs while nobody
// answers is held by something else (a program that opened the lock file while older
// versions left it readable by everyone); unless the process the lock file names still runs,
// the lock file is then replaced by a new one and this start runs.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)
public:
    enum class Claim {
        Ours,        // this process is the folder's copy: it holds the lock until destroyed
        Taken,       // a running copy answers: hand over and end
        Refused,     // the folder is taken but its copy cannot be reached, or the lock file is a
                     // link: problem() says which; end without running
        Unavailable, // no lock can be made there (a read-only folder): run as a copy of its own
    };

    // How long a start waits for a lock that is taken before it decides who holds it.
    static constexpr int kClaimWaitMs = 2000;

    // `dataFolder` must exist: its lock file and socket are made in it.
    explicit SingleInstance(const document::DataFolder& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Needs no application object. Waits at most about kClaimWaitMs (twice, when a stale lock
    // file is replaced).
    Claim claim();

    // Why the claim was refused or unavailable, or, for the folder's copy, why later starts
    // cannot reach it (empty when they can). One line, in English and Chinese.
    QString problem() const { return m_problem; }

    // For a start that found the folder taken: gives `address` (empty: only show the window)
    // to the running copy, waiting up to `timeoutMs` for it to take it (it may still be
    // starting). False when it did not. Needs an application object.
    bool handOver(const QString& address, int timeoutMs);

    // For the folder's copy: takes requests from later starts from now on (they wait in the
    // socket's queue until then). False when there is no socket; the program then runs on
    // without it.
    bool listen();

    // The local socket's full path.
    QString socketPath() const { return m_socketPath; }

signals:
    // A later start asked to show the window and, when `address` is not empty, to play it as
    // the current address.
    void requested(const QString& address);

private:
    enum class Found { Nobody, Running, Unreachable };
    Found findRunningCopy(int lockFd);
    bool holdLock(int fd);
    void startListening();
    void serve(QLocalSocket* socket);

    QString m_folder;
    QString m_lockPath;
    QString m_socketPath;
    QString m_problem;
    bool m_folderPrivate = false;
    bool m_socketMade = false;
    int m_lockFd = -1;
    int m_listenFd = -1;
    int m_runningFd = -1; // connected to the running copy by claim()
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace orvo::desktop
