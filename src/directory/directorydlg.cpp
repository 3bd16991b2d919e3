// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/directorydlg.h"

#include "directory/directory_parse.h"
#include "directory/favicon_cache.h"
#include "directory/station_table_model.h"
#include "document/save_result.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "platform/dialog_texts.h"
#include "platform/message_boxes.h"
#include "resources/resource_ids.h"
#include "resources/text_pair.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QSettings>
#include <QTableView>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

using platform::ControlText;

// The template holds the English texts; a Chinese system sets these.
constexpr resources::TextPair kCaption{nullptr, "网络电台"};
// OnInitDialog applies these only when the language is Chinese, so the English halves can stay
// null. A control without an entry here keeps its template text.
constexpr std::array kTexts{
    ControlText{resources::IDC_DIR_LABEL_SEARCH, {nullptr, "搜索"}},
    ControlText{resources::IDC_DIR_LABEL_COUNTRY, {nullptr, "国家"}},
    ControlText{resources::IDC_DIR_LABEL_LANGUAGE, {nullptr, "语言"}},
    ControlText{resources::IDC_DIR_LABEL_TAG, {nullptr, "风格"}},
    ControlText{resources::IDC_DIR_LABEL_CODEC, {nullptr, "编码"}},
    ControlText{resources::IDC_DIR_LABEL_BITRATE, {nullptr, "最低码率"}},
    ControlText{resources::IDC_DIR_PLAY, {nullptr, "播放"}},
    ControlText{resources::IDC_DIR_ADD_FAVORITE, {nullptr, "添加到收藏夹"}},
    ControlText{resources::IDC_DIR_ADD_OVERTIME, {nullptr, "添加到超时列表"}},
    ControlText{resources::IDC_DIR_MORE, {nullptr, "更多"}},
    ControlText{resources::IDCANCEL, {nullptr, "关闭"}},
};

// The dialog's own texts.
using resources::TextPair;
// The first entry of each filter box. It carries an empty string as its data, which query() passes
// on as "no filter".
constexpr TextPair kAny{"Any", "全部"};
// The model gets these as a plain list without column numbers, so their order alone decides which
// column each text heads.
constexpr std::array kHeadings{TextPair{"Name", "名称"},   TextPair{"Country", "国家"}, TextPair{"Tags", "标签"},
                               TextPair{"Format", "格式"}, TextPair{"Votes", "投票"},   TextPair{"Clicks", "点击"}};
constexpr TextPair kSearching{"Searching the station directory…", "正在搜索电台目录…"};
constexpr TextPair kLoadingMore{"Asking the station directory for more stations…", "正在向电台目录索取更多电台…"};
// Used for every count but 1, which has its own sentence below because the English noun changes.
constexpr TextPair kFound{"%1 stations.", "共 %1 个电台。"};
constexpr TextPair kFoundOne{"1 station.", "共 1 个电台。"};
// %1 is the number of rows shown, %2 the page size: after a first full page both are 100.
constexpr TextPair kFoundMore{"%1 stations; More shows the next %2.", "已显示 %1 个电台;“更多”显示后 %2 个。"};
constexpr TextPair kNoneFound{"No station matches.", "没有符合条件的电台。"};
constexpr TextPair kNoServer{"The station directory cannot be reached: no directory server was found (is this computer "
                             "online?).",
                             "无法连接电台目录:找不到目录服务器(这台电脑联网了吗?)。"};
constexpr TextPair kUnreachable{"The station directory cannot be reached: %1", "无法连接电台目录:%1"};
// %1 is the client's body limit in whole megabytes, filled in by errorText(), so the text follows
// the option rather than a fixed number.
constexpr TextPair kTooLarge{
    "The station directory's answer was larger than %1 MB and was not read; narrow the search.",
    "电台目录的回答超过 %1 MB,未读取;请缩小搜索范围。"};
