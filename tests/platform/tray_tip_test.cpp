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
          u"Now Playing..\n正在播放：电台"_s, u"<b>bold</b> first\n<i>and</i> &lt; second"_s,
          u"&lt;first&gt;\nsecond"_s}) {
        const QString tip = plainTextTip(text);
        // What a tool tip shows of `tip`: markup when it looks like markup, else the text itself.
        QString shown = tip;
        if (Qt::mightBeRichText(tip)) {
            QTextDocument document;
            document.setHtml(tip);
            shown = document.toPlainText();
        }
        EXPECT_EQ(shown, text) << tip.toStdString();
    }
}

} // namespace
} // namespace orvo::platform
