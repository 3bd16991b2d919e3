// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/hotkeys.h"
#include "platform/shell_opener.h"

#include <QDesktopServices>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::platform {
namespace {

// Stands in for the browser: QDesktopServices hands it the address instead of xdg-open.
class UrlCatcher final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class DesktopShellTest : public ::testing::Test {
protected:
    DesktopShellTest()
    {
        QDesktopServices::setUrlHandler(u"http"_s, &catcher, "open");
        QDesktopServices::setUrlHandler(u"https"_s, &catcher, "open");
    }
    ~DesktopShellTest() override
    {
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QDesktopServices::unsetUrlHandler(u"https"_s);
    }
    UrlCatcher catcher;
    DesktopShellOpener shell;
};

TEST_F(DesktopShellTest, OpensAddressesAsTheUserTypesThem)
{
    EXPECT_TRUE(shell.open(u"https://127.0.0.1:8443/help"_s));
    EXPECT_TRUE(shell.open(u"127.0.0.1:8000/zh"_s)); // no scheme: a web address all the same
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl(u"https://127.0.0.1:8443/help"_s));
    EXPECT_EQ(catcher.urls[1], QUrl(u"http://127.0.0.1:8000/zh"_s));
}

TEST_F(DesktopShellTest, EmptyAddressOpensNothing)
{
    EXPECT_FALSE(shell.open(QString()));
    EXPECT_FALSE(shell.open(u"  "_s));
    EXPECT_TRUE(catcher.urls.isEmpty());
}

// Offscreen (and on Wayland) there is no X server to grab keys from.
TEST(GlobalHotkeys, WithoutX11NothingRegisters)
{
    const std::unique_ptr<GlobalHotkeys> hotkeys = createGlobalHotkeys();
    EXPECT_FALSE(hotkeys->registerHotkey(1128, Qt::AltModifier, Qt::Key_S));
    hotkeys->unregisterHotkey(1128);
}

} // namespace
} // namespace orvo::platform

#include "seams_test.moc"
