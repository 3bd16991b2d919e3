// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// libFuzzer target over the XML layer: the document class, the encodings, and every reader and
// writer of Config.xml, Favorites.xml and Playlist.xml.
//
// Input: byte 0 chooses the system language (bits 0-1) and the byte-order mark or wide form
// (bits 2-4), byte 1 the XML declaration; the rest is the file's body, written after them.
//
// Findings, besides anything the sanitizers report:
// - a file decoded exactly does not encode back to its own bytes;
// - an unedited save of a file that loaded cleanly does not reload cleanly to the same text,
//   or, where loading did not change the text, is not the file byte for byte;
// - saving a file not held exactly loses its bytes (no backup holds them), or the next save
//   after that makes yet another backup;
// - a writer changes such a file without a backup holding its bytes.
#include "document/markup.h"
#include "document/text_encoding.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "settings/config_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

using orvo::document::DocumentFile;
using orvo::document::Markup;
namespace detail = orvo::document::detail;

constexpr int kLanguages[] = {1033, 2052, 1028, 1049};

struct Form {
    std::string_view mark;
    int width; // bytes per character of the declaration
    bool bigEndian;
};

const Form kForms[] = {
    {"", 1, false},
    {"\xEF\xBB\xBF", 1, false},
    {"\xFF\xFE", 2, false},
    {"\xFE\xFF", 2, true},
    {std::string_view("\xFF\xFE\0\0", 4), 4, false},
    {std::string_view("\0\0\xFE\xFF", 4), 4, true},
    {"", 2, false}, // UTF-16LE told by the declaration alone
    {"", 4, true},  // UTF-32BE told by the declaration alone
};

// Index 0: no declaration; 1: one without encoding; then one per label.
constexpr std::string_view kLabels[] = {
    "UTF-8",   "utf-8",       "UTF-16",    "UTF-16LE",   "UTF-16BE",          "GB2312",   "GBK",
    "GB18030", "Big5",        "CP950",     "ISO-8859-1", "windows-1252",      "US-ASCII", "UTF-7",
    "UTF-32",  "ISO-2022-JP", "Shift_JIS", "IBM037",     "x-no-such-charset", "",
};
constexpr size_t kDeclarationChoices = std::size(kLabels) + 2;

[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "markup_fuzzer finding: %s\n", what);
    std::abort();
}

void require(bool condition, const char* what)
{
    if (!condition) {
        finding(what);
    }
}

// One folder for the whole run, emptied before each input: files in memory where possible.
class Folder final {
public:
    Folder() : m_dir((QDir(u"/dev/shm"_s).exists() ? u"/dev/shm"_s : QDir::tempPath()) + u"/orvo-fuzz-XXXXXX"_s)
    {
        require(m_dir.isValid(), "no temporary folder");
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    void clear() const
    {
        QDir dir(m_dir.path());
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            dir.remove(name);
        }
    }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
                "cannot write the input");
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The backups of `name` (name.bak, name.bak1, ...).
    QList<QByteArray> backups(const QString& name) const
    {
        QList<QByteArray> found;
        for (const QString& entry : QDir(m_dir.path()).entryList({name + u".bak*"_s}, QDir::Files)) {
            found.append(read(entry));
        }
        return found;
    }

private:
    QTemporaryDir m_dir;
};

QByteArray inForm(std::string_view ascii, const Form& form)
{
    QByteArray out;
    for (const char c : ascii) {
        for (int i = 0; i < form.width; ++i) {
            const bool last = form.bigEndian ? i == form.width - 1 : i == 0;
            out.append(last ? c : '\0');
        }
    }
    return out;
}

