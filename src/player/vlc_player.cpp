// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/vlc_player.h"

#include "player/player_texts.h"
#include "player/player_view.h"
#include "player/vlc_modules.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QMetaObject>

#include <vlc/vlc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace orvo::player {
namespace {

constexpr auto kNullOutput = "null"_L1;
constexpr auto kWavOutputPrefix = "wav:"_L1;
constexpr int kMaxVolume = 100;
// Longer log lines are cut; the reasons we look for sit at the start of a line.
constexpr std::size_t kLogLineMax = 512;
// What libVLC's HTTP access logs when a station closes the stream under it.
constexpr const char* kDisconnectedMessage = "got disconnected, trying to reconnect";

std::optional<QByteArrayList> audioOutputArguments(const QString& output)
{
    if (output.isEmpty()) {
        return QByteArrayList{};
    }
    if (output == kNullOutput) {
        // ALSA's null device: no sound card needed, and volume and mute keep working. It is not
        // paced: it takes samples as fast as they come and libVLC, finding the output always
        // ahead, fills the gap with silence (about a quarter more CPU than a file output).
        return QByteArrayList{"--aout=alsa", "--alsa-audio-device=null"};
    }
    if (output.startsWith(kWavOutputPrefix) && output.size() > kWavOutputPrefix.size()) {
        return QByteArrayList{"--aout=afile", "--audiofile-wav",
                              "--audiofile-file=" + output.mid(kWavOutputPrefix.size()).toLocal8Bit()};
    }
    return std::nullopt;
}

QString takeVlcString(char* text)
{
    QString result = QString::fromUtf8(text);
    libvlc_free(text);
    return result;
}

} // namespace

bool isValidAudioOutput(const QString& output)
{
    return audioOutputArguments(output).has_value();
}

// An engine event, copied out of libVLC's thread. `generation` says which start it belongs
// to: whatever arrives for an earlier one is dropped.
struct VlcPlayer::Event {
    enum class Type {
        MediaChanged,
        Opening,
        Buffering,
        Playing,
        Paused,
        Stopped,
        Ended,
        Error,
        MetaChanged,
        LogError,
        Dropped
    };
    Type type = Type::Opening;
    quint64 generation = 0;
    float cache = 0;
    QByteArray message;
};

struct VlcPlayer::Engine {
    explicit Engine(VlcPlayer& owner) : m_owner(owner) {}
    ~Engine();
    Q_DISABLE_COPY_MOVE(Engine)

    bool open(const VlcPlayerOptions& options);
    // Stops whatever plays and makes everything still in flight from it stale.
    void halt();
    bool start(const QString& address);
    void watchMeta();
    void unwatchMeta();
    QString meta(libvlc_meta_t which) const;
    bool currentHasSubitems() const;

    static void onPlayerEvent(const libvlc_event_t* event, void* data);
    static void onMediaEvent(const libvlc_event_t* event, void* data);
    static void onLog(void* data, int level, const libvlc_log_t* context, const char* format, va_list args);
    void post(Event event);

    static constexpr std::array kPlayerEvents{
        libvlc_MediaPlayerMediaChanged, libvlc_MediaPlayerOpening,          libvlc_MediaPlayerBuffering,
        libvlc_MediaPlayerPlaying,      libvlc_MediaPlayerPaused,           libvlc_MediaPlayerStopped,
        libvlc_MediaPlayerEndReached,   libvlc_MediaPlayerEncounteredError,
    };

    VlcPlayer& m_owner;
    libvlc_instance_t* m_instance = nullptr;
    libvlc_media_player_t* m_player = nullptr;
    // Every address goes through the list player: it resolves playlist files (PLS, M3U, ASX,
    // XSPF) into their entries and plays the first, where a bare media player would stop.
    libvlc_media_list_player_t* m_listPlayer = nullptr;
    libvlc_media_list_t* m_list = nullptr;
    // The media whose metadata we follow (the playlist entry once one plays), retained.
    libvlc_media_t* m_watched = nullptr;
    bool m_eventsAttached = false;
    bool m_logAttached = false;
    std::atomic<quint64> m_generation{1};