constexpr TextPair kMalformed{"The station directory's answer could not be read (%1).", "无法读取电台目录的回答(%1)。"};
constexpr TextPair kChooseFirst{"Choose a station in the list first.", "请先在列表中选择一个电台。"};
constexpr TextPair kPlaying{"Playing “%1”.", "正在播放“%1”。"};
constexpr TextPair kAddedFavorite{"“%1” was added to the favorites.", "“%1”已添加到收藏夹。"};
constexpr TextPair kAddedOverTime{"“%1” was added to the OverTime list.", "“%1”已添加到超时列表。"};
// %1 is the station's name and %2 the reason. Both must be filled by one arg() call, see
// addToFavorites().
constexpr TextPair kNotSaved{"“%1” was not added: %2", "“%1”未能添加:%2"};
constexpr TextPair kAlreadyFavorite{"“%1” is among the favorites already. Add it once more?",
                                    "“%1”已在收藏夹中。还要再添加一次吗?"};
constexpr TextPair kAlreadyOverTime{"“%1” is in the OverTime list already. Add it once more?",
                                    "“%1”已在超时列表中。还要再添加一次吗?"};

// The directory's order for each column of the table.
constexpr std::array kColumnOrders{
    std::pair{StationTableModel::Name, SearchOrder::Name},
    std::pair{StationTableModel::Country, SearchOrder::Country},
    std::pair{StationTableModel::Tags, SearchOrder::Tags},
    std::pair{StationTableModel::Format, SearchOrder::Bitrate},
    std::pair{StationTableModel::Votes, SearchOrder::Votes},
    std::pair{StationTableModel::Clicks, SearchOrder::Clicks},
};
// Shown instead of kFoundMore once the table holds kMaxResults rows and the last page was full;
// More is disabled then.
constexpr TextPair kNarrowTheSearch{"%1 stations, the most a search keeps. Narrow the search to see more.",
                                    "共 %1 个电台，已达一次搜索的上限。请缩小搜索范围以查看更多。"};

// In kbit/s. The 0 gets no entry of its own, since "Any" already stands for it.
constexpr std::array kBitrates{0, 32, 64, 96, 128, 192, 256, 320};

// Pictures larger than this are no favicons; they are not decoded.
constexpr int kMaxFaviconSide = 1024;
// In device-independent pixels; decodeIcon() multiplies it by the screen's scale.
constexpr int kFaviconSide = 16;

// Controls that follow the dialog's right edge, its bottom edge, or grow with it.
constexpr std::array kGrowWide{resources::IDC_DIR_SEARCH, resources::IDC_DIR_RESULTS, resources::IDC_DIR_STATUS};
// The results table is in kGrowWide as well, so it takes up the added space in both directions.
constexpr std::array kGrowTall{resources::IDC_DIR_RESULTS};
// These keep their distance to the bottom edge: they move down by the added height and do not
// grow.
constexpr std::array kFollowBottom{resources::IDC_DIR_STATUS,       resources::IDC_DIR_PLAY,
                                   resources::IDC_DIR_ADD_FAVORITE, resources::IDC_DIR_ADD_OVERTIME,
                                   resources::IDC_DIR_MORE,         resources::IDCANCEL};
// The Close button is in kFollowBottom too and so stays in the bottom right corner; the other
// buttons keep their distance to the left edge.
constexpr std::array kFollowRight{resources::IDCANCEL};
// OnInitDialog gives each of these boxes its "Any" entry and connects it to a new search.
constexpr std::array kFilters{resources::IDC_DIR_COUNTRY, resources::IDC_DIR_LANGUAGE, resources::IDC_DIR_TAG,
                              resources::IDC_DIR_CODEC, resources::IDC_DIR_BITRATE};

// Read in OnInitDialog and written in saveSize(). With another key, sizes stored earlier would no
// longer be found.
const QString kSizeKey = u"WebPresets/size"_s;

