// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Global hotkeys against a real X server: this program starts its own Xvfb and runs Qt's xcb
// platform on it. Without Xvfb every test is skipped.
#include "platform/hotkeys.h"

#include "e2e/support/x_desktop.h"
#include "e2e/support/xvfb_session.h"
#include "support/test_main.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::XDesktop;
using orvo::e2e::xdotool;
using orvo::e2e::XvfbSession;

namespace {

constexpr int kStopHotkey = 1128; // Alt+S
constexpr std::uint32_t kKeysymS = 's';
constexpr int kBadAccess = 10;
// X's modifier bit of CapsLock (LockMask).
constexpr std::uint16_t kCapsLock = 2;

// The X server of this program, started before the application; each XDesktop on it is
// another program on the same display.
XvfbSession& server()
{
    static XvfbSession session;
    return session;
}

class X11HotkeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "no X server (Xvfb missing)";
        }
    }
};

TEST_F(X11HotkeysTest, AltSArrivesAlsoWithNumLockAndCapsLockOn)
{
    const auto hotkeys = orvo::platform::createGlobalHotkeys();
    ASSERT_TRUE(hotkeys->registerHotkey(kStopHotkey, Qt::AltModifier, Qt::Key_S));
    QSignalSpy activated(hotkeys.get(), &orvo::platform::GlobalHotkeys::activated);
    if (!xdotool(server().environment(), {u"key"_s, u"alt+s"_s})) {
        GTEST_SKIP() << "xdotool missing";
    }
    ASSERT_TRUE(activated.wait(5000));
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), kStopHotkey);

    // The lock keys are modifiers to X: the grab must cover them.
    for (const QString& lock : {u"Num_Lock"_s, u"Caps_Lock"_s}) {
        ASSERT_TRUE(xdotool(server().environment(), {u"key"_s, lock}));
        ASSERT_TRUE(xdotool(server().environment(), {u"key"_s, u"alt+s"_s}));
        ASSERT_TRUE(activated.wait(5000)) << lock.toStdString();
        EXPECT_EQ(activated.takeFirst().at(0).toInt(), kStopHotkey);
        ASSERT_TRUE(xdotool(server().environment(), {u"key"_s, lock})); // off again
    }
}

TEST_F(X11HotkeysTest, HeldCombinationIsRefusedToOtherClientsUntilReleased)
{
    const XDesktop other(server().display());
    {
        const auto hotkeys = orvo::platform::createGlobalHotkeys();
        ASSERT_TRUE(hotkeys->registerHotkey(kStopHotkey, Qt::AltModifier, Qt::Key_S));
        EXPECT_EQ(other.grabAltKey(kKeysymS), kBadAccess);
        EXPECT_EQ(other.grabAltKey(kKeysymS, kCapsLock), kBadAccess);

        hotkeys->unregisterHotkey(kStopHotkey);
        EXPECT_EQ(other.grabAltKey(kKeysymS), 0);
        other.ungrabAltKey(kKeysymS);

        ASSERT_TRUE(hotkeys->registerHotkey(kStopHotkey, Qt::AltModifier, Qt::Key_S));
    }
    // Destroying the hotkeys gives the keys back as well.
    EXPECT_EQ(other.grabAltKey(kKeysymS), 0);
    other.ungrabAltKey(kKeysymS);
}

TEST_F(X11HotkeysTest, CombinationHeldElsewhereIsRefusedWithoutKeepingAnyVariant)
{
    const XDesktop other(server().display());
    ASSERT_EQ(other.grabAltKey(kKeysymS), 0);
    const auto hotkeys = orvo::platform::createGlobalHotkeys();
    EXPECT_FALSE(hotkeys->registerHotkey(kStopHotkey, Qt::AltModifier, Qt::Key_S));
    // The CapsLock variant was free, but a refused combination gives back what it got.
    const XDesktop third(server().display());
    EXPECT_EQ(third.grabAltKey(kKeysymS, kCapsLock), 0);
    third.ungrabAltKey(kKeysymS, kCapsLock);
    other.ungrabAltKey(kKeysymS);
}

TEST_F(X11HotkeysTest, TwoIdsCannotShareOneCombination)
{
    const auto hotkeys = orvo::platform::createGlobalHotkeys();
    ASSERT_TRUE(hotkeys->registerHotkey(1, Qt::AltModifier, Qt::Key_S));
    EXPECT_FALSE(hotkeys->registerHotkey(2, Qt::AltModifier, Qt::Key_S));
    EXPECT_TRUE(hotkeys->registerHotkey(2, Qt::AltModifier, Qt::Key_A));
    // Registering an id again moves it to the new combination.
    EXPECT_TRUE(hotkeys->registerHotkey(1, Qt::AltModifier, Qt::Key_W));
    EXPECT_TRUE(hotkeys->registerHotkey(3, Qt::AltModifier, Qt::Key_S));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform once, when the application is made: the server must run by then.
    const bool haveServer = server().start(false, {640, 480});
    if (haveServer) {
        server().exportDisplay();
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int result =
        orvo::test::runTests(argc, argv, [](int& count, char** values) -> std::unique_ptr<QCoreApplication> {
            return std::make_unique<QApplication>(count, values);
        });
    server().stop();
    return result;
}
