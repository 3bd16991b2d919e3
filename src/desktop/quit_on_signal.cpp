// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/quit_on_signal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace orvo::desktop {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
// The pipe's two ends; -1 while no QuitOnSignal exists. A handler may run on any thread.
volatile std::sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;

extern "C" void onSignal(int number)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    if (g_writeEnd >= 0) {
        // Nothing else is safe in a handler. A full pipe already holds a request to end.
        [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    }
    errno = savedErrno;
}

void restoreDefaults()
{
    for (const int number : kSignals) {
        std::signal(number, SIG_DFL);
    }
}

} // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent)
{
    std::array<int, 2> ends{-1, -1};
    if (g_readEnd >= 0 || ::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals) {
        sigaction(number, &action, nullptr);
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_readEnd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &QuitOnSignal::readSignals);
}

QuitOnSignal::~QuitOnSignal()
{
    if (m_notifier == nullptr) {
        return;
    }
    restoreDefaults();
    m_notifier.reset();
    const int writeEnd = g_writeEnd;
    g_writeEnd = -1;
    ::close(writeEnd);
    ::close(g_readEnd);
    g_readEnd = -1;
}

void QuitOnSignal::readSignals()
{
    unsigned char byte = 0;
    int last = 0;
    while (::read(g_readEnd, &byte, 1) == 1) {
        last = byte;
    }
    if (last == 0) {
        return;
    }
    // A second request while the program closes its files (one that hangs) ends it at once.
    restoreDefaults();
    emit received(last);
    // Not quit(): that asks every window to close first, and a window that hides to the tray
    // when closed would refuse.
    QCoreApplication::exit(0);
}

} // namespace orvo::desktop