template <std::size_t N> bool among(const std::array<int, N>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// What the lists store of a directory station: its name, address and identity, so that the
// station can be found again in the directory when its address changes.
station::Station listEntryOf(const DirectoryStation& station)
{
    // A copy, so the caller can go on using it when the model drops or replaces its rows.
    station::Station entry = station.station;
    if (!station.uuid.isNull()) {
        entry.stationUuid = station.uuid.toString(QUuid::WithoutBraces);
    }
    return entry;
}

} // namespace

DirectoryDlg::DirectoryDlg(platform::Services& services, DirectoryWiring wiring, QWidget* parent)
    : CDialogEx(resources::IDD_DIRECTORY, services, parent), m_wiring(std::move(wiring))
{
    // Each start() begins the interval anew, so a run of keystrokes leads to one search,
    // kSearchPauseMs after the last of them.
    m_pause.setSingleShot(true);
    m_pause.setInterval(kSearchPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &DirectoryDlg::startSearch);
    // Must name m_wiring and not `wiring`, which has been moved from. Connected this early, the
    // signal can arrive before OnInitDialog has made the model; pictureArrived() allows for that.
    connect(&m_wiring.favicons, &FaviconCache::fetched, this, &DirectoryDlg::pictureArrived);
}

DirectoryDlg::~DirectoryDlg() = default;

QComboBox* DirectoryDlg::combo(int id) const
{
    return item<QComboBox>(id);
}

QTableView* DirectoryDlg::table() const
{
    return item<QTableView>(resources::IDC_DIR_RESULTS);
}

QString DirectoryDlg::statusText() const
{
    return GetDlgItemText(resources::IDC_DIR_STATUS);
}

