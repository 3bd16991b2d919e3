// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tray_icon.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::platform {
namespace {

// Stream titles are anybody's text: what the tip shows must be the text itself, never markup
// it happens to contain.
TEST(TrayTip, ShowsItsTextAsPlainTextWhateverItHolds)
{
    for (const QString& text :
         {u"Now Playing.."_s, u"Now Playing..\nPlaying: Test Tone"_s, u"Now Playing..\nPlaying: <b>bold</b>"_s,
          u"Now Playing..\n<img src=\"http://127.0.0.1/x.png\"> & &amp; <a href=\"x\">link</a>"_s,
          u"Now Playing..\n  two  spaces  "_s, u"Now Playing..\n正在播放：电台"_s}) {
        const QString tip = plainTextTip(text);
        EXPECT_TRUE(Qt::mightBeRichText(tip)) << "shown as markup that says exactly the text";
        QTextDocument shown;
        shown.setHtml(tip);
        EXPECT_EQ(shown.toPlainText(), text) << text.toStdString();
        EXPECT_FALSE(tip.contains(u"<img"_s) || tip.contains(u"<b>"_s)) << tip.toStdString();
    }
}

} // namespace
} // namespace orvo::platform
