// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overtime/new_overtime_slot.h"
#include "overtime/overtime_test_util.h"
#include "station_list/station_list_editor.h"
#include "support/fake_services.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace orvo::overtime::test {

using Stations = QList<Station>;

// A folder of its own for the OverTime file, the services of a dialog, and an empty hand-over
// slot (it lives as long as the test program).
class OverTimeDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        NewOverTimeSlot::instance().clear();
    }
    void TearDown() override { NewOverTimeSlot::instance().clear(); }

    QString path() const { return m_dir.filePath(QStringLiteral("Playlist.xml")); }

    // Through the (separately tested) file logic, which makes the file when it is missing.
    void writeStations(const Stations& stations, const QString& fileName)
    {
        ASSERT_TRUE(ReplaceOverTimeStations({}, stations, fileName));
    }
    void writeStations(const Stations& stations) { writeStations(stations, path()); }

    QTemporaryDir m_dir;
    orvo::test::FakeServices m_services;
};

} // namespace orvo::overtime::test
