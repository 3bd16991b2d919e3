// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Web Presets offscreen against a local copy of the directory: searching, filtering, sorting,
// paging, playing, adding, and what the status line says when the directory fails.
#include "directory/directory_client.h"
#include "directory/directory_parse.h"
#include "directory/directory_test_server.h"
#include "directory/directorydlg.h"
#include "directory/favicon_cache.h"
#include "directory/station_table_model.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "resources/resource_ids.h"
#include "support/fake_services.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

// Upper bound for one wait, not a delay: qWaitFor() returns as soon as its condition holds, so
// only a failing run spends the whole 15 seconds.
constexpr int kWaitMs = 15000;

// Gives a test its own temporary folder, directory server and fake services. The dialog is not
// built in SetUp() but by open(), so that a test can first prepare files, a theme or another
// server and then look at what the dialog made of them.
class DirectoryDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
    }

    // The dialog holds references to the client and the favicon cache, and the cache to the
    // client, so they go in the reverse of the order open() builds them. Doing it here also ends
    // the dialog while `played`, which its callback writes to, still exists.
    void TearDown() override
    {
        m_dialog.reset();
        m_favicons.reset();
        m_client.reset();
    }

    // Opens the dialog on `servers` (the local directory when none are given) and waits for
    // its first search to end.
    DirectoryDlg& open(QList<QUrl> servers = {}, int language = resources::kLocaleEnUs)
    {
        ClientOptions options;
        // An empty list means the local server, so open() cannot be used to test a client that
        // knows no server at all; NoServerFoundSaysSo builds its own for that.
        options.servers = servers.isEmpty() ? QList<QUrl>{m_server.url()} : servers;
        options.userAgent = u"OrvoRadio2/test"_s;
        m_client = std::make_unique<DirectoryClient>(options);
        m_favicons = std::make_unique<FaviconCache>(*m_client, m_dir.filePath(u"favicons"_s));
        m_fakes.locale = platform::SystemLocale(language);
        // Playing is replaced by noting the address in `played`, so no sound is needed. The two
        // lists and the remembered size live in the test's folder, where a second open() in the
        // same test finds them again.
        DirectoryWiring wiring{*m_client,
                               *m_favicons,
                               [this](const DirectoryStation& station) { played.append(station.station.address); },
                               m_dir.filePath(u"Favorites.xml"_s),
                               m_dir.filePath(u"Playlist.xml"_s),
                               m_dir.filePath(u"WebPresets.ini"_s)};
        m_dialog = std::make_unique<DirectoryDlg>(m_fakes.services(), std::move(wiring));
        m_dialog->create();
        waitForSearch();
        return *m_dialog;
    }

    // Returns at once when searching() is already false, so call it only after something that
    // starts a search immediately. A timeout is a non-fatal failure: the test goes on, and its
    // later expectations report too.
    void waitForSearch()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_dialog->searching(); }, kWaitMs));
    }

    // Rows are read from the top down, so comparing the result with a list checks the order of the
    // stations as well as which ones are there.
    QStringList names() const
    {
        QStringList result;
        for (int row = 0; row < m_dialog->model().rowCount(); ++row) {
            result.append(m_dialog->model().station(row)->station.name);
        }
        return result;
    }

    QComboBox* combo(int id) const { return m_dialog->item<QComboBox>(id); }
    void click(int id) { QTest::mouseClick(m_dialog->item<QPushButton>(id), Qt::LeftButton); }
    // Looks an entry up by its data, not its text, because the text can carry a count: "Germany"
    // is shown as "Germany (4,100)". An empty name picks the entry that does not filter. A missing
    // name fails the test but returns only from this helper; the caller carries on.
    void choose(int comboId, const QString& name)
    {
        QComboBox* box = combo(comboId);
        const int index = box->findData(name);
        ASSERT_GE(index, 0) << name.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so it is emitted by hand to stand for that choice.
        emit box->activated(index);
        waitForSearch();
    }
    void selectRow(int row) { m_dialog->table()->selectRow(row); }

    // Counts since the server started, the dialog's opening search included. Tests therefore note
    // the number before a step and compare with that number plus one.
    int searchRequests() const { return static_cast<int>(m_server.requestsFor(u"/json/stations/search"_s).size()); }

    QTemporaryDir m_dir;
    test::DirectoryTestServer m_server{m_dir.path(), {.station = u"http://127.0.0.1:9"_s}};
    test::FakeServices m_fakes;
    std::unique_ptr<DirectoryClient> m_client;
    std::unique_ptr<FaviconCache> m_favicons;
    std::unique_ptr<DirectoryDlg> m_dialog;
    // Addresses in the order they were played. Comparing the whole list, rather than its last
    // entry, also proves that nothing else was played before.
    QStringList played;
};

