// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overtime/overtime_file.h"
#include "support/printers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace orvo::overtime {
// Helpers shared by the overtime tests: a printer that lets a failed comparison of stations show
// name and address, the path of a fixture file, and whole-file reading and writing that report
// their own failures to the running test.
inline void PrintTo(const OverTimeStation& station, std::ostream* os)
{
    *os << "{\"" << station.name.toStdString() << "\", \"" << station.address.toStdString() << "\"}";
}
} // namespace orvo::overtime

namespace orvo::overtime::test {

inline QString fixture(const char* name)
{
    return QDir(QStringLiteral(ORVO_OVERTIME_TEST_DATA)).filePath(QString::fromUtf8(name));
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// Returns void because the ASSERT macros leave a function with a plain return; a failure ends this
// helper but not the calling test.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace orvo::overtime::test
