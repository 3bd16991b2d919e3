// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overtime/overtime_rotation.h"
#include "overtime/overtime_test_util.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using orvo::overtime::test::writeBytes;
using Played = std::optional<QString>; // nullopt: the player is not called

// A Playlist.xml with one list element per group of addresses.
QByteArray playlistFile(const std::vector<QStringList>& lists)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                     "\n<OrvoRadio>\n";
    int list = 0;
    for (const QStringList& addresses : lists) {
        const QByteArray tag = "Playlist" + QByteArray::number(++list);
        xml += "<" + tag + ">\n";
        for (const QString& address : addresses) {
            xml += R"(<Station Name="" Icon="" Detail="">)" + address.toUtf8() + "</Station>\n";
        }
        xml += "</" + tag + ">\n";
    }
    return xml + "</OrvoRadio>\n";
}

QStringList numbered(int count)
{
    QStringList addresses;
    for (int i = 1; i <= count; ++i) {
        addresses.append(u"http://%1.example/"_s.arg(i));
    }
    return addresses;
}

QString entry(int number)
{
    return u"http://%1.example/"_s.arg(number);
}

// The file as it stands for some steps, and what each of those steps gives the player.
struct Phase {
    std::optional<QByteArray> file; // nullopt: Playlist.xml is missing
    std::vector<Played> played;
};

struct RotationCase {
    std::string name;
    std::vector<Phase> phases;
};

std::vector<RotationCase> rotationCases()
{
    const QByteArray three = playlistFile({numbered(3)});
    const QByteArray six = playlistFile({numbered(6)});
    const QByteArray two = playlistFile({numbered(2)});
    const QByteArray noStations = playlistFile({{}});
    const Played none = std::nullopt;
    const Played emptyUrl = QString();

    std::vector<Played> forty;
    for (int i = 1; i <= 40; ++i) {
        forty.push_back(entry(i));
    }
    forty.push_back(entry(1));

    return {
        {"three entries cycle from the first", {{three, {entry(1), entry(2), entry(3), entry(1), entry(2)}}}},
        {"one entry is played at every step", {{playlistFile({numbered(1)}), {entry(1), entry(1), entry(1)}}}},
        {"a list without stations never calls the player", {{noStations, {none, none, none}}}},
        {"a missing file gives an empty address at every step", {{std::nullopt, {emptyUrl, emptyUrl, emptyUrl}}}},
        {"a root without list elements reads like a missing file",
         {{QByteArray("<OrvoRadio/>"), {emptyUrl, emptyUrl}}}},
        {"an entry equal to the end marker is only stepped over",
         {{playlistFile({{entry(1), u"Empty"_s, entry(3)}}), {entry(1), none, entry(3), entry(1)}}}},
        {"the end marker is compared with its letter case",
         {{playlistFile({{entry(1), u"empty"_s, u"EMPTY"_s}}), {entry(1), u"empty"_s, u"EMPTY"_s, entry(1)}}}},
        // After four steps the position is 5: slot 5 of a two-entry list is empty text.
        {"a list cut to two meets an empty slot at position 5",
         {{six, {entry(1), entry(2), entry(3), entry(4)}}, {two, {emptyUrl, entry(1), entry(2)}}}},
        // After two steps the position is 3: slot 3 holds the end marker.
        {"a list cut to two meets the end marker at position 3",
         {{six, {entry(1), entry(2)}}, {two, {none, entry(1), entry(2)}}}},
        {"a list emptied after three steps gives one empty address, then stops calling",
         {{six, {entry(1), entry(2), entry(3)}}, {noStations, {emptyUrl, none, none}}}},
        // Without a list element the step keeps the count it found before.
        {"a file gone for a while leaves the count of the last list",
         {{three, {entry(1)}}, {std::nullopt, {emptyUrl, emptyUrl}}, {three, {entry(1), entry(2)}}}},
        {"entries of two list elements are numbered across both",
         {{playlistFile({{entry(1), entry(2)}, {entry(3)}}), {entry(1), entry(2), entry(3), entry(1)}}}},
        {"an element of another name under a list element is an entry too",
         {{QByteArray("<OrvoRadio><Playlist1><Station>http://1.example/</Station>"
                      "<Other>http://2.example/</Other></Playlist1></OrvoRadio>"),
           {entry(1), entry(2), entry(1)}}}},
        {"any number of entries", {{playlistFile({numbered(40)}), forty}}},
        // The wrap after a step compares with the count just read, so a grown list goes on.
        {"a list that grows is followed to its new end", {{two, {entry(1)}}, {three, {entry(2), entry(3), entry(1)}}}},
    };
}

TEST(OverTimeRotation, StepsThroughTheListAsTheFileStandsAtEachStep)
{
    for (const RotationCase& c : rotationCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(u"Playlist.xml"_s);
        orvo::overtime::OverTimeRotation rotation;
        int step = 0;
        for (const Phase& phase : c.phases) {
            QFile::remove(path);
            if (phase.file) {
                writeBytes(path, *phase.file);
            }
            for (const Played& expected : phase.played) {
                SCOPED_TRACE("step " + std::to_string(++step));
                EXPECT_EQ(rotation.stepFromFile(path), expected);
            }
        }
    }
}

} // namespace
