// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/orvoradio2dlg.h"
#include "playback/station_keeper.h"
#include "recording/recorder.h"
#include "support/data_folder_in.h"
#include "support/fake_check_timer.h"
#include "support/fake_hotkeys.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/fake_tray.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace orvo::test {

inline const QString kStartupStream = QStringLiteral("http://127.0.0.1:1/startup.mp3");

// A main window over fakes and the real station keeper (its checks ticked by hand), its data
// folder one of its own.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // The window's data folder, the test's own.
    document::DataFolder dataFolder() const { return dataFolderIn(m_dir.path()); }
    void TearDown() override
    {
        window.reset();
        keeper.reset();
    }

    void writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Dates the file an hour back, as a file is between two saves: its stamp is then trusted.
    void makeOld(const QString& name)
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    QByteArray readFile(const QString& name) const
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeGeneral(const QByteArray& children)
    {
        writeFile(QStringLiteral("Config.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio>\n<General>\n" +
                                                    children + "</General>\n</OrvoRadio>\n");
    }

    // Makes the keeper, as the application does (adopting what start-up played), then the window.
    app::COrvoRadio2Dlg& start(int localeId = resources::kLocaleInvariant)
    {
        window.reset();
        auto reconnect = std::make_unique<FakeCheckTimer>();
        auto status = std::make_unique<FakeCheckTimer>();
        reconnectCheck = reconnect.get();
        statusCheck = status.get();
        keeper = std::make_unique<playback::StationKeeper>(
            player, playback::KeeperParts{std::move(reconnect), std::move(status), &recorder,
                                          dataFolderIn(m_dir.path()).file(overtime::kOverTimeFileName)});
        keeper->adoptStarted({startedAddress, {}, {}});

        fakes.locale = platform::SystemLocale(localeId);
        app::MainWindowWiring parts{
            fakes.services(),
            dataFolderIn(m_dir.path()),
            player,
            *keeper,
            recorder,
            hotkeys,
            tray,
            kStartupStream,
            [this](int templateId, QWidget*) { opened.append(templateId); },
            [this](QWidget*) {
                ++openUrlRuns;
                return openUrlAnswer;
            },
            [this](QWidget*) { ++aboutModalRuns; },
        };
        window = std::make_unique<app::COrvoRadio2Dlg>(std::move(parts));
        window->start();
        return *window;
    }

    // An address chosen from outside the window (as Web Presets, MPRIS or a second start give it).
    void playAddress(const QString& address) { keeper->play({address, {}, {}}, playback::Why::OpenUrl); }
    const QString& currentAddress() const { return keeper->current().address; }

    FakeServices fakes;
    FakePlayer player;
    FakeHotkeys hotkeys;
    FakeTray tray;
    recording::Recorder recorder;
    std::unique_ptr<playback::StationKeeper> keeper;
    FakeCheckTimer* reconnectCheck = nullptr; // the keeper's
    FakeCheckTimer* statusCheck = nullptr;
    std::unique_ptr<app::COrvoRadio2Dlg> window;
    std::optional<QString> openUrlAnswer;
    int openUrlRuns = 0;
    int aboutModalRuns = 0;
    QString startedAddress; // what start-up gave the player before the window was built
    QList<int> opened;

private:
    QTemporaryDir m_dir;
};

} // namespace orvo::test
