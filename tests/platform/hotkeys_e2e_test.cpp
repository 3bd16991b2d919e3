// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Global hotkeys against a real X server: this program starts its own Xvfb and runs Qt's xcb
// platform on it. Without Xvfb every test is skipped.
#include "platform/hotkeys.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kStopHotkey = 1128; // Alt+S
constexpr xcb_keysym_t kKeysymS = 's';
constexpr int kBadAccess = 10;

struct Xvfb {
    pid_t pid;
    std::string display;
};

// Starts Xvfb on a display it picks itself (-displayfd), so parallel runs do not collide.
std::optional<Xvfb> startXvfb()
{
    int fds[2];
    if (pipe(fds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen",
                                  "0",    "640x480x24"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return Xvfb{pid, ":" + number};
}

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// Another program on the same display.
class OtherClient {
public:
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection.get());
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, kKeysymS);
        m_keycode = codes != nullptr ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
    }

    // The X error code of grabbing Alt+S with the extra modifiers `locks`; 0 when granted.
    int grabAltS(std::uint16_t locks = 0)
    {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection.get(), 1, m_root, XCB_MOD_MASK_1 | locks,
                                                              m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(m_connection.get(), cookie);
        const int code = error != nullptr ? error->error_code : 0;
        std::free(error);
        return code;
    }
    void ungrabAltS(std::uint16_t locks = 0)
    {
        xcb_ungrab_key(m_connection.get(), m_keycode, m_root, XCB_MOD_MASK_1 | locks);
        sync();
    }

private:
    // A round trip: the server has handled everything sent before it.
    void sync()
    {
        std::free(xcb_get_input_focus_reply(m_connection.get(), xcb_get_input_focus(m_connection.get()), nullptr));
    }

    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    xcb_window_t m_root = 0;
    xcb_keycode_t m_keycode = 0;
};

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(u"xdotool"_s, arguments) == 0;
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
    if (!xdotool({u"key"_s, u"alt+s"_s})) {
        GTEST_SKIP() << "xdotool missing";
    }
    ASSERT_TRUE(activated.wait(5000));
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), kStopHotkey);

    // The lock keys are modifiers to X: the grab must cover them.
    for (const QString& lock : {u"Num_Lock"_s, u"Caps_Lock"_s}) {
        ASSERT_TRUE(xdotool({u"key"_s, lock}));
        ASSERT_TRUE(xdotool({u"key"_s, u"alt+s"_s}));
        ASSERT_TRUE(activated.wait(5000)) << lock.toStdString();
        EXPECT_EQ(activated.takeFirst().at(0).toInt(), kStopHotkey);
        ASSERT_TRUE(xdotool({u"key"_s, lock})); // off again
    }
}

TEST_F(X11HotkeysTest, HeldCombinationIsRefusedToOtherClientsUntilReleased)
{
    OtherClient other;
    {
        const auto hotkeys = orvo::platform::createGlobalHotkeys();
        ASSERT_TRUE(hotkeys->registerHotkey(kStopHotkey, Qt::AltModifier, Qt::Key_S));
        EXPECT_EQ(other.grabAltS(), kBadAccess);
        EXPECT_EQ(other.grabAltS(XCB_MOD_MASK_LOCK), kBadAccess);

        hotkeys->unregisterHotkey(kStopHotkey);
        EXPECT_EQ(other.grabAltS(), 0);
        other.ungrabAltS();

        ASSERT_TRUE(hotkeys->registerHotkey(kStopHotkey, Qt::AltModifier, Qt::Key_S));
    }
    // Destroying the hotkeys gives the keys back as well.
    EXPECT_EQ(other.grabAltS(), 0);
    other.ungrabAltS();
}

TEST_F(X11HotkeysTest, CombinationHeldElsewhereIsRefusedWithoutKeepingAnyVariant)
{
    OtherClient other;
    ASSERT_EQ(other.grabAltS(), 0);
    const auto hotkeys = orvo::platform::createGlobalHotkeys();
    EXPECT_FALSE(hotkeys->registerHotkey(kStopHotkey, Qt::AltModifier, Qt::Key_S));
    // The CapsLock variant was free, but a refused combination gives back what it got.
    OtherClient third;
    EXPECT_EQ(third.grabAltS(XCB_MOD_MASK_LOCK), 0);
    third.ungrabAltS(XCB_MOD_MASK_LOCK);
    other.ungrabAltS();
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
    ::testing::InitGoogleTest(&argc, argv);
    const std::optional<Xvfb> server = startXvfb();
    if (server) {
        qputenv("DISPLAY", QByteArray::fromStdString(server->display));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (server) {
        kill(server->pid, SIGTERM);
        waitpid(server->pid, nullptr, 0);
    }
    return result;
}
