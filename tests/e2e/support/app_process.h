// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace orvo::e2e {

// The real program as a child process: started with its own data folder and environment, its
// output kept in a file for the test's failure messages. Ends it (and only it) when destroyed.
class AppProcess final {
public:
    // `program`: the executable; `logPath`: where its standard output and error go.
    AppProcess(QString program, QString logPath);
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // `workingFolder`: the folder the program is started in, as a shell's current folder.
    bool start(const QProcessEnvironment& environment, const QStringList& arguments, const QString& workingFolder);
    qint64 pid() const { return m_pid; }
    bool isRunning() const;
    // Waits until the program ended by itself; false when it still runs after `timeoutMs`.
    bool waitForExit(int timeoutMs);
    // After the program ended: true when it returned from main with code 0 (no crash, no
    // signal, no error code).
    bool exitedCleanly() const;
    // Asks the program to end (SIGTERM), then kills it if it does not.
    void stop();
    // What the program wrote so far.
    QString output() const;
    QString errorString() const { return m_error; }

private:
    QString m_program;
    QString m_logPath;
    std::unique_ptr<QProcess> m_process;
    qint64 m_pid = 0;
    QString m_error;
};

} // namespace orvo::e2e