bool DirectoryDlg::OnInitDialog()
{
    // The steps below depend on their order: the model exists before any search can fill it, the
    // controls' places are recorded before the dialog is resized, and the first search starts when
    // the boxes it reads have their "Any" entries.
    CDialogEx::OnInitDialog();
    setAppIcon();
    const auto say = [this](const TextPair& text) { return resources::text(language(), text); };
    if (language() == resources::Language::Chinese) {
        platform::applyTexts(*this, kTexts, kCaption);
    }

    // Owned by the dialog through Qt's parent link; setModel() does not take ownership.
    m_model = new StationTableModel(this);
    QStringList headings;
    for (const TextPair& heading : kHeadings) {
        headings.append(say(heading));
    }
    m_model->setHeadings(headings);
    // The model asks for a row's icon through this function, which keeps decoding and remembering
    // pictures in the dialog.
    m_model->setIconSource([this](const QString& favicon) { return iconOf(favicon); });
    QTableView* view = table();
    m_model->keepDirectoryOrder();
    view->setModel(m_model);
    // A heading's click asks the directory for that order, over all its results; the table's
    // own sorting would sort only the rows loaded.
    view->setSortingEnabled(false);
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setSortIndicatorShown(true);
    // Set before the signal is connected, so this first indicator does not itself start a search
    // through sortBy().
    view->horizontalHeader()->setSortIndicator(StationTableModel::Votes, Qt::DescendingOrder);
    connect(view->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &DirectoryDlg::sortBy);
    view->horizontalHeader()->setStretchLastSection(false);
    // The tags take whatever width the other columns leave.
    view->horizontalHeader()->setSectionResizeMode(StationTableModel::Tags, QHeaderView::Stretch);
    // The widths are given in dialog units, like those of a template, and converted to pixels, so
    // they follow the dialog's font.
    const QRect nameWidth = mapDialogRect(QRect(0, 0, 120, 0));
    view->setColumnWidth(StationTableModel::Name, nameWidth.width());
    view->setColumnWidth(StationTableModel::Country, mapDialogRect(QRect(0, 0, 60, 0)).width());
    view->setColumnWidth(StationTableModel::Format, mapDialogRect(QRect(0, 0, 64, 0)).width());
    view->setColumnWidth(StationTableModel::Votes, mapDialogRect(QRect(0, 0, 30, 0)).width());
    view->setColumnWidth(StationTableModel::Clicks, mapDialogRect(QRect(0, 0, 30, 0)).width());
    // The row height follows the font, with 6 pixels added.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setIconSize(QSize(kFaviconSide, kFaviconSide));
    // The clicked index is not passed on: play() takes the table's current row, which the double
    // click has just set.
    connect(view, &QTableView::doubleClicked, this, [this] { play(); });
    // Tab leaves the table for the buttons, as in every other dialog; arrows move in it.
    view->setTabKeyNavigation(false);

    for (const int id : kFilters) {
        QComboBox* box = combo(id);
        box->setEditable(false);
        box->addItem(say(kAny), QString());
        // `activated` is emitted when the user chooses an entry, not when code changes the box, so
        // the entries that fillFilter() adds later start no search.
        connect(box, &QComboBox::activated, this, [this] { startSearch(); });
    }
    for (const int bitrate : kBitrates) {
        if (bitrate > 0) {
            combo(resources::IDC_DIR_BITRATE)->addItem(u"%1 kbit/s"_s.arg(bitrate), bitrate);
        }
    }
    // These four requests are answered later; until then each box offers only "Any" and the first
    // search runs without waiting for them.
    fillFilter(resources::IDC_DIR_COUNTRY, Facet::Countries);
    fillFilter(resources::IDC_DIR_LANGUAGE, Facet::Languages);
    fillFilter(resources::IDC_DIR_TAG, Facet::Tags);
    fillFilter(resources::IDC_DIR_CODEC, Facet::Codecs);
    // eventFilter() handles Enter and Down for this field and Enter for the table.
    GetDlgItem(resources::IDC_DIR_SEARCH)->installEventFilter(this);
    view->installEventFilter(this);
    GetDlgItem(resources::IDC_DIR_MORE)->setEnabled(false);

    // Controls are known by object names of the form "control" and a number: mid(7) skips the
    // seven letters, so "control1005" gives 1005. Other names give 0 and are not placed. Only
    // direct children are taken, whose geometry is relative to the dialog itself.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int id = child->objectName().startsWith(u"control"_s) ? child->objectName().mid(7).toInt() : 0;
        if (id > 0) {
            m_placed.insert(id, child->geometry());
        }
    }
    // Until this is set, placeControls() does nothing. It has to be taken before the remembered
    // size is applied, because the recorded places belong to this size.
    m_templateSize = size();
    setMinimumSize(m_templateSize);
    // A missing or unreadable value gives an invalid size, and the dialog keeps the size of its
    // template.
    const QSize remembered = QSettings(m_wiring.sizeFile, QSettings::IniFormat).value(kSizeKey).toSize();
    if (remembered.isValid()) {
        // Each dimension is raised to the template's if it is smaller: 900 x 300 remembered over a
        // 600 x 400 template gives 900 x 400.
        resize(remembered.expandedTo(m_templateSize));
        // A hidden window hears of its new size only when it is shown.
        placeControls();
    }
    // The most voted stations of the whole directory, until the user asks for something.
    startSearch();
    GetDlgItem(resources::IDC_DIR_SEARCH)->setFocus();
    return true;
}

// Passing `this` as the context means the callback does not run once the dialog is destroyed, so
// it may use the box without a check.
void DirectoryDlg::fillFilter(int controlId, Facet facet)
{
    m_wiring.client.facet(facet, this, [this, controlId](const FacetList& list) {
        QComboBox* box = combo(controlId);
        const QLocale locale;
        for (const FacetEntry& entry : list.entries) {
            // The count is only in the text shown; the bare name is kept as data because the
            // directory is asked to match it exactly. An entry may read "jazz (1,234)" and still
            // search for "jazz". Both values go into one arg() call, so a "%2" inside a name is
            // not taken for a placeholder.
            box->addItem(u"%1 (%2)"_s.arg(entry.name, locale.toString(entry.stationCount)), entry.name);
        }
        // A list that failed stays at "Any"; the search says why the directory is not there.
    });
}

