// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_list/list_transfer_prompts.h"

#include "resources/text_pair.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace orvo::station_list {
namespace {

using playlists::WriteFormat;

// Asks the user where a station list should be read from or written to, through a popup menu and
// Qt's standard dialogs. The answers are returned as plain values: this code opens no file and
// fetches no address itself. One filter table serves both the save dialog's choices and the
// recognition of file endings, so the two agree on the formats offered. Giving up at any step
// yields an empty optional.
constexpr resources::TextPair kFromFile{"From a file…", "从文件…"};
constexpr resources::TextPair kFromAddress{"From an address…", "从网址…"};
constexpr resources::TextPair kOpenCaption{"Download a station list", "下载电台列表"};
constexpr resources::TextPair kOpenFilter{"Station lists (*.m3u *.m3u8 *.pls *.xspf *.asx *.json *.csv);;All files (*)",
                                          "电台列表 (*.m3u *.m3u8 *.pls *.xspf *.asx *.json *.csv);;所有文件 (*)"};
constexpr resources::TextPair kAddressLabel{"Address of the station list (http or https):",
                                            "电台列表的地址（http 或 https）："};
constexpr resources::TextPair kSaveCaption{"Upload the station list", "上传电台列表"};
constexpr resources::TextPair kDefaultName{"stations", "电台"};

struct FormatFilter {
    WriteFormat format;
    const char* filter;
};
// In the order the save dialog offers them; the first is the one it starts with.
constexpr std::array kFilters{
    FormatFilter{WriteFormat::M3u, "M3U (*.m3u)"},
    FormatFilter{WriteFormat::Pls, "PLS (*.pls)"},
    FormatFilter{WriteFormat::Xspf, "XSPF (*.xspf)"},
};

// Visible only in this file; callers get it from makeDialogTransferPrompts() through the
// ListTransferPrompts interface.
class DialogTransferPrompts final : public ListTransferPrompts {
public:
    std::optional<DownloadSource> askDownloadSource(QWidget* anchor, resources::Language language) override
    {
        QMenu menu(anchor);
        QAction* file = menu.addAction(resources::text(language, kFromFile));
        QAction* address = menu.addAction(resources::text(language, kFromAddress));
        // Opens just below the anchor's bottom left corner and waits. Dismissing the menu gives a
        // null action, which matches neither entry and falls through to the empty result.
        const QAction* chosen = menu.exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
        if (chosen == file) {
            const QString name = QFileDialog::getOpenFileName(anchor, resources::text(language, kOpenCaption),
                                                              QDir::homePath(), resources::text(language, kOpenFilter));
            // Exactly one of the source's two members is filled: the file name here, the address
            // in the other branch.
            return name.isEmpty() ? std::nullopt : std::optional(DownloadSource{name, {}});
        }
        if (chosen == address) {
            // An address just copied is what the user most likely wants.
            const QString copied = QApplication::clipboard()->text().trimmed();
            // Offers the clipboard only when it starts with "http" in any case and is a single
            // line; otherwise the field starts empty. This only prefills the field and does not
            // check what the user then types.
            const QString offered =
                copied.startsWith(u"http"_s, Qt::CaseInsensitive) && !copied.contains(u'\n') ? copied : QString();
            bool ok = false;
            const QString typed =
                QInputDialog::getText(anchor, resources::text(language, kOpenCaption),
                                      resources::text(language, kAddressLabel), QLineEdit::Normal, offered, &ok);
            // Needs both OK and some text besides spaces, so confirming a blank field counts as
            // cancelling.
            return ok && !typed.trimmed().isEmpty() ? std::optional(DownloadSource{{}, typed.trimmed()}) : std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<UploadTarget> askUploadTarget(QWidget* anchor, resources::Language language) override
    {
        QStringList filters;
        for (const FormatFilter& filter : kFilters) {
            filters.append(QString::fromLatin1(filter.filter));
        }
        // Goes in as the filter to start with and comes back as the one the user picked, which is
        // compared with the table below.
        QString selected = filters.first();
        const QString suggested = QDir::home().filePath(resources::text(language, kDefaultName) + u".m3u"_s);
        QString name = QFileDialog::getSaveFileName(anchor, resources::text(language, kSaveCaption), suggested,
                                                    filters.join(u";;"_s), &selected);
        if (name.isEmpty()) {
            return std::nullopt;
        }
        // An ending the user typed outranks the chosen type: "list.pls" is written as PLS even
        // with the M3U filter selected.
        if (const std::optional<WriteFormat> named = formatOfFileName(name)) {
            return UploadTarget{name, *named};
        }
        // No ending of ours: the chosen type decides, and gives the name its ending.
        WriteFormat format = WriteFormat::M3u;
        for (const FormatFilter& filter : kFilters) {
            if (selected == QString::fromLatin1(filter.filter)) {
                format = filter.format;
            }
        }
        // Appends rather than replaces, so a dot inside the name survives: "my.radio" with the PLS
        // filter becomes "my.radio.pls".
        name += u'.' + playlists::extensionOf(format);
        return UploadTarget{name, format};
    }
};

} // namespace

std::unique_ptr<ListTransferPrompts> makeDialogTransferPrompts()
{
    return std::make_unique<DialogTransferPrompts>();
}

std::optional<playlists::WriteFormat> formatOfFileName(const QString& file)
{
    // Takes only what follows the last dot, in lower case: "My.List.PLS" gives "pls". A name
    // without a dot gives an empty suffix.
    const QString suffix = QFileInfo(file).suffix().toLower();
    for (const FormatFilter& filter : kFilters) {
        if (suffix == playlists::extensionOf(filter.format)) {
            return filter.format;
        }
    }
    // Has no entry in the filter table, so it needs its own test; such a name keeps its ending and
    // is written as M3U.
    if (suffix == u"m3u8"_s) {
        return WriteFormat::M3u;
    }
    return std::nullopt;
}

} // namespace orvo::station_list