TEST_F(DirectoryDlgTest, OpensWithTheMostVotedStationsAndTheDirectorysLists)
{
    DirectoryDlg& dialog = open();
    EXPECT_EQ(names(), (QStringList{u"Test Station One"_s, u"北京音乐广播"_s, u"Radio Two Classics"_s,
                                    u"Jazz Ogg Night"_s, u"Old MMS News"_s}));
    EXPECT_EQ(dialog.statusText(), u"5 stations."_s);
    // The filter lists have a wait of their own, since open() waits for the search alone. Six
    // entries are "Any" at index 0 and five tags, which makes index 5 below the last one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo(resources::IDC_DIR_TAG)->count() == 6; }, kWaitMs));
    QStringList countries;
    for (int i = 0; i < combo(resources::IDC_DIR_COUNTRY)->count(); ++i) {
        countries.append(combo(resources::IDC_DIR_COUNTRY)->itemText(i));
    }
    EXPECT_EQ(countries, (QStringList{u"Any"_s, u"United States Of America (6,700)"_s, u"Germany (4,100)"_s,
                                      u"China (930)"_s, u"Austria (480)"_s}));
    EXPECT_EQ(combo(resources::IDC_DIR_TAG)->itemData(5).toString(), u"<i>markup</i>"_s);
}

// One request for what was typed, not one per key: the directory is a shared service.
TEST_F(DirectoryDlgTest, TypingSearchesOnceAfterAPause)
{
    DirectoryDlg& dialog = open();
    const int before = searchRequests();
    QTest::keyClicks(dialog.item<QLineEdit>(resources::IDC_DIR_SEARCH), u"classics"_s);
    // Polls the table instead of calling waitForSearch(): right after the last key the pause is
    // still running, and a wait for the end of a search could return before this one has begun.
    // Eight keys were typed, yet the count may grow by one only.
    EXPECT_TRUE(QTest::qWaitFor([&] { return names() == QStringList{u"Radio Two Classics"_s}; }, kWaitMs));
    EXPECT_EQ(searchRequests(), before + 1);
    EXPECT_EQ(m_server.requestsFor(u"/json/stations/search"_s).last().value(u"query"_s).toObject().value(u"name"_s),
              u"classics"_s);
}

// The answer of a replaced search never lands in the table after the new one's.
TEST_F(DirectoryDlgTest, ANewSearchReplacesTheOneUnderWay)
{
    // A second server that can hold an answer back for a second, so that the first search is
    // certain to be under way when the second one starts.
    test::DirectoryTestServer slow(m_dir.path(), {.slowSeconds = 1});
    ASSERT_TRUE(slow.start());
    DirectoryDlg& dialog = open({slow.url()});
    auto* search = dialog.item<QLineEdit>(resources::IDC_DIR_SEARCH);
    search->setText(u"slow"_s); // answered a second later, with every station
    dialog.startSearch();
    search->setText(u"classics"_s);
    dialog.startSearch();
    waitForSearch();
    EXPECT_EQ(names(), QStringList{u"Radio Two Classics"_s});
    // The delay is 1000 ms, so 1500 ms leaves the late answer time to arrive. The check before
    // this wait would pass even if that answer overwrote the table afterwards; the one after it is
    // what proves the rule.
    QTest::qWait(1500); // the replaced answer has come by now
    EXPECT_EQ(names(), QStringList{u"Radio Two Classics"_s});
    EXPECT_EQ(dialog.statusText(), u"1 station."_s);
}

