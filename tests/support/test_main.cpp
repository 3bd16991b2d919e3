// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of every test program. It is compiled into each program (orvo_test_main carries it
// as a source of its users), so it sees whether the program has windows: orvo_add_test defines
// ORVO_TEST_GUI for those, and they get a QApplication on the offscreen platform; the others a
// QCoreApplication.
#include "support/test_main.h"

#ifdef ORVO_TEST_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif

int main(int argc, char** argv)
{
#ifdef ORVO_TEST_GUI
    orvo::test::preferOffscreenPlatform();
    return orvo::test::runTests(argc, argv, [](int& count, char** values) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QApplication>(count, values);
    });
#else
    return orvo::test::runTests(
        argc, argv, [](int& count, char** values) { return std::make_unique<QCoreApplication>(count, values); });
#endif
}