    // Per start, on the GUI thread.
    bool m_started = false;  // the engine said Playing
    bool m_buffered = false; // the cache filled: audio flows
    bool m_failed = false;   // an error was reported; later Stopped/Ended must not hide it
    bool m_ended = false;    // the stream ended by itself; the list player's Stopped follows
    int m_percent = 0;
    FailureReason m_reason;
};

bool VlcPlayer::Engine::open(const VlcPlayerOptions& options)
{
    QByteArrayList arguments{
        "--no-video",
        "--no-xlib",
        "--no-spu",
        "--no-stats",
        "--no-interact",
        "--no-metadata-network-access",
        "--network-caching=" + QByteArray::number(std::max(0, options.networkCachingMs)),
    };
    arguments += audioOutputArguments(options.audioOutput).value_or(QByteArrayList{});
    arguments += trimmedEngineArguments();

    std::vector<const char*> argv;
    argv.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QByteArray& argument : arguments) {
        argv.push_back(argument.constData());
    }
    m_instance = libvlc_new(static_cast<int>(argv.size()), argv.data());
    if (m_instance == nullptr) {
        return false;
    }

    const QByteArray agent = options.userAgent.toUtf8();
    libvlc_set_user_agent(m_instance, agent.constData(), agent.constData());
    libvlc_log_set(m_instance, &Engine::onLog, this);
    m_logAttached = true;

    m_player = libvlc_media_player_new(m_instance);
    m_listPlayer = libvlc_media_list_player_new(m_instance);
    if (m_player == nullptr || m_listPlayer == nullptr) {
        return false;
    }
    libvlc_media_list_player_set_media_player(m_listPlayer, m_player);

    libvlc_event_manager_t* events = libvlc_media_player_event_manager(m_player);
    for (const libvlc_event_e type : kPlayerEvents) {
        libvlc_event_attach(events, type, &Engine::onPlayerEvent, this);
    }
    m_eventsAttached = true;
    return true;
}

VlcPlayer::Engine::~Engine()
{
    // No callback may outlive this object: detach everything first (detaching waits for a
    // callback that is running), then stop, then release in the reverse order of making.
    if (m_eventsAttached) {
        libvlc_event_manager_t* events = libvlc_media_player_event_manager(m_player);
        for (const libvlc_event_e type : kPlayerEvents) {
            libvlc_event_detach(events, type, &Engine::onPlayerEvent, this);
        }
    }
    unwatchMeta();
    if (m_logAttached) {
        libvlc_log_unset(m_instance);
    }
    if (m_listPlayer != nullptr) {
        libvlc_media_list_player_stop(m_listPlayer);
        libvlc_media_list_player_release(m_listPlayer);
    }
    if (m_player != nullptr) {
        libvlc_media_player_release(m_player);
    }
    if (m_list != nullptr) {
        libvlc_media_list_release(m_list);
    }
    if (m_instance != nullptr) {
        libvlc_release(m_instance);
    }
}

void VlcPlayer::Engine::halt()
{
    // Stop from the GUI thread only: stopping inside an engine callback deadlocks.
    if (m_listPlayer != nullptr) {
        libvlc_media_list_player_stop(m_listPlayer);
    }
    unwatchMeta();
    m_generation.fetch_add(1, std::memory_order_acq_rel);
    m_started = false;
    m_buffered = false;
    m_failed = false;
    m_ended = false;
    m_percent = 0;
    m_reason = {};
}

bool VlcPlayer::Engine::start(const QString& address)
{
    if (m_listPlayer == nullptr) {
        return false;
    }
    // A new media each time: play() on the media already playing does nothing.
    libvlc_media_t* media = libvlc_media_new_location(m_instance, address.toUtf8().constData());
    if (media == nullptr) {
        return false;
    }
    libvlc_media_list_t* list = libvlc_media_list_new(m_instance);
    libvlc_media_list_add_media(list, media);
    libvlc_media_release(media);
    libvlc_media_list_player_set_media_list(m_listPlayer, list);
    if (m_list != nullptr) {
        libvlc_media_list_release(m_list);
    }
    m_list = list;
    libvlc_media_list_player_play(m_listPlayer);
    return true;
}

void VlcPlayer::Engine::watchMeta()
{
    unwatchMeta();
    m_watched = libvlc_media_player_get_media(m_player);
    if (m_watched != nullptr) {
        libvlc_event_attach(libvlc_media_event_manager(m_watched), libvlc_MediaMetaChanged, &Engine::onMediaEvent,
                            this);
    }
}

