// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_view.h"
#include "player/vlc_player.h"

#include "support/fake_player.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using orvo::player::Player;
using orvo::player::PlayerView;
using orvo::player::VlcPlayer;

namespace {

constexpr orvo::resources::Language kEnglish = orvo::resources::Language::English;

template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

TEST(PlayerView, ButtonsAndSliderAskForTheirActions)
{
    PlayerView view(kEnglish);
    QSignalSpy play(&view, &PlayerView::playClicked);
    QSignalSpy stop(&view, &PlayerView::stopClicked);
    QSignalSpy mute(&view, &PlayerView::muteToggled);
    QSignalSpy volume(&view, &PlayerView::volumeChosen);

    QTest::mouseClick(child<QToolButton>(&view, "play"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(&view, "stop"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(&view, "mute"), Qt::LeftButton);
    child<QSlider>(&view, "volume")->setValue(30);

    EXPECT_EQ(play.count(), 1);
    EXPECT_EQ(stop.count(), 1);
    ASSERT_EQ(mute.count(), 1);
    EXPECT_TRUE(mute.at(0).at(0).toBool());
    ASSERT_EQ(volume.count(), 1);
    EXPECT_EQ(volume.at(0).at(0).toInt(), 30);
}

// The player pushes its settings into the view; an echo back would loop or undo a hotkey.
TEST(PlayerView, ShowingSettingsDoesNotEchoThem)
{
    PlayerView view(kEnglish);
    QSignalSpy mute(&view, &PlayerView::muteToggled);
    QSignalSpy volume(&view, &PlayerView::volumeChosen);
    view.showSettings(true, 35);
    EXPECT_TRUE(child<QToolButton>(&view, "mute")->isChecked());
    EXPECT_EQ(child<QSlider>(&view, "volume")->value(), 35);
    EXPECT_EQ(mute.count(), 0);
    EXPECT_EQ(volume.count(), 0);
}

TEST(PlayerView, DoubleClickOnTheViewOrItsStatusLineIsReported)
{
    PlayerView view(kEnglish);
    view.resize(330, 28);
    view.show();
    QSignalSpy clicks(&view, &PlayerView::doubleClicked);

    QTest::mouseDClick(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(1, 1));
    QLabel* status = child<QLabel>(&view, "status");
    QTest::mouseDClick(status, Qt::RightButton, Qt::ControlModifier, QPoint(3, 4));

    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).value<short>(), 1); // left
    EXPECT_EQ(clicks.at(0).at(1).value<short>(), 1); // Shift
    EXPECT_EQ(clicks.at(1).at(0).value<short>(), 2); // right
    EXPECT_EQ(clicks.at(1).at(1).value<short>(), 2); // Ctrl
    const QPoint inView = status->mapTo(&view, QPoint(3, 4));
    EXPECT_EQ(clicks.at(1).at(2).toInt(), inView.x());
    EXPECT_EQ(clicks.at(1).at(3).toInt(), inView.y());
}

// Stream titles come from the network: markup in them is shown, never interpreted, and a long
// one is cut to the room there is rather than widening the window.
TEST(PlayerView, StatusIsPlainTextAndElided)
{
    PlayerView view(kEnglish);
    view.resize(330, 28);
    view.show();
    const QString title = u"Playing: <b>Loud</b> <img src=x> and a very long tail that cannot fit in the bar"_s;
    view.showStatus(title);
    QLabel* status = child<QLabel>(&view, "status");
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.statusText(), title);
    EXPECT_TRUE(status->text().startsWith(u"Playing: <b>Loud</b>"_s)) << status->text().toStdString();
    EXPECT_LT(status->text().size(), title.size());
    EXPECT_LE(view.width(), 330);
}

