// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/station_healer.h"

#include "directory/directory_client.h"
#include "directory/directory_parse.h"
#include "resources/text_pair.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

// byuuid answers a list of the stations asked for; one station's answer is small.
constexpr qint64 kAnswerBytes = 256 * 1024;

// English comes first and Chinese second in each pair, the same order in which text() takes its
// two arguments.
constexpr resources::TextPair kChanged{"The station's address changed; the new one was saved",
                                       "电台的地址已更改，新地址已保存"};
// Filled with the reason.
constexpr resources::TextPair kChangedNotSaved{"The station's address changed, but the new one could not be saved: %1",
                                               "电台的地址已更改，但无法保存新地址：%1"};
constexpr resources::TextPair kUnknown{"The station directory no longer knows this station; it was left as it is",
                                       "电台目录中已没有这个电台，电台保持原样"};

// Asks `address` for its first bytes: a station that sends them within the time plays.
class AddressProbe final : public QObject {
public:
    // The probe gives one verdict through `done`, from whichever comes first: the first bytes, the
    // end of the reply or the timeout.
    AddressProbe(QNetworkAccessManager& network, const QString& address, int timeoutMs, QObject* parent,
                 std::function<void(bool)> done)
        : QObject(parent), m_done(std::move(done))
    {
        // Braces are needed here: with parentheses the line would declare a function.
        QNetworkRequest request{QUrl(address)};
        // Redirects are followed from http to https but not from https to http; a refused one ends
        // the reply with an error, so the probe answers false.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        m_reply = network.get(request);
        // A live stream may never finish, so the verdict falls at the first bytes. The status must
        // be 2xx: a 404 that sends an error page has bytes too, but gives false.
        connect(m_reply, &QNetworkReply::readyRead, this, [this] {
            const int code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            finish(code >= 200 && code < 300 && m_reply->bytesAvailable() > 0);
        });
        connect(m_reply, &QNetworkReply::finished, this,
                [this] { finish(m_reply->error() == QNetworkReply::NoError && m_reply->bytesAvailable() > 0); });
        QTimer::singleShot(timeoutMs, this, [this] { finish(false); });
    }
    // When the healer goes away first, its child probes are deleted with it; the request is
    // aborted and `done` is not called.
    ~AddressProbe() override { drop(); }
    Q_DISABLE_COPY_MOVE(AddressProbe)

private:
    void finish(bool plays)
    {
        // An empty m_done means the verdict has been given, so a later timeout or signal stops
        // here.
        if (!m_done) {
            return;
        }
        const auto done = std::exchange(m_done, {});
        drop();
        // Deletion has to wait for the event loop, because this runs inside a lambda that belongs
        // to the probe.
        deleteLater();
        done(plays);
    }
    void drop()
    {
        if (m_reply) {
            QNetworkReply* reply = m_reply;
            m_reply = nullptr;
            // Disconnecting must come before abort(), which emits finished() and would call back
            // into this object.
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }

    // Becomes null by itself if the reply is deleted elsewhere, so drop() does not touch a dead
    // object.
    QPointer<QNetworkReply> m_reply;
    std::function<void(bool)> m_done;
};

bool isWebAddress(const QString& address)
{
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s;
}

} // namespace

StationHealer::StationHealer(DirectoryClient& client, SaveMovedAddress save, HealerOptions options, QObject* parent)
    : QObject(parent), m_client(client), m_save(std::move(save)), m_options(std::move(options))
{
    // The default clock counts from the healer's construction, and the lambda's shared pointer
    // keeps it alive as long as the function. After this, now() can call nowMs without checking
    // for an empty function.
    if (!m_options.nowMs) {
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        m_options.nowMs = [clock] { return clock->elapsed(); };
    }
}

StationHealer::~StationHealer() = default;

qint64 StationHealer::now() const
{
    return m_options.nowMs();
}

QString StationHealer::text(const char* english, const char* chinese) const
{
    return resources::text(m_options.language, resources::TextPair{english, chinese});
}

void StationHealer::stationFailed(const QString& address, const QString& stationUuid)
{
    const QUuid parsed = QUuid::fromString(stationUuid.trimmed());
    if (parsed.isNull()) {
        return;
    }
    // One spelling per identity: with or without braces, in upper or lower case, the same station
    // gets the same key in m_lastAsked and m_toldUnknown.
    const QString uuid = parsed.toString(QUuid::WithoutBraces);
    const auto last = m_lastAsked.constFind(uuid);
    // A station asked about at 0 ms is skipped at 3,599,999 ms and asked about again at 3,600,000
    // ms.
    if (last != m_lastAsked.cend() && now() - *last < kHealIntervalMs) {
        return;
    }
    // Noted before the request goes out, so a second failure while the answer is pending sends no
    // second request.
    m_lastAsked.insert(uuid, now());
    QUrlQuery query;
    query.addQueryItem(u"uuids"_s, uuid);
    m_client.get(u"/json/stations/byuuid"_s, query, kAnswerBytes, this, [this, uuid, address](const Body& body) {
        // A directory that does not answer changes nothing; the next look-up is
        // an hour away all the same, so a down directory is not asked at every drop.
        if (!body.error) {
            answered(uuid, address, body.bytes);
        }
    });
}

void StationHealer::answered(const QString& uuid, const QString& oldAddress, const QByteArray& body)
{
    const StationPage page = parseStations(body);
    // An answer that cannot be parsed must not pass for an empty list, which would tell the user
    // that the station is unknown.
    if (page.error) {
        return;
    }
    const QUuid wanted = QUuid::fromString(uuid);
    const auto found = std::find_if(page.stations.cbegin(), page.stations.cend(),
                                    [&wanted](const DirectoryStation& station) { return station.uuid == wanted; });
    if (found == page.stations.cend()) {
        if (!m_toldUnknown.contains(uuid)) {
            m_toldUnknown.insert(uuid);
            emit status(text(kUnknown.english, kUnknown.chinese));
        }
        return;
    }
    const QString newAddress = found->station.address;
    // Only surrounding blanks are ignored; a difference in case or a final slash counts as a new
    // address and is probed.
    if (newAddress.trimmed() == oldAddress.trimmed()) {
        return; // the directory knows no better address
    }
    if (!isWebAddress(newAddress)) {
        // Only http and https can be tried here; the directory's own checker found it playing.
        probed(uuid, oldAddress, newAddress, true);
        return;
    }
    // The probe deletes itself after its verdict, so no pointer is kept here.
    new AddressProbe(m_client.network(), newAddress, m_options.probeTimeoutMs, this,
                     [this, uuid, oldAddress, newAddress](bool plays) { probed(uuid, oldAddress, newAddress, plays); });
}

void StationHealer::probed(const QString& uuid, const QString& oldAddress, const QString& newAddress, bool plays)
{
    if (!plays) {
        return; // the new address is silent too: the old one stays
    }
    // Without a save function the change counts as saved, and listeners still get the new address.
    const document::SaveResult saved = m_save ? m_save(uuid, newAddress) : document::SaveResult{true, {}};
    emit addressChanged(uuid, oldAddress, newAddress);
    if (saved) {
        emit status(text(kChanged.english, kChanged.chinese));
    } else {
        emit status(text(kChangedNotSaved.english, kChangedNotSaved.chinese).arg(saved.error));
    }
}

} // namespace orvo::directory
