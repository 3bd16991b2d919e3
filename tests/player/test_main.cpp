// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for widget and engine tests: they need a QApplication, and no display.
#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

// libVLC's ffmpeg plugins pull in pixman, whose one-time set-up stays allocated for the life
// of the library. libVLC unloads its plugins when released, pixman goes with them, and
// LeakSanitizer then reports that set-up as a leak from an "<unknown module>" that no
// suppression can name. Pinned here, the library stays and its memory stays reachable.
static void pinLibrariesOfEnginePlugins()
{
    for (const char* library : {"libpixman-1.so.0"}) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
}
#else
static void pinLibrariesOfEnginePlugins() {}
#endif

int main(int argc, char** argv)
{
    pinLibrariesOfEnginePlugins();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::temp().filePath(QStringLiteral("orvo-test-runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
