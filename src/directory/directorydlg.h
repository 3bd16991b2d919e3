// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "directory/directory_client.h"
#include "directory/directory_station.h"
#include "document/document_file.h"
#include "platform/dialog_ex.h"

#include <QHash>
#include <QIcon>
#include <QRect>
#include <QTimer>

#include <functional>

class QComboBox;
class QTableView;

namespace orvo::directory {

class FaviconCache;
class StationTableModel;

// Where the dialog keeps its size between runs (in the data folder).
inline const QString kDirectorySizeFileName = QStringLiteral("WebPresets.ini");
// Typing searches once it has paused this long.
inline constexpr int kSearchPauseMs = 400;

// What the dialog is given: the directory, the favicons, and the main window's way of playing
// a station (its address becomes the current address, as choosing a favorite makes it; its name,
// identity and icon say what plays).
struct DirectoryWiring {
    DirectoryClient& client;
    FaviconCache& favicons;
    std::function<void(const DirectoryStation& station)> play;
    document::DocumentFile favoritesFile;
    document::DocumentFile overTimeFile;
    QString sizeFile;
};

// Web Presets: searches the community station directory and plays a station, or adds it to the
// favorites or the OverTime list. Modeless, and never in the way of the main window: every
// request runs in the background and the status line says what happens.
class DirectoryDlg final : public platform::CDialogEx {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DirectoryDlg)
public:
    DirectoryDlg(platform::Services& services, DirectoryWiring wiring, QWidget* parent = nullptr);
    ~DirectoryDlg() override;

    StationTableModel& model() { return *m_model; }
    QTableView* table() const;
    QString statusText() const;
    // The search the controls say now.
    SearchQuery query() const;
    // Runs the search now (typing waits for a pause first).
    void startSearch();
    bool searching() const { return !m_search.isNull(); }

protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnEditChange(int id) override;
    void OnCancel() override;
    // The results' table keeps a plain background under the theme: the picture showed through
    // its rows, under the text, and tiled with seams across a large table.
    std::optional<platform::ColourAnswer> OnCtlColor(platform::CtlColor kind) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFilter(int controlId, Facet facet);
    void searchPage(int offset);
    void showPage(const StationPage& page, int offset);
    void play();
    void addToFavorites();
    void addToOverTime();
    // Whether `station` goes into a list that holds `stations`: at once when its address is not
    // there yet, else when the user says so.
    bool addAgain(const station::Station& station, const QList<station::Station>& stations, bool overTime);
    // A header click: the directory is asked for that order.
    void sortBy(int column, Qt::SortOrder order);
    const DirectoryStation* selected();
    void setStatus(const QString& text);
    QString errorText(const DirectoryError& error) const;
    QIcon iconOf(const QString& favicon);
    void pictureArrived(const QString& favicon, const QByteArray& bytes);
    QIcon decodeIcon(const QByteArray& bytes) const;
    void saveSize();
    // The controls at their places for the dialog's size: the table takes what the template's size leaves.
    void placeControls();
    QComboBox* combo(int id) const;

    DirectoryWiring m_wiring;
    StationTableModel* m_model = nullptr;
    QTimer m_pause;
    RequestHandle m_search;
    SearchQuery m_shown;
    SearchOrder m_order = SearchOrder::Votes;
    bool m_descending = true;
    int m_nextOffset = 0;
    QHash<QString, QIcon> m_icons;
    QHash<int, QRect> m_placed; // each control's place at the template's size
    QSize m_templateSize;
};

} // namespace orvo::directory
