// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/support/app_process.h"

#include <QFile>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace orvo::e2e {
namespace {

// Runs one program at a time as a child process and collects its output in a log file. Starting
// again ends the earlier run first, and a null m_process means there is no run to ask about.
// Blocking QProcess waits follow the state, so no event loop is needed. The log outlives the run:
// each start appends to it, and it is read back whole.
constexpr int kStartTimeoutMs = 15000;
constexpr int kStopTimeoutMs = 10000;

} // namespace

AppProcess::AppProcess(QString program, QString logPath) : m_program(std::move(program)), m_logPath(std::move(logPath))
{
}

AppProcess::~AppProcess()
{
    stop();
}

bool AppProcess::start(const QProcessEnvironment& environment, const QStringList& arguments,
                       const QString& workingFolder)
{
    stop();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(environment);
    m_process->setWorkingDirectory(workingFolder);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_logPath, QIODevice::Append);
    m_process->start(m_program, arguments);
    if (!m_process->waitForStarted(kStartTimeoutMs)) {
        m_error = u"%1 did not start: %2"_s.arg(m_program, m_process->errorString());
        // Without a process object the other methods treat a failed start as no run at all.
        m_process.reset();
        return false;
    }
    m_pid = m_process->processId();
    return true;
}

bool AppProcess::isRunning() const
{
    if (m_process == nullptr) {
        return false;
    }
    // Lets QProcess notice an exit without an event loop.
    m_process->waitForFinished(0);
    return m_process->state() == QProcess::Running;
}

bool AppProcess::waitForExit(int timeoutMs)
{
    if (m_process == nullptr) {
        return true;
    }
    // waitForFinished() returns false for a process that has already ended, so the state is
    // checked first.
    return m_process->state() == QProcess::NotRunning || m_process->waitForFinished(timeoutMs);
}

// Ask before stop(), which drops the process and its exit code with it.
bool AppProcess::exitedCleanly() const
{
    return m_process != nullptr && m_process->state() == QProcess::NotRunning &&
           m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
}

void AppProcess::stop()
{
    if (m_process == nullptr) {
        return;
    }
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // A program that does not end on the polite request is killed, so this can block for two
        // timeouts, 20 s in all.
        if (!m_process->waitForFinished(kStopTimeoutMs)) {
            m_process->kill();
            m_process->waitForFinished(kStopTimeoutMs);
        }
    }
    m_process.reset();
}

QString AppProcess::output() const
{
    QFile file(m_logPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace orvo::e2e