void VlcPlayer::Engine::unwatchMeta()
{
    if (m_watched == nullptr) {
        return;
    }
    libvlc_event_detach(libvlc_media_event_manager(m_watched), libvlc_MediaMetaChanged, &Engine::onMediaEvent, this);
    libvlc_media_release(m_watched);
    m_watched = nullptr;
}

QString VlcPlayer::Engine::meta(libvlc_meta_t which) const
{
    if (m_watched == nullptr) {
        return {};
    }
    char* text = libvlc_media_get_meta(m_watched, which);
    return text == nullptr ? QString() : takeVlcString(text);
}

bool VlcPlayer::Engine::currentHasSubitems() const
{
    libvlc_media_t* media = libvlc_media_player_get_media(m_player);
    if (media == nullptr) {
        return false;
    }
    bool has = false;
    if (libvlc_media_list_t* items = libvlc_media_subitems(media)) {
        has = libvlc_media_list_count(items) > 0;
        libvlc_media_list_release(items);
    }
    libvlc_media_release(media);
    return has;
}

void VlcPlayer::Engine::post(Event event)
{
    event.generation = m_generation.load(std::memory_order_acquire);
    // Queued to the GUI thread; dropped by Qt if the player is gone by then.
    QMetaObject::invokeMethod(
        &m_owner, [owner = &m_owner, event = std::move(event)] { owner->handle(event); }, Qt::QueuedConnection);
}

void VlcPlayer::Engine::onPlayerEvent(const libvlc_event_t* event, void* data)
{
    Event copy;
    switch (event->type) {
    case libvlc_MediaPlayerMediaChanged:
        copy.type = Event::Type::MediaChanged;
        break;
    case libvlc_MediaPlayerOpening:
        copy.type = Event::Type::Opening;
        break;
    case libvlc_MediaPlayerBuffering:
        copy.type = Event::Type::Buffering;
        copy.cache = event->u.media_player_buffering.new_cache;
        break;
    case libvlc_MediaPlayerPlaying:
        copy.type = Event::Type::Playing;
        break;
    case libvlc_MediaPlayerPaused:
        copy.type = Event::Type::Paused;
        break;
    case libvlc_MediaPlayerStopped:
        copy.type = Event::Type::Stopped;
        break;
    case libvlc_MediaPlayerEndReached:
        copy.type = Event::Type::Ended;
        break;
    case libvlc_MediaPlayerEncounteredError:
        copy.type = Event::Type::Error;
        break;
    default:
        return;
    }
    static_cast<Engine*>(data)->post(std::move(copy));
}

void VlcPlayer::Engine::onMediaEvent(const libvlc_event_t* event, void* data)
{
    if (event->type != libvlc_MediaMetaChanged) {
        return;
    }
    Event copy;
    copy.type = Event::Type::MetaChanged;
    static_cast<Engine*>(data)->post(std::move(copy));
}

void VlcPlayer::Engine::onLog(void* data, int level, const libvlc_log_t* /*context*/, const char* format, va_list args)
{
    // When a station closes a shoutcast/icecast stream, libVLC's HTTP access quietly opens the
    // same address again and keeps "playing", so nothing else would ever tell the window that
    // the station dropped: an OverTime entry would then hold the player forever instead of
    // giving way to the chosen station at the next reconnect check. That is only logged.
    if (level == LIBVLC_DEBUG && std::strcmp(format, kDisconnectedMessage) == 0) {
        Event dropped;
        dropped.type = Event::Type::Dropped;
        static_cast<Engine*>(data)->post(std::move(dropped));
        return;
    }
    // The reasons of a failure ("HTTP 404", "Connection refused") are logged as errors and
    // nowhere else; everything below that level is of no use to the status line.
    if (level < LIBVLC_ERROR) {
        return;
    }
    std::array<char, kLogLineMax> line{};
    va_list copyOfArgs;
    va_copy(copyOfArgs, args);
    std::vsnprintf(line.data(), line.size(), format, copyOfArgs);
    va_end(copyOfArgs);
    Event copy;
    copy.type = Event::Type::LogError;
    copy.message = QByteArray(line.data());
    static_cast<Engine*>(data)->post(std::move(copy));
}