TEST_F(DirectoryDlgTest, FiltersSearchAtOnce)
{
    open();
    choose(resources::IDC_DIR_COUNTRY, u"Germany"_s);
    EXPECT_EQ(names(), (QStringList{u"Test Station One"_s, u"Jazz Ogg Night"_s}));
    // Filters add up: Germany alone leaves two stations, and with the jazz tag and OGG only one of
    // them remains.
    choose(resources::IDC_DIR_TAG, u"jazz"_s);
    choose(resources::IDC_DIR_CODEC, u"OGG"_s);
    EXPECT_EQ(names(), QStringList{u"Jazz Ogg Night"_s});
    choose(resources::IDC_DIR_CODEC, QString());
    choose(resources::IDC_DIR_COUNTRY, QString());
    // Codec, country and bitrate are back to no filter, but the tag is still "jazz", so the
    // station expected at the end has to match both that tag and 128.
    choose(resources::IDC_DIR_BITRATE, QString());
    // Bitrate entries carry numbers as their data, which choose() cannot look up because it takes
    // a string; its steps are repeated here with an integer.
    const int index = combo(resources::IDC_DIR_BITRATE)->findData(128);
    combo(resources::IDC_DIR_BITRATE)->setCurrentIndex(index);
    emit combo(resources::IDC_DIR_BITRATE)->activated(index);
    waitForSearch();
    EXPECT_EQ(names(), QStringList{u"Test Station One"_s});
}

