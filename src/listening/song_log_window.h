// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/language.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orvo::platform {
struct Services;
}

namespace orvo::listening {

class SongLog;
class SongTableModel;
struct SongRecord;

// What the song log window needs from outside.
struct SongLogWindowParts {
    SongLog& log;
    platform::Services& services;
    resources::Language language = resources::Language::English;
    // The web search's address for a title (from the settings, read when asked).
    std::function<QString(const QString& title)> webSearchAddress;
    // Plays a station again, as a station chosen from History does.
    std::function<void(const QString& address, const QString& name)> playStation;
};

// The songs heard, newest first: searched as the user types, starred, copied, searched on the
// web, played again, exported as CSV. One window; opening it again brings it to the front.
class SongLogWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SongLogWindow)
public:
    explicit SongLogWindow(SongLogWindowParts parts, QWidget* parent = nullptr);
    ~SongLogWindow() override;

    SongTableModel& model() { return *m_model; }
    QLineEdit& searchField() { return *m_search; }
    QTableView& table() { return *m_table; }
    QString statusText() const;

    // The commands of the window's buttons, on the selected song; public for tests.
    void toggleStar();
    void copyTitle();
    void searchWeb();
    void playStation();
    // Writes the log (or its starred songs) to `file` as CSV; the status line tells the end.
    void exportTo(const QString& file, bool starredOnly);

signals:
    // The log's songs are in the table (after opening).
    void songsShown();

private:
    void chooseExportFile(bool starredOnly);
    void refilter();
    void showCount();
    const SongRecord* selectedSong() const;

    SongLogWindowParts m_parts;
    SongTableModel* m_model;
    QLineEdit* m_search;
    QCheckBox* m_starredOnly;
    QTableView* m_table;
    QLabel* m_status;
    QPushButton* m_star;
};

} // namespace orvo::listening