// Reads the controls as they are now; the sort order comes from the last heading clicked, through
// sortBy().
SearchQuery DirectoryDlg::query() const
{
    SearchQuery query;
    query.name = GetDlgItemText(resources::IDC_DIR_SEARCH).trimmed();
    query.country = combo(resources::IDC_DIR_COUNTRY)->currentData().toString();
    query.language = combo(resources::IDC_DIR_LANGUAGE)->currentData().toString();
    query.tag = combo(resources::IDC_DIR_TAG)->currentData().toString();
    query.codec = combo(resources::IDC_DIR_CODEC)->currentData().toString();
    // The data of "Any" is an empty string, which converts to 0 and so sets no minimum.
    query.bitrateMin = combo(resources::IDC_DIR_BITRATE)->currentData().toInt();
    query.order = m_order;
    query.descending = m_descending;
    return query;
}

void DirectoryDlg::startSearch()
{
    // A search by Enter, a filter or a heading already reads the typed text; a pause still running
    // would repeat the same search.
    m_pause.stop();
    // Kept as a snapshot, since searchPage() uses it for every later page. Reading the controls
    // again for More could append rows of a different search.
    m_shown = query();
    m_model->clear();
    searchPage(0);
}

void DirectoryDlg::searchPage(int offset)
{
    // A new search replaces the one under way: its answer would show stations no longer asked for.
    cancel(m_search);
    // Stays disabled until the answer arrives, so the same page cannot be asked for twice.
    GetDlgItem(resources::IDC_DIR_MORE)->setEnabled(false);
    setStatus(resources::text(language(), offset == 0 ? kSearching : kLoadingMore));
    // The offset travels with the callback, which lets showPage() tell a first page from a further
    // one.
    m_search = m_wiring.client.search(m_shown, offset, this,
                                      [this, offset](const StationPage& page) { showPage(page, offset); });
}

void DirectoryDlg::showPage(const StationPage& page, int offset)
{
    // The request has ended, so there is nothing left for a later search or OnCancel() to cancel.
    m_search = nullptr;
    const auto say = [this](const TextPair& text) { return resources::text(language(), text); };
    if (page.error) {
        setStatus(errorText(*page.error));
        // After a failed further page the rows stay, and so does m_nextOffset, so More asks for
        // the same page again. After a failed first page there is nothing to continue.
        GetDlgItem(resources::IDC_DIR_MORE)->setEnabled(offset > 0);
        return;
    }
    // Rows that may still be added. A first page replaces the table, so its old rows do not count.
    // With 9950 rows loaded, 50 of a further 100 are kept.
    const int room = kMaxResults - (offset == 0 ? 0 : m_model->rowCount());
    // first() must not be given a negative length, hence the lower bound of 0.
    const QList<DirectoryStation> kept =
        page.stations.size() > room ? page.stations.first(std::max(0, room)) : page.stations;
    if (offset == 0) {
        m_model->setStations(kept);
        // The first result is chosen, so that Play (or Enter in the list) plays it at once.
        if (m_model->rowCount() > 0) {
            table()->setCurrentIndex(m_model->index(0, StationTableModel::Name));
        }
    } else {
        m_model->appendStations(kept);
    }
    // Moves on by the page size asked for, not by the rows kept: if the parser skipped 3 of 100
    // entries, the next page still begins at 100, and 97 would fetch some stations twice.
    m_nextOffset = offset + kPageSize;
    const int shown = m_model->rowCount();
    const bool full = shown >= kMaxResults;
    GetDlgItem(resources::IDC_DIR_MORE)->setEnabled(page.maybeMore && !full);
    // The order of the cases matters: a full table with more to come must be caught before the
    // plain "more" case, whose text offers a button that is disabled then. A full table with
    // nothing further gets the ordinary count.
    if (shown == 0) {
        setStatus(say(kNoneFound));
    } else if (full && page.maybeMore) {
        setStatus(say(kNarrowTheSearch).arg(shown));
    } else if (page.maybeMore) {
        setStatus(say(kFoundMore).arg(shown).arg(kPageSize));
    } else {
        setStatus(shown == 1 ? say(kFoundOne) : say(kFound).arg(shown));
    }
}

