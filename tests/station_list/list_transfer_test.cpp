// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Download and Upload in the two list editors: stations come into the rows (not the file),
// lists go out to files other players read, and each failure is told.
#include "favorites/favoriteeditdlg.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "overtime/playlistdlg.h"
#include "platform/list_view.h"
#include "playlists/playlist_read.h"
#include "resources/resource_ids.h"
#include "station_list/list_transfer_prompts.h"
#include "support/dialog_driver.h"
#include "support/fake_services.h"
#include "support/printers.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvo::station_list::test {
namespace {

using orvo::test::clickItem;
using orvo::test::showActive;
using orvo::test::tickRows;
using Stations = QList<Station>;

// Given to the first stored station alone, so the tests hold one station with an identity and one
// without.
const QString kUuid = u"9617a958-0601-11e8-ae97-52543be04c81"_s;
// What open() stores unless told otherwise. The address of Stored comes back in kDownloaded in
// another spelling, which is how the "already in the list" count gets its one.
const Stations kStored{{u"Stored"_s, u"http://127.0.0.1/stored"_s, kUuid}, {u"Plain"_s, u"http://127.0.0.1/plain"_s}};

// Favorites and OverTime offer the same four names (Editor, kFileName, read, write), so one test
// body compiles for both editors. A name added to one is needed in the other as soon as a typed
// test uses it.
struct Favorites {
    using Editor = favorites::FavoriteEditDlg;
    static constexpr const char* kFileName = "Favorites.xml";
    static Stations read(const QString& path) { return favorites::ReadFavorites(path); }
    // Drops the writer's messages and keeps just its ok flag; open() turns a false into a test
    // failure.
    static bool write(const Stations& stations, const QString& path)
    {
        return favorites::ReplaceFavorites([](const QString&) {}, stations, path).ok;
    }
};

struct OverTime {
    using Editor = overtime::PlayListDlg;
    static constexpr const char* kFileName = "Playlist.xml";
    static Stations read(const QString& path) { return overtime::ReadOverTimeStations(path); }
    static bool write(const Stations& stations, const QString& path)
    {
        return overtime::ReplaceOverTimeStations({}, stations, path).ok;
    }
};

// Answers Download's and Upload's questions as the test queued them; counts what was asked.
class ScriptedPrompts final : public ListTransferPrompts {
public:
    // The window and the language are ignored, since the answer was queued beforehand by the test.
    std::optional<DownloadSource> askDownloadSource(QWidget*, resources::Language) override
    {
        ++asked;
        return take(downloads);
    }
    std::optional<UploadTarget> askUploadTarget(QWidget*, resources::Language) override
    {
        ++asked;
        return take(uploads);
    }
    std::deque<std::optional<DownloadSource>> downloads;
    std::deque<std::optional<UploadTarget>> uploads;
    int asked = 0;

private:
    // An empty queue and a queued nullopt give the same result, so a question no test prepared for
    // counts as cancelled instead of blocking the run.
    template <class T> static std::optional<T> take(std::deque<std::optional<T>>& queue)
    {
        if (queue.empty()) {
            return std::nullopt;
        }
        // Copied before pop_front(), which destroys the element that front() refers to.
        std::optional<T> next = queue.front();
        queue.pop_front();
        return next;
    }
};

// One HTTP answer per connection, as a small web server gives a list.
class ListServer final {
public:
    // The answer is the whole reply as sent on the wire: status line, headers, blank line and
    // body.
    explicit ListServer(QByteArray answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (socket->readAll().contains("\r\n\r\n")) {
                        socket->write(m_answer);
                        // Closes after the pending bytes are written. An answer without a
                        // Content-Length, as in the windows-1251 test, has its end marked by this
                        // close alone.
                        socket->disconnectFromHost();
                    }
                });
                // A pending socket is a child of the server and would otherwise stay until the
                // server is destroyed.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // With no port given the system picks a free one, so tests running side by side do not
        // collide. url() depends on this having been done.
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const { return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path); }

private:
    QTcpServer m_server;
    QByteArray m_answer;
};