QByteArray makeFile(const uint8_t* data, size_t size, int* languageId)
{
    const Form& form = kForms[(data[0] >> 2) % std::size(kForms)];
    *languageId = kLanguages[data[0] & 3];
    const size_t declaration = data[1] % kDeclarationChoices;
    QByteArray file(form.mark.data(), static_cast<qsizetype>(form.mark.size()));
    if (declaration == 1) {
        file += inForm("<?xml version=\"1.0\"?>\r\n", form);
    } else if (declaration > 1) {
        const std::string text =
            "<?xml version=\"1.0\" encoding=\"" + std::string(kLabels[declaration - 2]) + "\"?>\r\n";
        file += inForm(text, form);
    }
    file.append(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    return file;
}

// Visits every element with every accessor of the document class.
void walkEverything(Markup& doc)
{
    doc.resetPos();
    for (;;) {
        if (doc.findElem()) {
            (void)doc.tagName();
            (void)doc.data();
            (void)doc.attrib(u"title"_s);
            if (doc.findChildElem()) {
                (void)doc.childTagName();
                (void)doc.childData();
                (void)doc.childAttrib(u"Name"_s);
            }
            doc.intoElem();
        } else if (!doc.outOfElem()) {
            break;
        }
    }
}

void runReaders(const Folder& folder, int languageId)
{
    const DocumentFile config{folder.path(u"Config.xml"_s), languageId};
    const DocumentFile favorites{folder.path(u"Favorites.xml"_s), languageId};
    const DocumentFile playlist{folder.path(u"Playlist.xml"_s), languageId};
    (void)orvo::settings::readGeneral(config);
    (void)orvo::settings::anyOn(config, orvo::settings::ConfigKey::Enabletheme);
    (void)orvo::settings::readSessionTitles(config);
    (void)orvo::favorites::ReadFavorites(favorites);
    (void)orvo::favorites::ReadFavoriteTitles(favorites);
    (void)orvo::favorites::FavoriteAddressAt(2, favorites);
    (void)orvo::overtime::ReadOverTimeAddresses(playlist);
    (void)orvo::overtime::ReadOverTimeStations(playlist);
}

// The document class on its own: an unedited save elsewhere and over the file itself.
void checkSaves(const Folder& folder, const QByteArray& original, const detail::DecodedFile& decoded, int languageId)
{
    Markup doc;
    const bool clean = doc.load({folder.path(u"Config.xml"_s), languageId});
    walkEverything(doc);
    require(doc.save(folder.path(u"copy.xml"_s)).ok, "an unedited save elsewhere failed");
    const QByteArray copy = folder.read(u"copy.xml"_s);
    if (clean) {
        Markup again;
        require(again.load({folder.path(u"copy.xml"_s), languageId}),
                "a clean file saved unedited does not reload cleanly");
        require(again.doc() == doc.doc(), "a clean file saved unedited reloads to another text");
        require(again.save(folder.path(u"copy2.xml"_s)).ok, "saving the reloaded copy failed");
        require(folder.read(u"copy2.xml"_s) == copy, "saving a reloaded copy changes its bytes");
        if (decoded.exact && doc.doc().toStdString() == decoded.utf8) {
            require(copy == original, "an unedited save changes bytes the document held as they were");
        }
    }

    require(doc.save(folder.path(u"Config.xml"_s)).ok, "an unedited save over the file failed");
    const QByteArray saved = folder.read(u"Config.xml"_s);
    if (!decoded.exact && saved != original) {
        require(folder.backups(u"Config.xml"_s).contains(original), "a file not held exactly was saved without backup");
    }
    // Once saved, the file is the document's own text: no further backups pile up.
    const qsizetype backups = folder.backups(u"Config.xml"_s).size();
    Markup next;
    next.load({folder.path(u"Config.xml"_s), languageId});
    require(next.save(folder.path(u"Config.xml"_s)).ok, "the second save failed");
    require(folder.backups(u"Config.xml"_s).size() == backups, "the second save made another backup");
}

const QString kFuzzUuid = QStringLiteral("9617a958-0601-11e8-ae97-52543be04c81");

// Each writer on its own copy of the file. A file not held exactly may change only with a backup
// holding its bytes.
void runWriters(const Folder& folder, const QByteArray& original, const detail::DecodedFile& decoded,
                const QString& text, int languageId)
{
    const orvo::favorites::Notify ignore = [](const QString&) {};
    const QList<orvo::station::Station> favorites{{text, u"http://127.0.0.1/a?b=1&c"_s}, {u"中文電台 €"_s, text}};
    const QList<orvo::station::Station> stations{{text, u"http://127.0.0.1/"_s}, {u"<&>\"'"_s, text}};
    orvo::settings::GeneralStates states{};
    for (size_t i = 0; i < states.size(); ++i) {
        states[i] = (original.size() >> i) & 1;
    }

    struct Writer {
        QString file;
        std::function<void(const DocumentFile&)> run;
    };
    const Writer writers[] = {
        {u"Config.xml"_s, [&](const DocumentFile& file) { orvo::settings::writeGeneral(file, states); }},
        {u"Favorites.xml"_s,
         [&](const DocumentFile& file) { orvo::favorites::AppendFavorite(ignore, favorites.front(), file); }},
        {u"Favorites.xml"_s,
         [&](const DocumentFile& file) { orvo::favorites::ReplaceFavorites(ignore, favorites, file); }},
        {u"Favorites.xml"_s, [&](const DocumentFile& file) { orvo::favorites::RebuildFavoritesFile(ignore, file); }},
        {u"Playlist.xml"_s, [&](const DocumentFile& file) { orvo::overtime::ClearOverTimeStations({}, file); }},
        {u"Playlist.xml"_s,
         [&](const DocumentFile& file) { orvo::overtime::ReplaceOverTimeStations({}, stations, file); }},
        {u"Favorites.xml"_s, [&](const DocumentFile& file) { orvo::favorites::EmptyFavorites(file); }},
        // The identity of the corpus's stations that carry one.
        {u"Favorites.xml"_s,
         [&](const DocumentFile& file) { orvo::favorites::UpdateFavoriteAddress(kFuzzUuid, text, file); }},
        {u"Playlist.xml"_s,
         [&](const DocumentFile& file) { orvo::overtime::UpdateOverTimeAddress(kFuzzUuid, text, file); }},
    };
    for (const Writer& writer : writers) {
        folder.clear();
        folder.write(writer.file, original);
        writer.run({folder.path(writer.file), languageId});
        if (!decoded.exact && folder.read(writer.file) != original) {
            require(folder.backups(writer.file).contains(original),
                    "a writer changed a file not held exactly without backup");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    static const Folder folder;
    folder.clear();

    int languageId = 0;
    const QByteArray original = makeFile(data, size, &languageId);

    const detail::DecodedFile decoded = detail::decodeFile(original, languageId);
    if (decoded.exact) {
        require(detail::encodeText(decoded.utf8, decoded.encoding) == original,
                "a file decoded exactly does not encode back to its bytes");
    }

    for (const QString& name : {u"Config.xml"_s, u"Favorites.xml"_s, u"Playlist.xml"_s}) {
        folder.write(name, original);
    }
    runReaders(folder, languageId);
    checkSaves(folder, original, decoded, languageId);

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2),
                                           static_cast<qsizetype>(std::min<size_t>(size - 2, 24)));
    runWriters(folder, original, decoded, text, languageId);
    return 0;
}