VlcPlayer::VlcPlayer(int languageId, VlcPlayerOptions options, QObject* parent)
    : Player(parent), m_languageId(languageId), m_engine(std::make_unique<Engine>(*this))
{
    m_status = statusText(m_languageId, StatusKind::Ready);
    if (!m_engine->open(options)) {
        m_engine.reset();
        FailureReason reason;
        reason.kind = FailureReason::Kind::Other;
        reason.detail = u"libVLC could not start"_s;
        m_status = errorStatusText(m_languageId, reason);
    }
}

VlcPlayer::~VlcPlayer()
{
    m_engine.reset();
    // The view is ours until a window adopts it as a child; then the window deletes it.
    if (m_view != nullptr && m_view->parent() == nullptr) {
        std::unique_ptr<PlayerView>(m_view.data()).reset();
    }
}

void VlcPlayer::setUrl(const QString& url)
{
    m_url = url;
    emit urlChanged(m_url);
    start();
}

QString VlcPlayer::title() const
{
    return m_state == kPlaying && m_engine != nullptr ? playingTitle() : QString();
}

QWidget* VlcPlayer::view()
{
    if (m_view == nullptr) {
        m_view = new PlayerView(m_languageId);
        connect(m_view, &PlayerView::playClicked, this, [this] { play(); });
        connect(m_view, &PlayerView::stopClicked, this, [this] { stop(); });
        connect(m_view, &PlayerView::muteToggled, this, [this](bool on) { setMute(on); });
        connect(m_view, &PlayerView::volumeChosen, this, [this](int value) { setVolume(value); });
        connect(m_view, &PlayerView::doubleClicked, this, &Player::doubleClick);
        m_view->showStatus(m_status);
        m_view->showSettings(m_mute, m_volume);
    }
    return m_view;
}

void VlcPlayer::play()
{
    // Plays the current media again unless it is already on its way.
    if (m_state == kPlaying || m_state == kBuffering || m_state == kTransitioning) {
        return;
    }
    start();
}

void VlcPlayer::stop()
{
    halt();
    setState(m_url.trimmed().isEmpty() ? kReady : kStopped,
             statusText(m_languageId, m_url.trimmed().isEmpty() ? StatusKind::Ready : StatusKind::Stopped));
}

void VlcPlayer::setMute(bool on)
{
    const bool changed = on != m_mute;
    m_mute = on;
    applyAudioSettings();
    if (m_view != nullptr) {
        m_view->showSettings(m_mute, m_volume);
    }
    if (changed) {
        emit audioChanged(m_mute, m_volume);
    }
}

void VlcPlayer::setVolume(int volume)
{
    const int clamped = std::clamp(volume, 0, kMaxVolume);
    const bool changed = clamped != m_volume;
    m_volume = clamped;
    applyAudioSettings();
    if (m_view != nullptr) {
        m_view->showSettings(m_mute, m_volume);
    }
    if (changed) {
        emit audioChanged(m_mute, m_volume);
    }
}

void VlcPlayer::start()
{
    halt();
    const QString address = m_url.trimmed();
    // libVLC crashes on an empty address: an empty address means "nothing to play".
    if (address.isEmpty()) {
        setState(kReady, statusText(m_languageId, StatusKind::Ready));
        return;
    }
    if (m_engine == nullptr) {
        return;
    }
    if (!m_engine->start(address)) {
        setState(kReady, statusText(m_languageId, StatusKind::Error));
        return;
    }
    setState(kTransitioning, statusText(m_languageId, StatusKind::Connecting));
}

void VlcPlayer::halt()
{
    if (m_engine != nullptr) {
        m_engine->halt();
    }
}

