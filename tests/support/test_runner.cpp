// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_main.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace orvo::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// libVLC's ffmpeg plugins pull in pixman, whose one-time set-up stays allocated for the life
// of the library. libVLC unloads its plugins when released, pixman goes with them, and
// LeakSanitizer then reports that set-up as a leak from an "<unknown module>" that no
// suppression can name. Pinned here, the library stays and its memory stays reachable.
void pinLibrariesOfEnginePlugins()
{
    for (const char* library : {"libpixman-1.so.0"}) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
}
#else
void pinLibrariesOfEnginePlugins() {}
#endif

} // namespace

void preferOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

int runTests(int argc, char** argv, MakeApplication makeApplication)
{
    pinLibrariesOfEnginePlugins();
    ::testing::InitGoogleTest(&argc, argv);
    // Qt warns without a runtime folder of the user's own; a private one per run is enough.
    std::optional<QTemporaryDir> runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDir.emplace();
        if (runtimeDir->isValid()) {
            QFile::setPermissions(runtimeDir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
        }
    }
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace orvo::test