// `detail` is added only for the two kinds whose text has a place for it.
QString DirectoryDlg::errorText(const DirectoryError& error) const
{
    const auto say = [this](const TextPair& text) { return resources::text(language(), text); };
    switch (error.kind) {
    case DirectoryErrorKind::NoServer:
        return say(kNoServer);
    case DirectoryErrorKind::Unreachable:
        return say(kUnreachable).arg(error.detail);
    case DirectoryErrorKind::TooLarge:
        // With the default limit: 8388608 / 1048576 = 8.
        return say(kTooLarge).arg(m_wiring.client.options().maxBodyBytes / (1024 * 1024));
    case DirectoryErrorKind::Malformed:
        return say(kMalformed).arg(error.detail);
    }
    return {};
}

void DirectoryDlg::OnCommand(int id)
{
    switch (id) {
    case resources::IDC_DIR_PLAY:
        play();
        break;
    case resources::IDC_DIR_ADD_FAVORITE:
        addToFavorites();
        break;
    case resources::IDC_DIR_ADD_OVERTIME:
        addToOverTime();
        break;
    case resources::IDC_DIR_MORE:
        searchPage(m_nextOffset);
        break;
    default:
        break;
    }
}

void DirectoryDlg::OnEditChange(int id)
{
    // Compared trimmed, as query() reads it, so typing a space at the end does not search again
    // for the same name.
    if (id == resources::IDC_DIR_SEARCH && GetDlgItemText(id).trimmed() != m_shown.name) {
        m_pause.start();
    }
}

bool DirectoryDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the handling of a key here, so neither the control nor the dialog acts
    // on it as well.
    if (watched == GetDlgItem(resources::IDC_DIR_SEARCH) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the search field searches at once rather than playing the selected station.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            startSearch();
            return true;
        }
        // Down goes from what was typed to the first result, where Enter plays it.
        if (key->key() == Qt::Key_Down && m_model->rowCount() > 0) {
            // Sets the current row before moving the focus, so that Enter, pressed next, finds a
            // station chosen.
            table()->setCurrentIndex(m_model->index(0, StationTableModel::Name));
            table()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // Enter in the list plays the station chosen, whichever button has the focus otherwise.
    if (watched == table() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            play();
            return true;
        }
    }
    return CDialogEx::eventFilter(watched, event);
}

// Runs when the header's sort indicator changes. It only records the order and asks the directory
// again from the first page; the rows loaded are not rearranged.
void DirectoryDlg::sortBy(int column, Qt::SortOrder order)
{
    const auto found = std::find_if(kColumnOrders.begin(), kColumnOrders.end(),
                                    [column](const auto& entry) { return entry.first == column; });
    // A column without an order in kColumnOrders leaves the current search and its rows as they
    // are.
    if (found == kColumnOrders.end()) {
        return;
    }
    m_order = found->second;
    m_descending = order == Qt::DescendingOrder;
    startSearch();
}

std::optional<platform::ColourAnswer> DirectoryDlg::OnCtlColor(platform::CtlColor kind)
{
    // List boxes get no answer from this dialog, not even the base class's; every other kind is
    // passed on.
    if (kind == platform::CtlColor::ListBox) {
        return std::nullopt;
    }
    return CDialogEx::OnCtlColor(kind);
}