void VlcPlayer::handle(const Event& event)
{
    if (m_engine == nullptr) {
        return;
    }
    Engine& engine = *m_engine;
    if (event.generation != engine.m_generation.load(std::memory_order_acquire)) {
        return;
    }
    using Type = Event::Type;
    switch (event.type) {
    case Type::MediaChanged:
        // A new item: the address itself, or the entry a playlist led to.
        engine.watchMeta();
        engine.m_started = false;
        engine.m_buffered = false;
        engine.m_failed = false;
        engine.m_ended = false;
        engine.m_percent = 0;
        setState(kTransitioning, statusText(m_languageId, StatusKind::Connecting));
        break;
    case Type::Opening:
        engine.m_failed = false;
        engine.m_ended = false;
        setState(kTransitioning, statusText(m_languageId, StatusKind::Connecting));
        break;
    case Type::Buffering:
        if (engine.m_failed) {
            break;
        }
        engine.m_percent = std::clamp(static_cast<int>(event.cache), 0, 100);
        engine.m_buffered = event.cache >= 100.0F;
        if (!engine.m_started) {
            break; // still connecting; the cache fills only once the stream opened
        }
        if (engine.m_buffered) {
            applyAudioSettings();
            refreshPlayingStatus();
        } else {
            setState(kBuffering, statusText(m_languageId, StatusKind::Buffering, {}, engine.m_percent));
        }
        break;
    case Type::Playing:
        engine.m_started = true;
        engine.m_failed = false;
        applyAudioSettings();
        // The engine says Playing before the cache filled; audio flows only at 100 %.
        if (engine.m_buffered) {
            refreshPlayingStatus();
        } else {
            setState(kBuffering, statusText(m_languageId, StatusKind::Buffering, {}, engine.m_percent));
        }
        break;
    case Type::Paused:
        setState(kPaused, statusText(m_languageId, StatusKind::Paused));
        break;
    case Type::Stopped:
        // Our own stops are stale by the time this arrives; this one is the list player
        // closing up after an end or an error, which says more than "stopped".
        if (!engine.m_failed && !engine.m_ended) {
            setState(kStopped, statusText(m_languageId, StatusKind::Stopped));
        }
        break;
    case Type::Ended:
        if (engine.m_failed) {
            break;
        }
        // A playlist file "ends" as soon as it is read; the list player goes on to its entry.
        if (engine.currentHasSubitems()) {
            setState(kTransitioning, statusText(m_languageId, StatusKind::Connecting));
        } else {
            engine.m_ended = true;
            setState(kMediaEnded, statusText(m_languageId, StatusKind::Ended));
        }
        break;
    case Type::Error:
        // Latched: the engine follows an error with Stopped or Ended, which must not hide it.
        engine.m_failed = true;
        engine.m_started = false;
        engine.m_buffered = false;
        setState(kReady, errorStatusText(m_languageId, engine.m_reason));
        break;
    case Type::MetaChanged:
        if (m_state == kPlaying) {
            refreshPlayingStatus();
        }
        break;
    case Type::Dropped:
        // The stream ends here, as a dropped station does; the reconnect check decides what
        // plays next.
        halt();
        setState(kMediaEnded, statusText(m_languageId, StatusKind::Ended));
        break;
    case Type::LogError: {
        FailureReason reason = failureReasonFromLog(
            std::string_view(event.message.constData(), static_cast<std::size_t>(event.message.size())));
        if (reason.strength() > engine.m_reason.strength()) {
            engine.m_reason = std::move(reason);
            if (engine.m_failed) {
                setState(kReady, errorStatusText(m_languageId, engine.m_reason));
            }
        }
        break;
    }
    }
}

void VlcPlayer::setState(int state, const QString& status)
{
    if (state == m_state && status == m_status) {
        return;
    }
    m_state = state;
    m_status = status;
    if (m_view != nullptr) {
        m_view->showStatus(m_status);
    }
    emit statusChanged(m_state, m_status);
}

void VlcPlayer::refreshPlayingStatus()
{
    setState(kPlaying, statusText(m_languageId, StatusKind::Playing, playingTitle()));
}

QString VlcPlayer::playingTitle() const
{
    // The stream's now-playing text (ICY StreamTitle) when it sends one, else the station's
    // name. Both come from the network: one line, no control characters.
    QString title = m_engine->meta(libvlc_meta_NowPlaying).simplified();
    if (title.isEmpty()) {
        title = m_engine->meta(libvlc_meta_Title).simplified();
    }
    return title;
}

void VlcPlayer::applyAudioSettings()
{
    // Only once something plays: before that there is no audio output to take them. The
    // values are ours and never read back (some outputs report 0 for both).
    if (m_engine == nullptr || !m_engine->m_started) {
        return;
    }
    libvlc_audio_set_volume(m_engine->m_player, m_volume);
    libvlc_audio_set_mute(m_engine->m_player, m_mute ? 1 : 0);
}

} // namespace orvo::player
