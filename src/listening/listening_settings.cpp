// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/listening_settings.h"

#include "listening/song_csv.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace orvo::listening {

using namespace Qt::Literals::StringLiterals;

namespace {

// A settings file is a few hundred bytes; anything much larger is not ours.
constexpr qint64 kMaxSettingsBytes = 64 * 1024;
// Used for both reading and writing, so a saved time can be read back; seconds are not kept.
const QString kTimeFormat = u"HH:mm"_s;

} // namespace

// Begins with the defaults and replaces a field only when the file holds a usable value, so one
// bad field does not cost the others.
ListeningSettings readListeningSettings(const QString& file)
{
    ListeningSettings settings;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxSettingsBytes) {
        return settings;
    }
    // Broken JSON gives an empty object here, in which every lookup below falls back to its
    // default.
    const QJsonObject root = QJsonDocument::fromJson(in.read(kMaxSettingsBytes)).object();
    if (root.value(u"notifications"_s).isBool()) {
        settings.notifications = root.value(u"notifications"_s).toBool();
    }
    if (root.value(u"webSearch"_s).isString()) {
        settings.webSearch = root.value(u"webSearch"_s).toString();
    }
    const QJsonObject alarm = root.value(u"alarm"_s).toObject();
    AlarmSettings& a = settings.alarm;
    a.enabled = alarm.value(u"enabled"_s).toBool(a.enabled);
    // A missing time reads as an empty string, which gives an invalid QTime and leaves the default
    // of 7:00.
    if (const QTime time = QTime::fromString(alarm.value(u"time"_s).toString(), kTimeFormat); time.isValid()) {
        a.time = time;
    }
    // Bits above Sunday are dropped: 255 becomes 127. A result of 0 is kept and means no day.
    a.days = alarm.value(u"days"_s).toInt(a.days) & kEveryDay;
    a.address = alarm.value(u"address"_s).toString(a.address);
    a.name = alarm.value(u"name"_s).toString(a.name);
    a.volume = std::clamp(alarm.value(u"volume"_s).toInt(a.volume), 0, 100);
    return settings;
}

// Needed because readListeningSettings answers with plain defaults for such a file and so cannot
// tell it from a missing one.
bool isForeignListeningFile(const QString& file)
{
    QFile in(file);
    if (!in.exists()) {
        return false;
    }
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxSettingsBytes) {
        // A file that exists but cannot be opened counts as foreign, since its contents are
        // unknown.
        return true;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &error);
    // Valid JSON is not enough: an array parses without error but is not ours.
    return error.error != QJsonParseError::NoError || !document.isObject();
}

document::SaveResult saveListeningSettings(const QString& file, const ListeningSettings& settings)
{
    // The keys must match those in readListeningSettings; one spelled differently would silently
    // read back as its default.
    const AlarmSettings& a = settings.alarm;
    const QJsonObject alarm{{u"enabled"_s, a.enabled}, {u"time"_s, a.time.toString(kTimeFormat)},
                            {u"days"_s, a.days},       {u"address"_s, a.address},
                            {u"name"_s, a.name},       {u"volume"_s, a.volume}};
    const QJsonObject root{
        {u"notifications"_s, settings.notifications}, {u"webSearch"_s, settings.webSearch}, {u"alarm"_s, alarm}};
    return writeFileAtomically(file, QJsonDocument(root).toJson());
}

QString webSearchAddress(const QString& setting, const QString& title)
{
    // "A & B" becomes "A%20%26%20B", so the ampersand cannot end the query's value early.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(title));
    const QUrl url(setting);
    const bool usable = setting.contains(u"%s"_s) && url.isValid() &&
                        (url.scheme() == u"https"_s || url.scheme() == u"http"_s) && !url.host().isEmpty();
    // The whole setting is passed over, not repaired, when one check fails.
    QString address = usable ? setting : QString::fromLatin1(kDefaultWebSearch);
    // Each "%s" in the address is replaced, so a setting may name the title more than once.
    return address.replace(u"%s"_s, encoded);
}

} // namespace orvo::listening