// True means "go on and add": either the address is not in the list, or the user has confirmed the
// repetition. Only the question's wording depends on `overTime`.
bool DirectoryDlg::addAgain(const station::Station& station, const QList<station::Station>& stations, bool overTime)
{
    const QString address = station.address.trimmed();
    // Stations are compared by trimmed address alone, with case. The same name at another address
    // is added without a question, and so is a known stationUuid whose address has changed.
    const bool there = std::any_of(stations.begin(), stations.end(),
                                   [&address](const station::Station& s) { return s.address.trimmed() == address; });
    if (!there) {
        return true;
    }
    const QString text = resources::text(language(), overTime ? kAlreadyOverTime : kAlreadyFavorite).arg(station.name);
    // Any answer other than Yes counts as a refusal.
    return services().messages.show(this, text, {}, platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
}

// The pointer leads into the model's own data and is good only until the rows change. With no
// current row it returns null and has already told the user, so callers simply return.
const DirectoryStation* DirectoryDlg::selected()
{
    const QModelIndex current = table()->selectionModel()->currentIndex();
    const DirectoryStation* station = current.isValid() ? m_model->station(current.row()) : nullptr;
    if (station == nullptr) {
        setStatus(resources::text(language(), kChooseFirst));
    }
    return station;
}

void DirectoryDlg::play()
{
    const DirectoryStation* station = selected();
    if (station == nullptr) {
        return;
    }
    // The callback may be left unset; calling an empty std::function would throw.
    if (m_wiring.play) {
        m_wiring.play(*station);
    }
    m_wiring.client.countClick(station->uuid);
    setStatus(resources::text(language(), kPlaying).arg(station->station.name));
}

void DirectoryDlg::addToFavorites()
{
    const DirectoryStation* station = selected();
    if (station == nullptr) {
        return;
    }
    // Copied before any message box opens: the event loop runs behind the box, and a search answer
    // or a pending search could replace the model's rows and leave `station` dangling. Only the
    // copy is used from here on.
    const station::Station entry = listEntryOf(*station);
    // The list is read anew at each click rather than kept by the dialog, so a station added a
    // moment ago is recognised as a duplicate.
    if (!addAgain(entry, favorites::ReadFavorites(m_wiring.favoritesFile), false)) {
        return;
    }
    const auto notify = [this](const QString& text) { services().messages.show(this, text); };
    const document::SaveResult saved = favorites::AppendFavorite(notify, entry, m_wiring.favoritesFile);
    if (!saved) {
        // The box gives the failure with the file's path; the status line keeps the shorter reason
        // after the box is closed.
        services().messages.show(this, document::saveFailureText(saved, m_wiring.favoritesFile.path));
        // One arg() call with both values: chained calls would put the reason into a "%2" that
        // happened to stand in the station's name.
        setStatus(resources::text(language(), kNotSaved).arg(entry.name, saved.error));
        return;
    }
    setStatus(resources::text(language(), kAddedFavorite).arg(entry.name));
}

void DirectoryDlg::addToOverTime()
{
    const DirectoryStation* station = selected();
    if (station == nullptr) {
        return;
    }
    // The same steps as in addToFavorites(), with the copy made for the same reason; a change to
    // one usually belongs in the other.
    const station::Station entry = listEntryOf(*station);
    if (!addAgain(entry, overtime::ReadOverTimeStations(m_wiring.overTimeFile), true)) {
        return;
    }
    const auto notify = [this](const QString& text) { services().messages.show(this, text); };
    const document::SaveResult saved = overtime::AppendOverTimeStation(notify, entry, m_wiring.overTimeFile);
    if (!saved) {
        services().messages.show(this, document::saveFailureText(saved, m_wiring.overTimeFile.path));
        setStatus(resources::text(language(), kNotSaved).arg(entry.name, saved.error));
        return;
    }
    setStatus(resources::text(language(), kAddedOverTime).arg(entry.name));
}

void DirectoryDlg::setStatus(const QString& text)
{
    SetDlgItemText(resources::IDC_DIR_STATUS, text);
}

QIcon DirectoryDlg::iconOf(const QString& favicon)
{
    // Null icons are found here too, so a picture that could not be decoded is not tried again at
    // every repaint.
    if (const auto known = m_icons.constFind(favicon); known != m_icons.cend()) {
        return *known;
    }
    // Asked while the table paints: a picture from the disk is decoded now, without telling
    // the table (it is drawing that very row).
    if (const std::optional<QByteArray> bytes = m_wiring.favicons.picture(favicon)) {
        return *m_icons.insert(favicon, decodeIcon(*bytes));
    }
    // Nothing is remembered in this case, so the next repaint asks the cache again unless
    // pictureArrived() has stored the icon by then.
    return {};
}

void DirectoryDlg::pictureArrived(const QString& favicon, const QByteArray& bytes)
{
    // Stored before the model is told, because the model gets the icon through iconOf(), which
    // looks in m_icons first.
    m_icons.insert(favicon, decodeIcon(bytes));
    // The signal is connected in the constructor, while the model is made only in OnInitDialog.
    if (m_model != nullptr) {
        m_model->faviconArrived(favicon);
    }
}

QIcon DirectoryDlg::decodeIcon(const QByteArray& bytes) const
{
    // Declared before the reader, which keeps a pointer to it, so that it is destroyed after it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Gives an invalid size if the format is unknown or its size cannot be read in advance; such a
    // picture is dropped below.
    const QSize size = reader.size();
    // The picture's own size is checked before it is decoded: a small file can claim a huge
    // one. A picture that cannot be shown gives a null icon, remembered like any other.
    if (!size.isValid() || size.width() > kMaxFaviconSide || size.height() > kMaxFaviconSide) {
        return {};
    }
    // In device pixels: at a scale of 1.5 the side is 24.
    const int side = qRound(kFaviconSide * devicePixelRatioF());
    // The longer side becomes `side` and the proportions stay: 64 x 32 gives 24 x 12 at that
    // scale. Smaller pictures are enlarged in the same way.
    reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // Without this a 24-pixel picture would count as 24 units wide instead of 16.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    return QIcon(pixmap);
}

void DirectoryDlg::OnCancel()
{
    saveSize();
    // The dialog object may live on after closing, so its context alone would not stop the answer
    // from arriving.
    cancel(m_search);
    CDialogEx::OnCancel();
}

void DirectoryDlg::saveSize()
{
    // An empty path means the size is not to be stored.
    if (m_wiring.sizeFile.isEmpty()) {
        return;
    }
    // QSettings writes through a link to wherever it points.
    if (QFileInfo(m_wiring.sizeFile).isSymLink()) {
        return;
    }
    {
        // The inner scope ends the QSettings object, and sync() has written the file, before the
        // permissions are set; writing can create or replace the file, which would undo
        // permissions set earlier.
        QSettings stored(m_wiring.sizeFile, QSettings::IniFormat);
        stored.setValue(kSizeKey, size());
        stored.sync();
    }
    // Read and write for the owner only.
    QFile::setPermissions(m_wiring.sizeFile, QFile::ReadOwner | QFile::WriteOwner);
}

void DirectoryDlg::resizeEvent(QResizeEvent* event)
{
    CDialogEx::resizeEvent(event);
    placeControls();
}

void DirectoryDlg::placeControls()
{
    // Resize events can arrive before OnInitDialog has recorded the template's size and places.
    if (m_templateSize.isEmpty()) {
        return;
    }
    // Places are always worked out from the template, never from the current geometry, so repeated
    // resizing cannot add up errors. From 600 x 400 to 700 x 450, dx is 100 and dy is 50: the
    // table grows by both, the status line widens by 100 and moves down 50, and Close moves by
    // both.
    const int dx = std::max(0, width() - m_templateSize.width());
    const int dy = std::max(0, height() - m_templateSize.height());
    for (auto it = m_placed.cbegin(); it != m_placed.cend(); ++it) {
        QRect place = it.value();
        const int id = it.key();
        if (among(kGrowWide, id)) {
            place.setWidth(place.width() + dx);
        }
        if (among(kGrowTall, id)) {
            place.setHeight(place.height() + dy);
        }
        if (among(kFollowBottom, id)) {
            place.translate(0, dy);
        }
        if (among(kFollowRight, id)) {
            place.translate(dx, 0);
        }
        // Controls already in place are left alone, which spares them needless resize and paint
        // events.
        if (QWidget* control = GetDlgItem(id); control != nullptr && control->geometry() != place) {
            control->setGeometry(place);
        }
    }
}

} // namespace orvo::directory
