// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class QCoreApplication;

namespace orvo::test {

// Makes the application object a test program needs (a QApplication for one with windows).
using MakeApplication = std::unique_ptr<QCoreApplication> (*)(int& argc, char** argv);

// The body of every test program's main(): prepares the process, makes the application and
// runs the tests. Only a program that must prepare something first (an X server of its own)
// writes a main() around it; the others link orvo_test_main.
int runTests(int argc, char** argv, MakeApplication makeApplication);

// For programs with windows, before the application is made: gtest_discover_tests runs test
// programs with no display, so the offscreen platform is the default. A platform named in the
// environment wins.
void preferOffscreenPlatform();

} // namespace orvo::test