// A test opens an editor on a list file in its own temporary folder, queues an answer for the next
// question, clicks a button, and then compares the rows, the file and the messages. The test
// bodies write this-> because the members sit in a base class that depends on the template
// parameter.
template <class List> class ListTransferTest : public ::testing::Test {
protected:
    using Editor = typename List::Editor;

    QString path() const { return m_dir.filePath(QString::fromUtf8(List::kFileName)); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        // The file is flushed and closed when this object goes out of scope, so the bytes are on
        // disk when the helper returns.
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // Stores the list first, then builds and shows the editor on that file. Calling it again
    // rewrites the same file, so a second editor starts from its own list whatever the first one
    // did.
    std::unique_ptr<Editor> open(const Stations& stored = kStored)
    {
        EXPECT_TRUE(List::write(stored, path()));
        auto dialog = std::make_unique<Editor>(m_services.services(), nullptr, path());
        auto prompts = std::make_unique<ScriptedPrompts>();
        // Taken before the move, as the unique_ptr is empty afterwards. The pointer does not own
        // the prompts and follows the editor opened last, so downloadFrom() must be given that
        // editor.
        m_prompts = prompts.get();
        dialog->setTransferPrompts(std::move(prompts));
        dialog->create();
        EXPECT_TRUE(showActive(*dialog));
        // Leaves out whatever opening the editor reported, so a test counts the messages of its
        // own clicks.
        m_services.messages.clear();
        return dialog;
    }
    void downloadFrom(Editor& dialog, const DownloadSource& source)
    {
        // Queued before the click, because the click is what asks the question.
        m_prompts->downloads.push_back(source);
        clickItem(dialog, resources::IDC_BUTTON_DOWNLOAD);
    }
    QStringList messages() const { return m_services.messages.texts(); }

    // Editors are locals of the test bodies, so they are gone before the folder and the services
    // they were given.
    QTemporaryDir m_dir;
    orvo::test::FakeServices m_services;
    ScriptedPrompts* m_prompts = nullptr;
};

using Lists = ::testing::Types<Favorites, OverTime>;
TYPED_TEST_SUITE(ListTransferTest, Lists);

// One station for each outcome: the first is Stored again, with the scheme in capitals and the
// default port 80 spelled out; the second takes the identity from the line before its EXTINF;
// Broken has an address that is not accepted; Radio Two is new and has no identity. That makes 2
// added, 1 already there and 1 without an address.
const QByteArray kDownloaded = "#EXTM3U\n"
                               "#EXTINF:-1,Stored again\nHTTP://127.0.0.1:80/stored\n"
                               "#RADIOBROWSERUUID:b2c1a7d4-7f3c-4e6a-8d19-0c2f5e8a1b03\n"
                               "#EXTINF:-1,北京音乐广播\nhttp://127.0.0.1/bj\n"
                               "#EXTINF:-1,Broken\njavascript:alert(1)\n"
                               "#EXTINF:-1,Radio Two\nhttp://127.0.0.1/two\n";
// In the order of the downloaded file, since new rows go below the stored ones in that order.
const Stations kAdded{{u"北京音乐广播"_s, u"http://127.0.0.1/bj"_s, u"b2c1a7d4-7f3c-4e6a-8d19-0c2f5e8a1b03"_s},
                      {u"Radio Two"_s, u"http://127.0.0.1/two"_s}};

// Download is a change like any other: the rows take the stations, OK writes them, identity
// and all, and Cancel would have dropped them.
TYPED_TEST(ListTransferTest, DownloadAddsNewStationsToTheRowsAndSaysWhatCameIn)
{
    this->writeFile(u"other.m3u"_s, kDownloaded);
    const auto dialog = this->open();
    // The first field of the source is a file and the second an address; each test fills one and
    // leaves the other empty.
    this->downloadFrom(*dialog, {this->file(u"other.m3u"_s), {}});

    EXPECT_EQ(dialog->rows(), kStored + kAdded);
    EXPECT_EQ(dialog->list()->itemText(2, 0), QString()); // marked as rows added later
    EXPECT_EQ(this->messages(), QStringList{u"2 stations added, 1 already in the list, 1 without an address"_s});
    // The file still holds the two old stations at this point; the four are written by OK below.
    EXPECT_EQ(TypeParam::read(this->path()), kStored);

    clickItem(*dialog, resources::IDOK);
    EXPECT_EQ(TypeParam::read(this->path()), kStored + kAdded);
}

TYPED_TEST(ListTransferTest, CancelDropsWhatWasDownloaded)
{
    this->writeFile(u"other.m3u"_s, kDownloaded);
    const auto dialog = this->open();
    this->downloadFrom(*dialog, {this->file(u"other.m3u"_s), {}});
    clickItem(*dialog, resources::IDCANCEL);
    EXPECT_EQ(TypeParam::read(this->path()), kStored);
}

TYPED_TEST(ListTransferTest, TheSummaryIsInTheUsersLanguage)
{
    // Set before open(), so the editor lives in this language from its creation on.
    this->m_services.locale = platform::SystemLocale(resources::kLocaleZhCn);
    this->writeFile(u"other.m3u"_s, kDownloaded);
    const auto dialog = this->open();
    this->downloadFrom(*dialog, {this->file(u"other.m3u"_s), {}});
    EXPECT_EQ(this->messages(), QStringList{u"已添加 2 个电台，1 个已在列表中，1 个没有地址"_s});
}

// Upload writes the rows as they stand (not the file), and Download of that file into an
// editor brings back exactly those rows.
TYPED_TEST(ListTransferTest, UploadWritesTheRowsThatDownloadBringsBack)
{
    for (const playlists::WriteFormat format :
         {playlists::WriteFormat::M3u, playlists::WriteFormat::Pls, playlists::WriteFormat::Xspf}) {
        // A name of its own for each format, so one lap cannot read back the file of another.
        const QString name = this->file(u"out."_s + playlists::extensionOf(format));
        SCOPED_TRACE(name.toStdString());
        const auto dialog = this->open();
        this->m_prompts->downloads.push_back(std::nullopt); // cancelled: nothing happens
        clickItem(*dialog, resources::IDC_BUTTON_DOWNLOAD);
        EXPECT_TRUE(this->messages().isEmpty());
        this->writeFile(u"other.m3u"_s, kDownloaded);
        this->downloadFrom(*dialog, {this->file(u"other.m3u"_s), {}});
        // Removes the summary of the download, so that the next check sees the message of the
        // upload alone.
        this->m_services.messages.clear();
        this->m_prompts->uploads.push_back(UploadTarget{name, format});
        clickItem(*dialog, resources::IDC_BUTTON_UPLOAD);
        // 4 is the 2 stored rows plus the 2 downloaded. OK was not pressed and the list file still
        // has 2, so this count shows that the rows were written. The message gives the bare file
        // name, without its folder.
        EXPECT_EQ(this->messages(), QStringList{u"4 stations were written to %1."_s.arg(QFileInfo(name).fileName())});

        // Starting from no rows, nothing counts as already in the list and all 4 stations must
        // come back. From here on m_prompts belongs to this second editor.
        const auto empty = this->open({});
        this->downloadFrom(*empty, {name, {}});
        EXPECT_EQ(empty->rows(), kStored + kAdded);
    }
}

TYPED_TEST(ListTransferTest, AnUploadThatFailsSaysWhy)
{
    const auto dialog = this->open();
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const QString name = this->file(u"missing/out.m3u"_s);
    this->m_prompts->uploads.push_back(UploadTarget{name, playlists::WriteFormat::M3u});
    clickItem(*dialog, resources::IDC_BUTTON_UPLOAD);
    ASSERT_EQ(this->messages().size(), 1);
    // arg() replaces both places with the same path. The comparison stops there because the reason
    // that follows is not fixed by this test.
    EXPECT_TRUE(this->messages().first().startsWith(u"Could not save %1 / 无法保存 %1"_s.arg(name)))
        << this->messages().first().toStdString();
    EXPECT_TRUE(dialog->isVisible());
}

TYPED_TEST(ListTransferTest, AFileThatGivesNoStationsSaysWhyAndAddsNothing)
{
    this->writeFile(u"page.html"_s, "<!DOCTYPE html><html><body>404</body></html>");
    // One byte above the limit, the smallest size that must be refused.
    this->writeFile(u"big.m3u"_s, QByteArray(playlists::kMaxListBytes + 1, '#'));
    ASSERT_TRUE(QDir(this->m_dir.path()).mkdir(u"folder.m3u"_s));
    // A pipe nobody writes into would block the window for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(this->file(u"pipe.m3u"_s)).constData(), 0600), 0);
    const auto dialog = this->open();
    this->downloadFrom(*dialog, {this->file(u"page.html"_s), {}});
    this->downloadFrom(*dialog, {this->file(u"big.m3u"_s), {}});
    this->downloadFrom(*dialog, {this->file(u"folder.m3u"_s), {}});
    this->downloadFrom(*dialog, {this->file(u"gone.m3u"_s), {}});
    this->downloadFrom(*dialog, {this->file(u"pipe.m3u"_s), {}});
    const QStringList texts = this->messages();
    // Five failed downloads give one message each, in the order of the clicks, so the indexes
    // below match the calls above.
    ASSERT_EQ(texts.size(), 5);
    EXPECT_TRUE(texts[0].startsWith(u"This is not a station list that can be read"_s)) << texts[0].toStdString();
    EXPECT_EQ(texts[1], u"The list is larger than 16 MB and was not read."_s);
    EXPECT_TRUE(texts[2].startsWith(u"folder.m3u could not be read: "_s)) << texts[2].toStdString();
    EXPECT_TRUE(texts[3].startsWith(u"gone.m3u could not be read: "_s)) << texts[3].toStdString();
    EXPECT_EQ(texts[4], u"pipe.m3u could not be read: it is not a file"_s);
    EXPECT_EQ(dialog->rows(), kStored);
}

// An address is fetched without waiting on it: the editor stays usable, Download waits for the
// one under way, and the server's charset and address are the list's.
TYPED_TEST(ListTransferTest, DownloadFromAnAddressFetchesTheListWithoutWaiting)
{
    // The five bytes of the name spell Радио in windows-1251, and just the Content-Type header
    // says so. The relative live.mp3 is resolved against /lists/all.m3u and becomes
    // /lists/live.mp3.
    const ListServer server("HTTP/1.0 200 OK\r\nContent-Type: audio/x-mpegurl; charset=windows-1251\r\n\r\n"
                            "#EXTM3U\n#EXTINF:-1,\xD0\xE0\xE4\xE8\xEE\nlive.mp3\n");
    const auto dialog = this->open();
    this->downloadFrom(*dialog, {{}, server.url(u"/lists/all.m3u"_s)});
    EXPECT_TRUE(dialog->isDownloading());
    EXPECT_FALSE(dialog->GetDlgItem(resources::IDC_BUTTON_DOWNLOAD)->isEnabled());
    // The server lives in the thread of the test, so it can answer only while events are
    // processed. qWaitFor() does that, for at most 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isDownloading(); }, 10000));
    EXPECT_TRUE(dialog->GetDlgItem(resources::IDC_BUTTON_DOWNLOAD)->isEnabled());
    // The extra parentheses keep the commas inside the braces from splitting the arguments of the
    // macro.
    EXPECT_EQ(dialog->rows(), (kStored + Stations{{u"Радио"_s, server.url(u"/lists/live.mp3"_s)}}));
    EXPECT_EQ(this->messages(), QStringList{u"1 station added"_s});
}

TYPED_TEST(ListTransferTest, AnAddressThatGivesNoListSaysWhy)
{
    const ListServer missing("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    const auto dialog = this->open();
    // Refused by its scheme, with no fetch started. Download must stay usable after it, or the
    // next click would do nothing and the wait for two messages would run out.
    this->downloadFrom(*dialog, {{}, u"ftp://127.0.0.1/list.m3u"_s});
    this->downloadFrom(*dialog, {{}, missing.url(u"/list.m3u"_s)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->messages().size() == 2; }, 10000));
    EXPECT_EQ(this->messages()[0], u"Only http and https addresses can be downloaded."_s);
    EXPECT_TRUE(this->messages()[1].startsWith(u"The list could not be downloaded: "_s))
        << this->messages()[1].toStdString();
    EXPECT_EQ(dialog->rows(), kStored);
}

// Closing the editor ends its download: nothing arrives afterwards in a dialog that is gone.
TYPED_TEST(ListTransferTest, ClosingTheEditorEndsItsDownload)
{
    QTcpServer silent; // takes the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto dialog = this->open();
    this->downloadFrom(*dialog, {{}, u"http://127.0.0.1:%1/list.m3u"_s.arg(silent.serverPort())});
    // Waits until the fetch has reached the server, so that the editor is destroyed in the middle
    // of a download and not before it.
    ASSERT_TRUE(silent.waitForNewConnection(5000));
    QTcpSocket* connection = silent.nextPendingConnection();
    ASSERT_NE(connection, nullptr);
    dialog.reset();
    // waitForDisconnected() gives the socket up to 100 ms on each try to notice that the other end
    // has closed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return connection->state() != QAbstractSocket::ConnectedState || connection->waitForDisconnected(100); },
        5000));
    // The messages are kept by the fixture, so they can still be read now that the dialog is gone.
    EXPECT_TRUE(this->messages().isEmpty());
}