// A heading's click asks the directory for that order over all its stations (sorting the
// hundred rows loaded would show another hundred than the directory's first); the first
// station of the answer is the one chosen.
TEST_F(DirectoryDlgTest, EveryColumnAsksTheDirectoryForItsOrder)
{
    DirectoryDlg& dialog = open();
    const struct {
        int column;
        Qt::SortOrder order;
        const char* asked;
        const char* reverse;
        // Left empty where the first station is not checked, as for Tags; that case still checks
        // the request and the number of rows.
        QString first;
    } cases[] = {
        {StationTableModel::Name, Qt::AscendingOrder, "name", "false", u"Jazz Ogg Night"_s},
        {StationTableModel::Clicks, Qt::DescendingOrder, "clickcount", "true", u"Radio Two Classics"_s},
        {StationTableModel::Format, Qt::AscendingOrder, "bitrate", "false", u"Old MMS News"_s},
        {StationTableModel::Country, Qt::DescendingOrder, "country", "true", u"Old MMS News"_s},
        {StationTableModel::Tags, Qt::AscendingOrder, "tags", "false", QString()},
        {StationTableModel::Votes, Qt::DescendingOrder, "votes", "true", u"Test Station One"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const int before = searchRequests();
        // QHeaderView signals only a change, so each case must differ from the column and order
        // the case before it left. Repeating the current pair would send no request, and the count
        // below would fail.
        dialog.table()->horizontalHeader()->setSortIndicator(c.column, c.order);
        waitForSearch();
        // Fatal on purpose: without exactly one new request, last() below would read the query of
        // an earlier case. For Clicks in descending order that query must hold order "clickcount"
        // and reverse "true".
        ASSERT_EQ(searchRequests(), before + 1);
        const QJsonObject query = m_server.requestsFor(u"/json/stations/search"_s).last().value(u"query"_s).toObject();
        EXPECT_EQ(query.value(u"order"_s).toString(), QString::fromLatin1(c.asked));
        EXPECT_EQ(query.value(u"reverse"_s).toString(), QString::fromLatin1(c.reverse));
        ASSERT_EQ(names().size(), 5);
        if (!c.first.isEmpty()) {
            EXPECT_EQ(names().first(), c.first);
        }
        // A new order also moves the choice back to the top row, so Play and the add buttons act
        // on the first station of the new answer.
        EXPECT_EQ(dialog.table()->currentIndex().row(), 0);
    }
}

// The keyboard alone: Down leaves the search field for the first result, Enter there plays it.
TEST_F(DirectoryDlgTest, DownFromTheSearchFieldAndEnterPlayTheFirstResult)
{
    DirectoryDlg& dialog = open();
    dialog.show();
    // hasFocus() is true only in the active window, so the dialog must be shown and active before
    // the focus is moved by keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* search = dialog.item<QLineEdit>(resources::IDC_DIR_SEARCH);
    search->setFocus();
    QTest::keyClicks(search, u"classics"_s);
    // Return searches without the typing pause, which is why waitForSearch() is enough here. The
    // exact list expected in `played` at the end also shows that this first Return played nothing.
    QTest::keyClick(search, Qt::Key_Return);
    waitForSearch();
    ASSERT_EQ(names(), QStringList{u"Radio Two Classics"_s});
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_TRUE(dialog.table()->hasFocus());
    EXPECT_EQ(dialog.table()->currentIndex().row(), 0);
    QTest::keyClick(dialog.table(), Qt::Key_Return);
    EXPECT_EQ(played, QStringList{u"http://127.0.0.1:9/stream.mp3"_s});
}

TEST_F(DirectoryDlgTest, MoreShowsTheNextHundred)
{
    DirectoryDlg& dialog = open();
    QTest::keyClicks(dialog.item<QLineEdit>(resources::IDC_DIR_SEARCH), u"many"_s);
    QTest::keyClick(dialog.item<QLineEdit>(resources::IDC_DIR_SEARCH), Qt::Key_Return);
    waitForSearch();
    EXPECT_EQ(dialog.model().rowCount(), 100);
    EXPECT_EQ(dialog.statusText(), u"100 stations; More shows the next 100."_s);
    // The search matches 250 stations: pages of 100, 100 and 50. More is still enabled before each
    // of the two clicks and off once the last 50 rows are in; rows are appended, so the count
    // grows from 100 to 200 to 250.
    for (const int expected : {200, 250}) {
        ASSERT_TRUE(dialog.GetDlgItem(resources::IDC_DIR_MORE)->isEnabled());
        click(resources::IDC_DIR_MORE);
        waitForSearch();
        EXPECT_EQ(dialog.model().rowCount(), expected);
    }
    EXPECT_FALSE(dialog.GetDlgItem(resources::IDC_DIR_MORE)->isEnabled());
    EXPECT_EQ(dialog.statusText(), u"250 stations."_s);
    EXPECT_TRUE(played.isEmpty()) << "Enter in the search field searches, it does not play";
}

// A directory that ignores the page size and never ends: each page is cut to what was asked,
// and More stops at 10,000 rows, asking the user to narrow the search.
TEST_F(DirectoryDlgTest, MoreIsBoundedWhenTheDirectoryIgnoresThePageSize)
{
    DirectoryDlg& dialog = open();
    QTest::keyClicks(dialog.item<QLineEdit>(resources::IDC_DIR_SEARCH), u"flood"_s);
    QTest::keyClick(dialog.item<QLineEdit>(resources::IDC_DIR_SEARCH), Qt::Key_Return);
    waitForSearch();
    EXPECT_EQ(dialog.model().rowCount(), kPageSize) << "a page larger than asked is cut";
    // With pages of 100 and a limit of 10,000, rows runs from 100 to 9,900: 99 clicks, the last of
    // which fills the table. The button has to be enabled before each click and disabled only
    // after the last.
    for (int rows = kPageSize; rows < kMaxResults; rows += kPageSize) {
        ASSERT_TRUE(dialog.GetDlgItem(resources::IDC_DIR_MORE)->isEnabled()) << rows;
        click(resources::IDC_DIR_MORE);
        waitForSearch();
        ASSERT_EQ(dialog.model().rowCount(), rows + kPageSize);
    }
    EXPECT_FALSE(dialog.GetDlgItem(resources::IDC_DIR_MORE)->isEnabled());
    EXPECT_EQ(dialog.statusText(), u"10000 stations, the most a search keeps. Narrow the search to see more."_s);
    // Goes through the requests of the whole test, the opening search included: the page size
    // asked for stays 100 however many rows the server sends back.
    for (const QJsonObject& request : m_server.requestsFor(u"/json/stations/search"_s)) {
        EXPECT_EQ(request.value(u"query"_s).toObject().value(u"limit"_s).toString(), u"100"_s);
    }
}

TEST_F(DirectoryDlgTest, PlayGivesTheAddressAndCountsTheClick)
{
    DirectoryDlg& dialog = open();
    // The first result is chosen when the results come; without a station chosen Play says so.
    EXPECT_EQ(dialog.table()->currentIndex().row(), 0);
    // An invalid index removes the choice made when the results arrived; without this step Play
    // would find the first station and the message could not be tested.
    dialog.table()->setCurrentIndex(QModelIndex());
    click(resources::IDC_DIR_PLAY);
    EXPECT_TRUE(played.isEmpty());
    EXPECT_EQ(dialog.statusText(), u"Choose a station in the list first."_s);
    selectRow(0);
    click(resources::IDC_DIR_PLAY);
    EXPECT_EQ(played, QStringList{u"http://127.0.0.1:9/stream.mp3"_s});
    EXPECT_EQ(dialog.statusText(), u"Playing “Test Station One”."_s);
    // The click is counted by a separate request that names the station's UUID. Play does not wait
    // for it, so the test has to.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !m_server.requestsFor(u"/json/url/9617a958-0601-11e8-ae97-52543be04c81"_s).isEmpty(); }, kWaitMs));
    // A double click plays too.
    dialog.show();
    // The double click is aimed by coordinates, so the window must be on screen for the table to
    // have its real layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    selectRow(4);
    const QModelIndex cell = dialog.model().index(4, 0);
    // visualRect() answers in the viewport's coordinates, so the clicks go to the viewport and not
    // to the table, whose origin lies outside its headings.
    const QPoint where = dialog.table()->visualRect(cell).center();
    // Item views take a double click as the second press of a pair.
    QTest::mouseClick(dialog.table()->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(dialog.table()->viewport(), Qt::LeftButton, {}, where);
    EXPECT_EQ(played.last(), u"mms://127.0.0.1:9/news"_s);
}

// A station that is in the list already is added again only when the user says so.
TEST_F(DirectoryDlgTest, AddingAStationTwiceAsksFirst)
{
    for (const int language : {resources::kLocaleEnUs, resources::kLocaleZhCn}) {
        SCOPED_TRACE(language);
        // Both languages share one folder. Were the lists of the first round left in place, the
        // first click of the second round would already be a duplicate and ask.
        QFile::remove(m_dir.filePath(u"Favorites.xml"_s));
        QFile::remove(m_dir.filePath(u"Playlist.xml"_s));
        m_fakes.messages.clear();
        DirectoryDlg& dialog = open({}, language);
        selectRow(0);
        for (const int button : {resources::IDC_DIR_ADD_FAVORITE, resources::IDC_DIR_ADD_OVERTIME}) {
            click(button);
            // Passes with no message at all or with plain notices; what must not appear on the
            // first add is a question.
            for (const auto& shown : m_fakes.messages.shown()) {
                EXPECT_EQ(shown.buttons, platform::MessageButtons::Ok) << "the first time it is added at once";
            }
            m_fakes.messages.clear();
            // Queued before the click, because the question is put and answered while the click is
            // being handled.
            m_fakes.messages.queueAnswer(platform::MessageAnswer::No);
            click(button);
            ASSERT_EQ(m_fakes.messages.shown().size(), 1);
            EXPECT_EQ(m_fakes.messages.shown().first().buttons, platform::MessageButtons::YesNo);
            EXPECT_TRUE(m_fakes.messages.texts().first().contains(u"Test Station One"_s));
            EXPECT_TRUE(m_fakes.messages.texts().first().contains(language == resources::kLocaleZhCn ? u"再添加"_s
                                                                                                     : u"once more"_s));
            m_fakes.messages.clear();
            m_fakes.messages.queueAnswer(platform::MessageAnswer::Yes);
            click(button);
            m_fakes.messages.clear();
        }
        const DirectoryStation& shown = *dialog.model().station(0);
        const station::Station once{u"Test Station One"_s, shown.station.address,
                                    shown.uuid.toString(QUuid::WithoutBraces)};
        // Three clicks per list were an add, a refusal and a consent, so exactly two equal entries
        // remain. Three would mean that No was ignored, one that Yes was.
        EXPECT_EQ(favorites::ReadFavorites(m_dir.filePath(u"Favorites.xml"_s)), (QList<station::Station>{once, once}));
        EXPECT_EQ(overtime::ReadOverTimeStations(m_dir.filePath(u"Playlist.xml"_s)),
                  (QList<station::Station>{once, once}));
    }
}

// Under the theme the dialog paints its picture, the results' table keeps a plain background.
TEST_F(DirectoryDlgTest, TheTableKeepsAPlainBackgroundUnderTheTheme)
{
    // Answers the same green brush and yellow text for any control, so a table that took the
    // theme's colours would differ clearly from the application's palette.
    struct Theme final : platform::DialogTheme {
        std::optional<platform::ColourAnswer> answer(int, platform::CtlColor) override
        {
            return platform::ColourAnswer{QBrush(Qt::darkGreen), QColor(Qt::yellow)};
        }
        quint64 generation() override { return 1; }
    } theme;
    m_fakes.setTheme(&theme);
    DirectoryDlg& dialog = open();
    EXPECT_EQ(dialog.palette().brush(QPalette::Window).color(), QColor(Qt::darkGreen));
    const QPalette table = dialog.table()->palette();
    EXPECT_EQ(table.brush(QPalette::Base).color(), QApplication::palette(dialog.table()).brush(QPalette::Base).color());
    // A base without a brush would let the dialog's picture show through the rows, even if its
    // colour compared equal.
    EXPECT_NE(table.brush(QPalette::Base).style(), Qt::NoBrush);
    EXPECT_EQ(table.color(QPalette::Text), QApplication::palette(dialog.table()).color(QPalette::Text));
    // The theme is a local object, while the fakes and the dialog live until after the test body;
    // the pointer is withdrawn before it dangles.
    m_fakes.setTheme(nullptr);
}

// The lists keep the station's identity too, so that it can be found again once it moves.
TEST_F(DirectoryDlgTest, AddingWritesTheFilesTheMenusRead)
{
    DirectoryDlg& dialog = open();
    selectRow(1);
    click(resources::IDC_DIR_ADD_FAVORITE);
    EXPECT_EQ(dialog.statusText(), u"“北京音乐广播” was added to the favorites."_s);
    EXPECT_EQ(favorites::ReadFavoriteTitles(m_dir.filePath(u"Favorites.xml"_s)), QStringList{u"北京音乐广播"_s});
    // Positions count from 1: the only favorite in the file is found at 1.
    EXPECT_EQ(favorites::FavoriteAddressAt(1, m_dir.filePath(u"Favorites.xml"_s)),
              std::optional(u"http://127.0.0.1:9/stream.mp3"_s));
    click(resources::IDC_DIR_ADD_OVERTIME);
    EXPECT_EQ(dialog.statusText(), u"“北京音乐广播” was added to the OverTime list."_s);
    const station::Station stored{u"北京音乐广播"_s, u"http://127.0.0.1:9/stream.mp3"_s,
                                  u"b2c1a7d4-7f3c-4e6a-8d19-0c2f5e8a1b03"_s};
    EXPECT_EQ(overtime::ReadOverTimeStations(m_dir.filePath(u"Playlist.xml"_s)), QList<station::Station>{stored});
    EXPECT_EQ(favorites::ReadFavorites(m_dir.filePath(u"Favorites.xml"_s)), QList<station::Station>{stored});
}

TEST_F(DirectoryDlgTest, AFailedSaveIsToldAndNothingIsLost)
{
    // The favorites "file" is a folder: it can be neither read nor replaced.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"Favorites.xml/inside"_s));
    DirectoryDlg& dialog = open();
    selectRow(0);
    click(resources::IDC_DIR_ADD_FAVORITE);
    // A failed save is told twice, in a message box and in the status line, unlike a failed
    // search, which stays in the status line. Only the start of the line is compared, as the
    // reason follows it.
    EXPECT_FALSE(m_fakes.messages.texts().isEmpty());
    EXPECT_TRUE(dialog.statusText().startsWith(u"“Test Station One” was not added: "_s))
        << dialog.statusText().toStdString();
}

// One way for a search to fail. An empty `search` means that the opening search is the one that
// fails; otherwise the dialog opens normally and the failure comes from the search that follows.
// Only the beginnings of the messages are kept, because details of the error come after them.
struct FailureCase {
    const char* what;
    QString search; // what the directory is asked for
    bool serversDown;
    QString english; // the start of the status line
    QString chinese;
};

// Joins the fixture with the parameter, so open() and the other helpers work in the cases below.
// The tests written for DirectoryDlgTest are not run again for it.
class DirectoryFailureTest : public DirectoryDlgTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DirectoryFailureTest, TheStatusLineSaysWhyAndTheDialogStaysUsable)
{
    const FailureCase& c = GetParam();
    for (const int language : {resources::kLocaleEnUs, resources::kLocaleZhCn}) {
        SCOPED_TRACE(language);
        QList<QUrl> servers;
        if (c.serversDown) {
            servers = {QUrl(u"http://127.0.0.1:1"_s)};
        }
        DirectoryDlg& dialog = open(servers, language);
        if (!c.search.isEmpty()) {
            dialog.item<QLineEdit>(resources::IDC_DIR_SEARCH)->setText(c.search);
            dialog.startSearch();
            waitForSearch();
        }
        const QString expected = language == resources::kLocaleZhCn ? c.chinese : c.english;
        EXPECT_TRUE(dialog.statusText().startsWith(expected)) << dialog.statusText().toStdString();
        // In the cases with a search text the table held the opening search's stations a moment
        // before, so zero rows also shows that a failure clears the old results.
        EXPECT_EQ(dialog.model().rowCount(), 0);
        EXPECT_TRUE(m_fakes.messages.texts().isEmpty()) << "a failure is no message box";
        EXPECT_TRUE(dialog.GetDlgItem(resources::IDC_DIR_SEARCH)->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryFailureTest,
                         ::testing::Values(FailureCase{"down",
                                                       {},
                                                       true,
                                                       u"The station directory cannot be reached: 127.0.0.1: "_s,
                                                       u"无法连接电台目录:127.0.0.1: "_s},
                                           FailureCase{"malformed", u"malformed"_s, false,
                                                       u"The station directory's answer could not be read ("_s,
                                                       u"无法读取电台目录的回答("_s},
                                           FailureCase{"oversized", u"oversized"_s, false,
                                                       u"The station directory's answer was larger than 8 MB"_s,
                                                       u"电台目录的回答超过 8 MB"_s}),
                         [](const ::testing::TestParamInfo<FailureCase>& param) {
                             // Becomes the end of the test's name, so `what` must be unique among
                             // the cases and made of letters, digits or underscores.
                             return std::string(param.param.what);
                         });

TEST_F(DirectoryDlgTest, NoServerFoundSaysSo)
{
    ClientOptions options;
    // Discovery is replaced by one that finds nothing, so the outcome does not depend on the
    // network of the machine running the test.
    options.discover = [] { return QList<QUrl>{}; };
    m_client = std::make_unique<DirectoryClient>(options);
    m_favicons = std::make_unique<FaviconCache>(*m_client, m_dir.filePath(u"favicons"_s));
    // The play callback and the paths of both lists are left empty, so this test must not press
    // Play or the add buttons.
    m_dialog = std::make_unique<DirectoryDlg>(
        m_fakes.services(), DirectoryWiring{*m_client, *m_favicons, {}, {}, {}, m_dir.filePath(u"WebPresets.ini"_s)});
    m_dialog->create();
    waitForSearch();
    EXPECT_EQ(m_dialog->statusText(),
              u"The station directory cannot be reached: no directory server was found (is this computer online?)."_s);
}

// Whatever the directory sends is shown as the characters it is; nothing in it is markup.
TEST_F(DirectoryDlgTest, HostileNamesAreShownAsPlainText)
{
    DirectoryDlg& dialog = open();
    dialog.item<QLineEdit>(resources::IDC_DIR_SEARCH)->setText(u"hostile"_s);
    dialog.startSearch();
    waitForSearch();
    ASSERT_EQ(dialog.model().rowCount(), 3);
    const QString shown =
        dialog.model().data(dialog.model().index(0, StationTableModel::Name), Qt::DisplayRole).toString();
    EXPECT_EQ(shown, u"<b>Bold</b> <img src=x onerror=alert(1)> Radio[31m Second line"_s);
    // Playing puts the station's name into the status line. A QLabel guesses the format of its
    // text by default and would render such tags, so the label has to be set to plain text.
    selectRow(0);
    click(resources::IDC_DIR_PLAY);
    EXPECT_EQ(dialog.item<QLabel>(resources::IDC_DIR_STATUS)->textFormat(), Qt::PlainText);
    EXPECT_TRUE(dialog.statusText().contains(u"<img src=x"_s));
}

TEST_F(DirectoryDlgTest, FaviconsAppearWhenTheyArrive)
{
    DirectoryDlg& dialog = open();
    dialog.show();
    const QModelIndex first = dialog.model().index(0, StationTableModel::Name);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.model().data(first, Qt::DecorationRole).isValid(); }, kWaitMs));
    // Looked at only after the first row's icon has come, so that the absence of one in row 2 is
    // not merely a matter of checking too early.
    EXPECT_FALSE(dialog.model().data(dialog.model().index(2, StationTableModel::Name), Qt::DecorationRole).isValid());
}