// The status carries a station's title, which may hold markup: its tooltip must show the
// characters, not render them (and never load a picture the title names).
TEST(PlayerView, StatusTooltipShowsMarkupAsCharacters)
{
    PlayerView view(kEnglish);
    view.resize(330, 28);
    view.show();
    const QString title = u"Playing: <b>x</b><img src=file:///etc/passwd> & [*]"_s;
    view.showStatus(title);
    QLabel* status = child<QLabel>(&view, "status");
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), status->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(status, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText().toStdString(), title.toStdString());
    EXPECT_FALSE(QToolTip::text().contains(u"<img"_s));
    QToolTip::hideText();
}

// The main window's client area is about 330 x 40 pixels (389 x 97 outside).
TEST(PlayerView, FitsTheMainWindowsClientArea)
{
    PlayerView view(kEnglish);
    EXPECT_LE(view.minimumSizeHint().width(), 330);
    EXPECT_LE(view.minimumSizeHint().height(), 40);
    EXPECT_LE(view.sizeHint().height(), 40);
}

// Through the real player: the view's own controls change the player's settings (and say so,
// as every change of them does), and its double click reaches the main window as the
// player's doubleClick.
TEST(VlcPlayerView, ControlsChangeThePlayersSettings)
{
    VlcPlayer player(kEnglish, {.audioOutput = u"null"_s});
    QWidget* view = player.view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(player.view(), view);
    QSignalSpy doubleClicks(&player, &Player::doubleClick);
    QSignalSpy audio(&player, &Player::audioChanged);

    QTest::mouseClick(child<QToolButton>(view, "mute"), Qt::LeftButton);
    EXPECT_TRUE(player.settings().mute());
    // What the main window's Mute check mark follows.
    ASSERT_EQ(audio.count(), 1);
    EXPECT_TRUE(audio.at(0).at(0).toBool());
    child<QSlider>(view, "volume")->setValue(40);
    EXPECT_EQ(player.settings().volume(), 40);

    player.settings().setVolume(70);
    player.settings().setMute(false);
    EXPECT_EQ(child<QSlider>(view, "volume")->value(), 70);
    EXPECT_FALSE(child<QToolButton>(view, "mute")->isChecked());

    view->resize(330, 28);
    view->show();
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_EQ(doubleClicks.count(), 1);
}

// A window that adopted the view owns it; the player may go first without taking it along.
TEST(VlcPlayerView, AdoptedViewOutlivesThePlayer)
{
    QWidget window;
    QPointer<QWidget> view;
    {
        VlcPlayer player(kEnglish, {.audioOutput = u"null"_s});
        view = player.view();
        view->setParent(&window);
    }
    ASSERT_FALSE(view.isNull());
    QTest::mouseClick(child<QToolButton>(view, "play"), Qt::LeftButton); // no player: nothing happens
}

struct VolumeCase {
    int given;
    int kept;
};
const VolumeCase kVolumeCases[] = {{-5, 0}, {105, 100}, {50, 50}, {0, 0}, {100, 100}};

// The main window passes volume +/- 5 unchecked; the fake used by its tests must keep the
// same limits as the real player, or those tests prove nothing.
TEST(PlayerSettings, FakeAndRealPlayerKeepVolumeWithinLimits)
{
    VlcPlayer real(kEnglish, {.audioOutput = u"null"_s});
    orvo::test::FakePlayer fake;
    for (Player* player : {static_cast<Player*>(&real), static_cast<Player*>(&fake)}) {
        for (const VolumeCase& c : kVolumeCases) {
            player->settings().setVolume(c.given);
            EXPECT_EQ(player->settings().volume(), c.kept) << c.given;
        }
        player->settings().setMute(true);
        EXPECT_TRUE(player->settings().mute());
        player->settings().setMute(false);
        EXPECT_FALSE(player->settings().mute());
    }
}

TEST(FakePlayer, ReportsDoubleClicksOnItsView)
{
    orvo::test::FakePlayer fake;
    QSignalSpy doubleClicks(&fake, &Player::doubleClick);
    fake.view()->show();
    QTest::mouseDClick(fake.view(), Qt::RightButton, Qt::AltModifier, QPoint(5, 6));
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).value<short>(), 2);
    EXPECT_EQ(doubleClicks.at(0).at(1).value<short>(), 4);
}