// The identity belongs to a station, not to a row: it moves with Instead and goes with Delete.
TYPED_TEST(ListTransferTest, TheIdentityFollowsItsStation)
{
    const auto dialog = this->open();
    tickRows(*dialog->list(), {0, 1});
    clickItem(*dialog, resources::IDC_BUTTON_INSTEAD);
    // Instead has exchanged the two ticked rows: Plain is now row 0 and Stored, with its identity,
    // row 1.
    EXPECT_EQ(dialog->rows(), (Stations{kStored[1], kStored[0]}));
    tickRows(*dialog->list(), {0});
    // Whatever was ticked before, these two calls leave row 1 as the one ticked row. Delete then
    // takes Stored, and Plain must remain without having picked up an identity.
    dialog->list()->setCheck(1, true);
    dialog->list()->setCheck(0, false);
    clickItem(*dialog, resources::IDC_BUTTON_DELETE);
    EXPECT_EQ(dialog->rows(), Stations{kStored[1]});
}

// The desktop's own prompts, as a user meets them: Download's menu, the line for an address, the
// save dialog whose chosen type decides the format and gives the name its ending.
TEST(DialogTransferPrompts, AskWhatDownloadAndUploadNeed)
{
    QTemporaryDir dir;
    QWidget anchor;
    anchor.show();
    const std::unique_ptr<ListTransferPrompts> prompts = makeDialogTransferPrompts();

    // The menu, then the address line, answered as they come up.
    QTimer::singleShot(100, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions().at(1)->text(), u"从网址…"_s);
        // Started before the key press, which can open the address line and may not return until
        // that is closed.
        QTimer::singleShot(100, [] {
            auto* line = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(line, nullptr);
            line->setTextValue(u"  http://127.0.0.1/list.m3u "_s);
            line->accept();
        });
        // Makes the second entry the current one, so that Return chooses it.
        menu->setActiveAction(menu->actions().at(1));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const std::optional<DownloadSource> source = prompts->askDownloadSource(&anchor, resources::Language::Chinese);
    ASSERT_TRUE(source);
    // The spaces typed around the address are gone.
    EXPECT_EQ(source->address, u"http://127.0.0.1/list.m3u"_s);
    EXPECT_TRUE(source->file.isEmpty());

    // Closing the menu without a choice counts as cancelling and gives no source.
    QTimer::singleShot(100, [] { QApplication::activePopupWidget()->close(); });
    EXPECT_FALSE(prompts->askDownloadSource(&anchor, resources::Language::English));

    struct Saved {
        const char* typed;
        const char* filter;
        const char* file;
        playlists::WriteFormat format;
    };
    // A name without an ending gets that of the chosen type: "mine" under PLS becomes mine.pls. A
    // known ending wins over the type, so "mine.xspf" under M3U is written as XSPF, and M3U8 is
    // recognised in capitals and left as typed.
    const Saved cases[] = {
        {"mine", "PLS (*.pls)", "mine.pls", playlists::WriteFormat::Pls},
        {"mine.xspf", "M3U (*.m3u)", "mine.xspf", playlists::WriteFormat::Xspf},
        {"mine.M3U8", "XSPF (*.xspf)", "mine.M3U8", playlists::WriteFormat::M3u},
    };
    for (const Saved& c : cases) {
        SCOPED_TRACE(c.typed);
        // Capturing c by reference holds because askUploadTarget() returns after this has run,
        // within the same lap.
        QTimer::singleShot(200, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            files->setDirectory(dir.path());
            files->selectNameFilter(QString::fromLatin1(c.filter));
            // Typed into the name line, as a user does.
            auto* name = files->findChild<QLineEdit*>(u"fileNameEdit"_s);
            // This name belongs to the line in Qt's own file dialog; a native dialog of the
            // desktop has no such child.
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromLatin1(c.typed));
            // Called by name because accept() is protected in QFileDialog.
            QMetaObject::invokeMethod(files, "accept");
        });
        const std::optional<UploadTarget> target = prompts->askUploadTarget(&anchor, resources::Language::English);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->file, dir.filePath(QString::fromLatin1(c.file)));
        EXPECT_EQ(target->format, c.format);
    }
}

} // namespace
} // namespace orvo::station_list::test