// A size remembered from a larger screen comes back within this one's work area.
TEST_F(DirectoryDlgTest, ARememberedSizeLargerThanTheScreenIsBoundedByIt)
{
    open();
    m_dialog->resize(QSize(5000, 4000));
    // The dialog is closed and destroyed before open() builds the next one, which starts from the
    // size remembered in the same WebPresets.ini.
    m_dialog->reject();
    m_dialog.reset();
    DirectoryDlg& again = open();
    const QSize room = again.screen()->availableGeometry().size();
    EXPECT_LE(again.width(), room.width());
    EXPECT_LE(again.height(), room.height());
    EXPECT_GE(again.width(), again.minimumWidth());
}

TEST_F(DirectoryDlgTest, RemembersItsSizeForTheUserAlone)
{
    // Differs from the opening size in both directions, so a dialog that merely opened at its
    // usual size again would fail the comparison below.
    const QSize bigger = open().size() + QSize(60, 40);
    m_dialog->resize(bigger);
    m_dialog->reject();
    m_dialog.reset();
    const QString file = m_dir.filePath(u"WebPresets.ini"_s);
    // The mask covers the owner (0x7000), group (0x0070) and other (0x0007) bits. It leaves out
    // 0x0700, where Qt repeats the rights of the current user and which would upset the
    // comparison. What remains must be read and write for the owner, mode 0600.
    EXPECT_EQ(QFileInfo(file).permissions() & QFile::Permissions{0x7077}, QFile::ReadOwner | QFile::WriteOwner);
    DirectoryDlg& again = open();
    EXPECT_EQ(again.size(), bigger);
    // The table takes the room; the buttons stay at the bottom edge.
    const QWidget* close = again.GetDlgItem(resources::IDCANCEL);
    EXPECT_EQ(close->geometry().right(), again.GetDlgItem(resources::IDC_DIR_RESULTS)->geometry().right());
    // Allows a margin below the button smaller than about its own height: with a button 25 high in
    // a dialog 500 high, its bottom edge must lie below 450.
    EXPECT_GT(close->geometry().bottom(), again.height() - 2 * close->height());
}

TEST_F(DirectoryDlgTest, SpeaksChinese)
{
    // The texts checked come from different places (title, buttons, table heading, filter entry
    // and the counted status line), so one of them left untranslated is noticed.
    DirectoryDlg& dialog = open({}, resources::kLocaleZhCn);
    EXPECT_EQ(dialog.windowTitle(), u"网络电台"_s);
    EXPECT_EQ(dialog.GetDlgItemText(resources::IDC_DIR_PLAY), u"播放"_s);
    EXPECT_EQ(dialog.GetDlgItemText(resources::IDC_DIR_ADD_OVERTIME), u"添加到超时列表"_s);
    EXPECT_EQ(dialog.model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"名称"_s);
    EXPECT_EQ(combo(resources::IDC_DIR_COUNTRY)->itemText(0), u"全部"_s);
    EXPECT_EQ(dialog.statusText(), u"共 5 个电台。"_s);
}

} // namespace
} // namespace orvo::directory
