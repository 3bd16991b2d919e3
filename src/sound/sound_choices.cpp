// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sound_choices.h"

#include "sound/equalizer_presets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::sound {
namespace {

// Far more than a thousand stations' addresses take: a larger file is not ours.
constexpr qint64 kMaxFileBytes = 1024 * 1024;
constexpr int kMaxVolume = 100;
constexpr auto kOutputKey = "output"_L1;
constexpr auto kEqualizerKey = "equalizer"_L1;
constexpr auto kRememberKey = "rememberStationVolume"_L1;
constexpr auto kLevelKey = "levelStations"_L1;
constexpr auto kStationsKey = "stationVolumes"_L1;
constexpr auto kAddressKey = "address"_L1;
constexpr auto kVolumeKey = "volume"_L1;

QString filePath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kSoundFileName));
}

QString stationKey(const QString& address)
{
    return address.trimmed();
}

} // namespace

SoundChoices loadSoundChoices(const QString& folder)
{
    SoundChoices choices;
    const QFileInfo info(filePath(folder));
    // The link test is needed beside isFile(), which is also true for a link that leads to a
    // regular file. Each refusal returns the untouched defaults.
    if (info.isSymLink() || !info.isFile() || info.size() > kMaxFileBytes || info.ownerId() != ::geteuid()) {
        return choices;
    }
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return choices;
    }
    // The read is capped as well, in case the file grew after its size was checked. Text that is
    // not valid JSON gives an empty object, so every value below falls back to its default.
    const QJsonObject root = QJsonDocument::fromJson(file.read(kMaxFileBytes)).object();
    choices.outputDevice = root.value(kOutputKey).toString();
    const QString preset = root.value(kEqualizerKey).toString();
    // An unknown name is dropped and the equalizer stays off; "" is not in the table either and
    // ends the same way.
    if (findEqualizerPreset(preset.toStdString()) != nullptr) {
        choices.equalizerPreset = preset;
    }
    choices.rememberStationVolume = root.value(kRememberKey).toBool(true);
    choices.levelStations = root.value(kLevelKey).toBool(false);
    for (const QJsonValue& value : root.value(kStationsKey).toArray()) {
        const QJsonObject station = value.toObject();
        const QString address = stationKey(station.value(kAddressKey).toString());
        // A missing or non-numeric volume becomes -1, which the range check rejects. That check
        // must come before rememberVolume(), which would clamp: a stored 150 is skipped here, not
        // turned into 100.
        const int volume = station.value(kVolumeKey).toInt(-1);
        if (!address.isEmpty() && volume >= 0 && volume <= kMaxVolume) {
            // Going through rememberVolume() applies its rules to the file too: the later of two
            // entries for one address wins, and only the last kMaxStationVolumes stay. File order
            // is kept, so the oldest remains first.
            rememberVolume(choices, address, volume);
        }
    }
    return choices;
}

bool saveSoundChoices(const QString& folder, const SoundChoices& choices)
{
    const QString path = filePath(folder);
    if (QFileInfo(path).isSymLink()) {
        return false;
    }
    QJsonArray stations;
    for (const StationVolume& station : choices.stationVolumes) {
        stations.append(QJsonObject{{kAddressKey, station.address}, {kVolumeKey, station.volume}});
    }
    const QJsonObject root{
        {kOutputKey, choices.outputDevice},
        {kEqualizerKey, choices.equalizerPreset},
        {kRememberKey, choices.rememberStationVolume},
        {kLevelKey, choices.levelStations},
        {kStationsKey, stations},
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The new file is made as the system's mask says; it holds the addresses the user plays.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        file.cancelWriting();
        return false;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // Reports failure if the write above failed, which is why its result is not checked there.
    // Only a successful commit replaces the old file.
    return file.commit();
}

std::optional<int> rememberedVolume(const SoundChoices& choices, const QString& address)
{
    const QString key = stationKey(address);
    const auto found = std::find_if(choices.stationVolumes.cbegin(), choices.stationVolumes.cend(),
                                    [&key](const StationVolume& station) { return station.address == key; });
    // With remembering switched off the stored volumes are hidden, not deleted, so they apply
    // again once it is switched on.
    if (!choices.rememberStationVolume || found == choices.stationVolumes.cend()) {
        return std::nullopt;
    }
    return found->volume;
}

bool rememberVolume(SoundChoices& choices, const QString& address, int volume)
{
    const QString key = stationKey(address);
    if (key.isEmpty()) {
        return false;
    }
    const StationVolume wanted{key, std::clamp(volume, 0, kMaxVolume)};
    // Only the last entry is compared. With A=50, B=70, setting B to 70 changes nothing, but
    // setting A to 50 moves A behind B and counts as a change.
    if (!choices.stationVolumes.isEmpty() && choices.stationVolumes.last() == wanted) {
        return false;
    }
    // Removing the old entry before appending keeps one entry per address and the list ordered
    // from least to most recently set; the trimming below relies on that order to drop the oldest.
    choices.stationVolumes.removeIf([&key](const StationVolume& station) { return station.address == key; });
    choices.stationVolumes.append(wanted);
    while (choices.stationVolumes.size() > kMaxStationVolumes) {
        choices.stationVolumes.removeFirst();
    }
    return true;
}

} // namespace orvo::sound
