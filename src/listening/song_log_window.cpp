// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_log_window.h"

#include "listening/listening_texts.h"
#include "listening/song_log.h"
#include "listening/song_table_model.h"
#include "platform/services.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orvo::listening {

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the song log dialog and ties its controls to the log and the table model. loaded() fills
// the model and added() puts later songs into it, while the search field and the check box both
// lead to refilter(). The commands on a song act on what selectedSong() finds in the table's
// current row. Counts, log failures and export results share one status label, where the latest
// text replaces the one before.
constexpr QSize kInitialSize{640, 420};

} // namespace

// m_parts is declared ahead of m_model in the class, so it is filled before its language is read
// here. `parts` itself has been moved from by then.
SongLogWindow::SongLogWindow(SongLogWindowParts parts, QWidget* parent)
    : QDialog(parent), m_parts(std::move(parts)), m_model(new SongTableModel(m_parts.language, this)),
      m_search(new QLineEdit(this)), m_starredOnly(new QCheckBox(this)), m_table(new QTableView(this)),
      m_status(new QLabel(this)), m_star(new QPushButton(this))
{
    const resources::Language language = m_parts.language;
    setWindowTitle(resources::text(language, text::kSongsHeardTitle));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(kInitialSize);

    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(resources::text(language, text::kSearch), this);
    searchLabel->setBuddy(m_search);
    m_search->setClearButtonEnabled(true);
    m_starredOnly->setText(resources::text(language, text::kStarredOnly));
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_starredOnly);

    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Rows of one height: the view then never measures the 50,000 of them.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Modes are set per column, and the header has columns only once the model is set; these calls
    // must stay after setModel().
    m_table->horizontalHeader()->setSectionResizeMode(SongTableModel::Star, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(SongTableModel::Time, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(SongTableModel::Title, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(SongTableModel::Station, QHeaderView::Interactive);
    m_table->horizontalHeader()->resizeSection(SongTableModel::Station, 160);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const resources::TextPair& label, auto action) {
        auto* b = new QPushButton(resources::text(m_parts.language, label), this);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the
        // search field would then press one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    m_star->setText(resources::text(language, text::kStar));
    m_star->setAutoDefault(false);
    connect(m_star, &QPushButton::clicked, this, &SongLogWindow::toggleStar);
    buttons->addWidget(m_star);
    button(text::kCopyTitle, &SongLogWindow::copyTitle);
    button(text::kWebSearch, &SongLogWindow::searchWeb);
    button(text::kPlayStation, &SongLogWindow::playStation);
    buttons->addStretch(1);
    button(text::kExportAll, [this] { chooseExportFile(false); });
    button(text::kExportStarred, [this] { chooseExportFile(true); });
    button(text::kClose, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    connect(m_search, &QLineEdit::textChanged, this, &SongLogWindow::refilter);
    connect(m_starredOnly, &QCheckBox::toggled, this, &SongLogWindow::refilter);
    connect(m_table, &QTableView::doubleClicked, this, &SongLogWindow::playStation);
    // The table gets this selection model from setModel(). Another setModel() later would bring a
    // new one, and this connection would not follow.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const SongRecord* song = selectedSong();
        m_star->setText(
            resources::text(m_parts.language, song != nullptr && song->starred ? text::kUnstar : text::kStar));
    });

    // The log emits these signals on its own thread. With `this` as the context, Qt queues the
    // lambdas to the window's thread, where widgets may be touched, and disconnects them when the
    // window goes.
    SongLog& log = m_parts.log;
    connect(&log, &SongLog::loaded, this, [this](const SongList& songs) {
        m_model->reset(songs);
        showCount();
        emit songsShown();
    });
    connect(&log, &SongLog::added, this, [this](const SongRecord& song) {
        m_model->prepend(song);
        showCount();
    });
    connect(&log, &SongLog::failed, this, [this](const QString& error) {
        m_status->setText(resources::text(m_parts.language, text::kLogUnavailable).arg(error));
    });
    connect(&log, &SongLog::exported, this, [this](const QString& file, const QString& error) {
        m_status->setText(error.isEmpty() ? resources::text(m_parts.language, text::kExportedTo).arg(file)
                                          : resources::text(m_parts.language, text::kExportFailed).arg(file, error));
    });
    // Asked for after the connections are made, so that the answer cannot be missed. showCount()
    // below fills the label until it comes.
    log.requestAll();
    showCount();
}

SongLogWindow::~SongLogWindow() = default;

QString SongLogWindow::statusText() const
{
    return m_status->text();
}

const SongRecord* SongLogWindow::selectedSong() const
{
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    // No current row gives an invalid index; the row is also held against the model's count before
    // songAt() is asked. The pointer leads to the record songAt() refers to, so callers should be
    // done with it before they change the model.
    if (!current.isValid() || current.row() >= m_model->rowCount()) {
        return nullptr;
    }
    return &m_model->songAt(current.row());
}

void SongLogWindow::refilter()
{
    m_model->search(m_search->text(), m_starredOnly->isChecked());
    showCount();
}

void SongLogWindow::showCount()
{
    // Each arg() fills the lowest place marker left: with 12 rows shown out of 300 songs, 12 goes
    // in first, then 300.
    m_status->setText(
        resources::text(m_parts.language, text::kSongCount).arg(m_model->rowCount()).arg(m_model->totalCount()));
}

void SongLogWindow::toggleStar()
{
    const SongRecord* song = selectedSong();
    if (song == nullptr) {
        return;
    }
    // Both values are copied out first, because the model's setStarred() may change the very
    // record `song` points to.
    const qint64 id = song->id;
    const bool starred = !song->starred;
    // The log writes on its own thread and the model changes at once, so the table does not wait
    // for the disk. A failed write is told later through failed().
    m_parts.log.setStarred(id, starred);
    m_model->setStarred(id, starred);
    // The current row may well stay the same, and then currentRowChanged does not come to set this
    // label.
    m_star->setText(resources::text(m_parts.language, starred ? text::kUnstar : text::kStar));
}

void SongLogWindow::copyTitle()
{
    if (const SongRecord* song = selectedSong()) {
        QApplication::clipboard()->setText(song->title);
    }
}

void SongLogWindow::searchWeb()
{
    // Calling an empty std::function throws, so a window built without a search address does
    // nothing here.
    if (const SongRecord* song = selectedSong(); song != nullptr && m_parts.webSearchAddress) {
        m_parts.services.shell.open(m_parts.webSearchAddress(song->title));
    }
}

void SongLogWindow::playStation()
{
    // Serves the button and a double click alike. The address identifies what to play; the name
    // goes along with it.
    if (const SongRecord* song = selectedSong(); song != nullptr && m_parts.playStation) {
        m_parts.playStation(song->address, song->station);
    }
}

void SongLogWindow::chooseExportFile(bool starredOnly)
{
    // Not a modal run: the window and the player go on while the user picks a file.
    auto* dialog = new QFileDialog(
        this,
        resources::text(m_parts.language, starredOnly ? text::kExportStarred : text::kExportAll).remove(u"..."_s));
    // open() returns at once, so the dialog has to outlive this method and delete itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(u"csv"_s);
    dialog->setNameFilter(resources::text(m_parts.language, text::kCsvFiles));
    // A full path sets both the folder the dialog starts in and the name it proposes.
    dialog->selectFile(QDir::home().filePath(starredOnly ? u"songs-starred.csv"_s : u"songs-heard.csv"_s));
    // Sent when the user accepts a file; cancelling the dialog writes nothing.
    connect(dialog, &QFileDialog::fileSelected, this,
            [this, starredOnly](const QString& file) { exportTo(file, starredOnly); });
    dialog->open();
}

void SongLogWindow::exportTo(const QString& file, bool starredOnly)
{
    // Returns before the file is written; exported() brings the outcome to the status label. The
    // songs come from the log, not from the table, so the search text does not narrow the export.
    m_parts.log.exportCsv(file, starredOnly);
}

} // namespace orvo::listening
