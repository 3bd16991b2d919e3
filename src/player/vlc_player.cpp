// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/vlc_player.h"

#include "document/plain_line.h"
#include "player/mmsh_source.h"
#include "player/playback_limits.h"
#include "player/player_texts.h"
#include "player/player_view.h"
#include "player/stop_watchdog.h"
#include "player/vlc_audio_filters.h"
#include "player/vlc_modules.h"
#include "player/vlc_ogg_pages.h"
#include "sound/equalizer_presets.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QMetaObject>
#include <QUrl>

#include <vlc/vlc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <span>
#include <string_view>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace orvo::player {
namespace {

constexpr auto kNullOutput = "null"_L1;
constexpr auto kWavOutputPrefix = "wav:"_L1;
constexpr auto kMmsScheme = "mms"_L1;
constexpr auto kMmshScheme = "mmsh"_L1;
constexpr int kMaxVolume = 100;
// Longer log lines are cut; the reasons we look for sit at the start of a line.
constexpr std::size_t kLogLineMax = 512;
// What libVLC's HTTP access logs when a station closes the stream under it.
constexpr const char* kDisconnectedMessage = "got disconnected, trying to reconnect";
// What libVLC's audio output logs when a block came too late to be heard ("buffer too late
// (-720000 us): dropped"): the stream's cache is shorter than its pages.
constexpr std::string_view kLateAudioPrefix = "buffer too late (";
// What the input cache may be lengthened by, at most: a stream later than this has other
// troubles than its page size.
constexpr qint64 kMaxCacheExtensionUs = 5000000;
// Lengthened beyond the lateness seen, so that a page a little longer than the last one still
// comes in time.
constexpr qint64 kCacheMarginUs = 300000;
// After a catch-up, what is still reported late was on its way before it took hold.
constexpr qint64 kCatchUpSettleMs = 500;
// Codecs whose Ogg pages come apart in the engine. Its Ogg reader hands on nothing until it has
// read 8500 bytes (its fixed read size) and a page whole; a live Ogg stream of any other codec
// passes the page gate (vlc_ogg_pages.h), which hands each page on as soon as it is whole. FLAC
// does not (its reader gives out a page only once the next one came), and at 700 kbit/s a page
// lasts most of a second. What the reader needed for the first time is how long the stream's
// sound comes apart, measured on the bytes the station really sends: the cache is made that long
// (plus the margin). libVLC's clock only ever lengthens its cache, and the reader names its codec
// together with its first sound, so the stream waits once, right after that first sound; then
// it plays whole.
constexpr std::array kPagedCodecs{"flac"};
// What the engine may read ahead of the decoder (KiB), and read at once (bytes). libVLC reads
// up to 16 MiB ahead by default: a radio grows by its bit rate for some 17 minutes and keeps
// that for nothing, as nobody seeks in a live stream. Half a MiB is 5 s of a 770 kbit/s
// stream, ahead of the network cache.
constexpr int kPrefetchBufferKib = 512;
constexpr int kPrefetchReadBytes = 64 * 1024;

// Levelling between stations: libVLC's compressor, set to act as a strong leveller rather
// than as a mastering tool. Its threshold is as low as it goes and its ratio high, so a
// station 12 dB softer than another comes out some 1.5 dB softer (12 dB over the ratio); the
// makeup gain brings the squeezed level back up to a few dB below a loudly mastered station's
// (a tone at -9.5 dBFS comes out at -13.5), which leaves room for the peaks. It reads the level
// as a power (the loudness heard), not by the peaks, and lets go slowly, so that it follows the
// station rather than each note. (libVLC's other leveller, the volume normaliser, only ever
// turns down what is louder than its mark: a soft station would stay soft.)
constexpr auto kLevellingFilter = "compressor";
struct FilterOption {
    const char* name;
    float value;
};
constexpr std::array kLevellingOptions{
    FilterOption{"compressor-rms-peak", 0.0F},     // 0 the power alone, 1 the peaks alone
    FilterOption{"compressor-attack", 25.0F},      // ms
    FilterOption{"compressor-release", 800.0F},    // ms, the slowest it allows
    FilterOption{"compressor-threshold", -30.0F},  // dB of full scale, the lowest it allows
    FilterOption{"compressor-ratio", 8.0F},        // n:1 above the threshold
    FilterOption{"compressor-knee", 5.0F},         // dB either side of the threshold
    FilterOption{"compressor-makeup-gain", 14.0F}, // dB
};
// The compressor goes first: an equalizer after it shapes the levelled sound as it would the
// station's own, where a compressor after the equalizer would undo what it changes in level.
constexpr const char* kLevellingOnly = kLevellingFilter;
constexpr const char* kLevellingAndEqualizer = "compressor:equalizer";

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

qint64 milliseconds(const timespec& time)
{
    constexpr qint64 kNsPerMs = 1000000;
    constexpr qint64 kMsPerSecond = 1000;
    return static_cast<qint64>(time.tv_sec) * kMsPerSecond + time.tv_nsec / kNsPerMs;
}

// Processor time of every thread but this one (the GUI thread): the work libVLC's threads
// did. Called on the GUI thread.
qint64 engineCpuMs()
{
    timespec process{};
    timespec gui{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &gui);
    return milliseconds(process) - milliseconds(gui);
}

// The program's own resident memory, from /proc (0 where it cannot be read): what it holds
// but the pages of files, libraries above all. A station can grow only the former; the latter
// grew by some 10 MB when a Windows Media stream loaded libavcodec and its libraries, which
// together with the window built meanwhile took a start from the command line past the start's
// memory limit, 120 ms in: the attempt failed and waited for the reconnect check.
qint64 residentKb()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    long size = 0;
    long resident = 0;
    long fileBacked = 0; // statm's "shared": the resident pages of files and shared memory
    const bool read = std::fscanf(statm, "%ld %ld %ld", &size, &resident, &fileBacked) == 3;
    std::fclose(statm);
    constexpr qint64 kBytesPerKb = 1024;
    return read ? static_cast<qint64>(resident - fileBacked) * sysconf(_SC_PAGESIZE) / kBytesPerKb : 0;
}

// A playlist read in part leaves its entries' memory free but kept by the allocator, in the
// arena of an input thread that is gone; the next start would begin on top of it, and the
// start's memory limit would measure from there. Handing it back keeps the program small
// after a hostile playlist and the limit honest.
void giveBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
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

struct VlcPlayer::Engine {
    explicit Engine(VlcPlayer& owner) : m_owner(owner) {}
    ~Engine();
    Q_DISABLE_COPY_MOVE(Engine)

    bool open(const VlcPlayerOptions& options);
    // Stops whatever plays and makes everything still in flight from it stale; returns the
    // generation of what comes next.
    quint64 halt();
    quint64 generation() const { return m_generation.load(std::memory_order_acquire); }
    bool start(const QString& address);
    // Plays a playlist's entry in place of what was tried; returns the generation of what
    // comes next, or nothing when the engine cannot take the address.
    std::optional<quint64> playEntry(const PlaylistEntry& entry);
    // What plays now, for the status line: one line, from the network.
    QString playingTitle() const;
    // Its two halves: the now-playing text alone (ICY StreamTitle), and the station's own name
    // (its icy-name, a playlist's title for the entry; empty when it named nothing but its
    // address).
    QString nowPlayingText() const;
    QString ownName() const;
    // A text of the item's metadata (a libvlc_meta_t), as one plain line.
    QString meta(int which) const;
    // Whether `text` is only the engine's spelling of the item's address.
    bool spellsTheAddress(const QString& text) const;
    // The entries of the item that just ended, when it was a playlist.
    void describePlaylist(PlaybackEvent& ended) const;
    // The counters of the item being played, for a probe.
    void readCounters(PlaybackEvent& probe) const;
    // Audio of this generation came `lateUs` too late to be heard: lengthen the cache that
    // much more (within bounds).
    void catchUp(quint64 generation, qint64 lateUs);
    // Once the item's codec is known: lengthens the cache of a stream in Ogg pages by what its
    // first whole read took.
    void sizeCacheFromStream();
    libvlc_media_player_t* player() const { return m_player; }

private:
    // A new media for the address; one read through the player's MMSH reader leaves that
    // reader in m_nextSource for play().
    libvlc_media_t* newMedia(const QString& address, PlaylistEntry::ReadAs how = PlaylistEntry::ReadAs::Given);
    // Stops the engine, first ending the waits of the MMSH reader, if one reads.
    void stopEngine();
    static int openSource(void* opaque, void** data, std::uint64_t* size);
    static ssize_t readSource(void* opaque, unsigned char* buffer, std::size_t size);
    static void closeSource(void* opaque);
    void play(libvlc_media_t* media);
    void release();
    void setCacheExtension(qint64 us);

    static void onPlayerEvent(const libvlc_event_t* event, void* data);
    static void onMediaEvent(const libvlc_event_t* event, void* data);
    static void onLog(void* data, int level, const libvlc_log_t* context, const char* format, va_list args);
    void post(PlaybackEvent event);
    void postLate(qint64 lateUs);

    static constexpr std::array kPlayerEvents{
        libvlc_MediaPlayerMediaChanged, libvlc_MediaPlayerOpening,          libvlc_MediaPlayerBuffering,
        libvlc_MediaPlayerPlaying,      libvlc_MediaPlayerPaused,           libvlc_MediaPlayerStopped,
        libvlc_MediaPlayerEndReached,   libvlc_MediaPlayerEncounteredError,
    };
    static constexpr std::array kMediaEvents{libvlc_MediaMetaChanged};

    VlcPlayer& m_owner;
    libvlc_instance_t* m_instance = nullptr;
    // A bare media player, no list player: a playlist address ends with its entries as
    // sub-items, and the state machine decides whether the first one plays. The list player
    // would follow any playlist by itself, into itself as often as it answers, and release
    // media on its own thread while we stop it.
    libvlc_media_player_t* m_player = nullptr;
    // The item being played (the address, or the playlist entry it led to), retained, with
    // our callbacks on it. Released on this thread only, once the player stopped.
    libvlc_media_t* m_media = nullptr;
    // The player's own MMSH reader of m_media, when it reads one; kept until the engine let
    // go of the item. The next one waits for play().
    std::unique_ptr<MmshSource> m_source;
    std::unique_ptr<MmshSource> m_nextSource;
    // The address as the user gave it: what the status shows when nobody names the station.
    QString m_givenAddress;
    // How much longer than the network cache the input cache of the current item is: raised
    // when the stream's pages prove longer than the cache (large Ogg pages, low rates).
    qint64 m_cacheExtensionUs = 0;
    bool m_cacheSized = false;       // the item's codec was looked at
    qint64 m_catchUpSettlesAtMs = 0; // on m_itemClock
    bool m_eventsAttached = false;
    bool m_logAttached = false;
    // Stamped on every event as it leaves libVLC's thread; the state machine drops the ones
    // of an earlier start.
    std::atomic<quint64> m_generation{1};
    // Since the current item began to play: how long the Ogg reader's first read took.
    QElapsedTimer m_itemClock;
};

bool VlcPlayer::Engine::open(const VlcPlayerOptions& options)
{
    QByteArrayList arguments{
        "--no-video",
        "--no-xlib",
        "--no-spu",
        "--no-interact",
        "--no-metadata-network-access",
        "--network-caching=" + QByteArray::number(std::max(0, options.networkCachingMs)),
        "--prefetch-buffer-size=" + QByteArray::number(kPrefetchBufferKib),
        "--prefetch-read-size=" + QByteArray::number(kPrefetchReadBytes),
    };
    // Statistics stay on: the decoded-audio and bytes-read counters are how the player sees a
    // stream stall or a start make progress.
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
    const QByteArray name = options.applicationName.toUtf8();
    libvlc_set_user_agent(m_instance, name.constData(), agent.constData());
    if (!options.applicationId.isEmpty()) {
        const QByteArray id = options.applicationId.toUtf8();
        const QByteArray version = options.applicationVersion.toUtf8();
        const QByteArray icon = options.iconName.toUtf8();
        libvlc_set_app_id(m_instance, id.constData(), version.constData(), icon.constData());
    }
    libvlc_log_set(m_instance, &Engine::onLog, this);
    m_logAttached = true;

    m_player = libvlc_media_player_new(m_instance);
    if (m_player == nullptr) {
        return false;
    }
    // A radio is music: the sound server files it (and its volume, its ducking) as such, not
    // as the engine's default, video.
    libvlc_media_player_set_role(m_player, libvlc_role_Music);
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
    if (m_logAttached) {
        libvlc_log_unset(m_instance);
    }
    if (m_player != nullptr) {
        stopEngine();
    }
    release();
    m_nextSource.reset();
    if (m_player != nullptr) {
        libvlc_media_player_release(m_player);
    }
    if (m_instance != nullptr) {
        libvlc_release(m_instance);
    }
}

quint64 VlcPlayer::Engine::halt()
{
    // Stop from the GUI thread only: stopping inside an engine callback deadlocks. Stopping
    // waits for the input thread, so nothing of libVLC's still uses the item released next.
    if (m_player != nullptr) {
        stopEngine();
        // The player holds the item (and a playlist's entries) until it gets another one.
        libvlc_media_player_set_media(m_player, nullptr);
    }
    release();
    giveBackFreedMemory();
    return m_generation.fetch_add(1, std::memory_order_acq_rel) + 1;
}

bool VlcPlayer::Engine::start(const QString& address)
{
    if (m_player == nullptr) {
        return false;
    }
    // A new media each time: play() on the media already playing does nothing.
    libvlc_media_t* media = newMedia(address);
    if (media == nullptr) {
        return false;
    }
    m_givenAddress = address;
    play(media);
    return true;
}

std::optional<quint64> VlcPlayer::Engine::playEntry(const PlaylistEntry& entry)
{
    libvlc_media_t* media = newMedia(entry.address, entry.readAs);
    if (media == nullptr) {
        return std::nullopt;
    }
    // The playlist's name for the station, shown until the stream names itself.
    if (!entry.title.isEmpty()) {
        libvlc_media_set_meta(media, libvlc_meta_Title, entry.title.toUtf8().constData());
    }
    // What was tried has ended or failed; what it still has in flight (its Stopped) belongs
    // to the generation that ends here.
    stopEngine();
    release();
    giveBackFreedMemory();
    const quint64 next = m_generation.fetch_add(1, std::memory_order_acq_rel) + 1;
    play(media);
    return next;
}

void VlcPlayer::Engine::stopEngine()
{
    if (m_source != nullptr) {
        m_source->cancel();
    }
    const StopWatchdog watchdog; // an input that never ends would hold the stop for ever
    libvlc_media_player_stop(m_player);
}

int VlcPlayer::Engine::openSource(void* opaque, void** data, std::uint64_t* size)
{
    auto* source = static_cast<MmshSource*>(opaque);
    *data = source;
    *size = UINT64_MAX; // a live stream: no size, no seeking
    return source->open() ? 0 : -1;
}

ssize_t VlcPlayer::Engine::readSource(void* opaque, unsigned char* buffer, std::size_t size)
{
    return static_cast<MmshSource*>(opaque)->read(buffer, size);
}

void VlcPlayer::Engine::closeSource(void* opaque)
{
    static_cast<MmshSource*>(opaque)->close();
}

libvlc_media_t* VlcPlayer::Engine::newMedia(const QString& address, PlaylistEntry::ReadAs how)
{
    if (address.trimmed().isEmpty()) {
        return nullptr; // libVLC crashes on an empty address
    }
    m_nextSource.reset();
    // The address goes to libVLC as given: its HTTP access follows redirects (308 too), asks
    // for ranges where a file needs seeking, sends a user and password, and the HLS module
    // resolves segments against it.
    QUrl url(address);
    if (how == PlaylistEntry::ReadAs::IcyStream && url.isValid()) {
        url.setScheme(u"icyx"_s);
    }
    // Asked for `mms://`, the engine tries MMS over TCP, then UDP, then MMSH, and an MMSH
    // server takes the TCP connection and never answers it: the engine waits on it for ever.
    // MMSH first, on the address's own port (80 where it names none, as the engine's MMSH
    // does); the engine's own order only once that failed (PlaybackState::mayNeedMmsOverTcp).
    // MMSH is read by the player's own reader, which hands the engine's ASF reader a header
    // whose preroll does not hold the first sound back (mmsh_stream.h).
    const bool proxy = qEnvironmentVariableIsSet("http_proxy") || qEnvironmentVariableIsSet("HTTP_PROXY");
    if (how == PlaylistEntry::ReadAs::Given && readsThroughOwnMmsh(url, proxy)) {
        url.setScheme(kMmshScheme);
        auto source = std::make_unique<MmshSource>(url, [this](const QByteArray& message) {
            PlaybackEvent copy;
            copy.type = PlaybackEvent::Type::LogError;
            copy.message = message;
            post(std::move(copy));
        });
        libvlc_media_t* media = libvlc_media_new_callbacks(m_instance, &Engine::openSource, &Engine::readSource,
                                                           nullptr, &Engine::closeSource, source.get());
        if (media != nullptr) {
            m_nextSource = std::move(source);
        }
        return media;
    }
    if (how == PlaylistEntry::ReadAs::Given && url.isValid() && url.scheme() == kMmsScheme) {
        url.setScheme(kMmshScheme);
    }
    const QByteArray location = url.isValid() ? url.toEncoded() : address.toUtf8();
    libvlc_media_t* media = libvlc_media_new_location(m_instance, location.constData());
    if (media != nullptr && how == PlaylistEntry::ReadAs::M3uList) {
        // Forced, the engine's list reader takes the stream whatever its type says.
        libvlc_media_add_option(media, ":stream-filter=m3u");
    } else if (media != nullptr) {
        // A live Ogg stream goes to the engine's Ogg reader page by page (vlc_ogg_pages.h);
        // the filter steps aside for anything else.
        libvlc_media_add_option(media, (":stream-filter="_ba + oggPagesFilterName()).constData());
    }
    return media;
}

void VlcPlayer::Engine::play(libvlc_media_t* media)
{
    libvlc_event_manager_t* events = libvlc_media_event_manager(media);
    for (const libvlc_event_e type : kMediaEvents) {
        libvlc_event_attach(events, type, &Engine::onMediaEvent, this);
    }
    m_media = media;
    m_source = std::move(m_nextSource);
    libvlc_media_player_set_media(m_player, media);
    // The player keeps its delays from one item to the next; each starts without.
    m_cacheExtensionUs = 0;
    m_cacheSized = false;
    m_catchUpSettlesAtMs = 0;
    m_itemClock.start();
    libvlc_video_set_spu_delay(m_player, 0);
    libvlc_media_player_play(m_player);
}

void VlcPlayer::Engine::sizeCacheFromStream()
{
    if (m_cacheSized || m_media == nullptr) {
        return;
    }
    libvlc_media_track_t** tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(m_media, &tracks);
    std::optional<qint64> readUs;
    for (unsigned i = 0; i < count; ++i) {
        if (tracks[i]->i_type != libvlc_track_audio) {
            continue;
        }
        m_cacheSized = true; // the codec is known: one look per item
        const std::uint32_t codec = tracks[i]->i_codec;
        const bool paged = std::any_of(kPagedCodecs.begin(), kPagedCodecs.end(), [codec](const char* name) {
            return codec == static_cast<std::uint32_t>(
                                static_cast<unsigned char>(name[0]) | (static_cast<unsigned char>(name[1]) << 8) |
                                (static_cast<unsigned char>(name[2]) << 16) |
                                (static_cast<std::uint32_t>(static_cast<unsigned char>(name[3])) << 24));
        });
        // The reader's first whole read, from the start of the item: the rate a stream names is
        // its encoder's target, not what the station sends, and a station that sends a burst
        // first fills the read at once.
        if (paged) {
            constexpr qint64 kUsPerMs = 1000;
            readUs = m_itemClock.elapsed() * kUsPerMs;
        }
        break;
    }
    libvlc_media_tracks_release(tracks, count);
    if (readUs) {
        setCacheExtension(std::min(*readUs + kCacheMarginUs, kMaxCacheExtensionUs));
    }
}

void VlcPlayer::Engine::catchUp(quint64 generation, qint64 lateUs)
{
    if (generation != this->generation() || m_player == nullptr) {
        return;
    }
    // A late page is dropped block by block, each reported late a little less than the one
    // before: the first, latest, one tells by how much, and the rest are the same page.
    constexpr qint64 kUsPerMs = 1000;
    const qint64 now = m_itemClock.elapsed();
    if (now < m_catchUpSettlesAtMs) {
        return;
    }
    // The lateness is counted on the cache already set: it always adds to it.
    const qint64 wanted = std::min(m_cacheExtensionUs + lateUs + kCacheMarginUs, kMaxCacheExtensionUs);
    if (wanted <= m_cacheExtensionUs) {
        return;
    }
    m_catchUpSettlesAtMs = now + lateUs / kUsPerMs + kCatchUpSettleMs;
    // Audio of a stream whose pages last longer than the network cache comes complete only
    // after its time: it is dropped, and the station sounds in bursts. A cache as long as a
    // page costs one gap at the start instead of one in every page, and the first sound of
    // every other stream still comes as soon as the short cache is full.
    setCacheExtension(wanted);
}

void VlcPlayer::Engine::setCacheExtension(qint64 us)
{
    // libVLC sets its input cache once, when an item opens; while it plays, only a negative
    // audio or subtitle delay lengthens it (the clock then waits that much longer for every
    // block), and the audio delay would also play the sound that much earlier, still too late.
    // The subtitle delay moves nothing else: there are no subtitles. Holding the audio back
    // instead (a positive audio delay) leaves the clock short: the first page that comes late
    // makes it throw away what it holds and fill again, a gap of seconds on a low-rate stream.
    m_cacheExtensionUs = us;
    libvlc_video_set_spu_delay(m_player, -m_cacheExtensionUs);
}

void VlcPlayer::Engine::release()
{
    if (m_media == nullptr) {
        return;
    }
    libvlc_event_manager_t* events = libvlc_media_event_manager(m_media);
    for (const libvlc_event_e type : kMediaEvents) {
        libvlc_event_detach(events, type, &Engine::onMediaEvent, this);
    }
    libvlc_media_release(m_media);
    m_media = nullptr;
    m_source.reset();
}

QString VlcPlayer::Engine::meta(int which) const
{
    char* text = libvlc_media_get_meta(m_media, static_cast<libvlc_meta_t>(which));
    return text == nullptr ? QString() : document::plainLine(takeVlcString(text));
}

bool VlcPlayer::Engine::spellsTheAddress(const QString& text) const
{
    char* mrl = libvlc_media_get_mrl(m_media);
    const QString location = mrl == nullptr ? QString() : takeVlcString(mrl);
    const QUrl url(location);
    return text == location || text == url.toString() || text == url.fileName() ||
           text == QUrl::fromPercentEncoding(location.toUtf8());
}

QString VlcPlayer::Engine::playingTitle() const
{
    if (m_media == nullptr) {
        return {};
    }
    // The stream's now-playing text (ICY StreamTitle) when it sends one, else the station's
    // name; a station that names nothing shows the address the user gave.
    QString title = nowPlayingText();
    if (title.isEmpty()) {
        title = ownName();
    }
    return title.isEmpty() ? document::plainLine(addressForDisplay(m_givenAddress)) : title;
}

QString VlcPlayer::Engine::nowPlayingText() const
{
    return m_media == nullptr ? QString() : meta(libvlc_meta_NowPlaying);
}

QString VlcPlayer::Engine::ownName() const
{
    if (m_media == nullptr) {
        return {};
    }
    // A station that names nothing gets the engine's own spelling of its address (or of a
    // playlist's entry) as its name: that is no name.
    const QString name = meta(libvlc_meta_Title);
    if (name.isEmpty() || spellsTheAddress(name)) {
        return {};
    }
    return name;
}

void VlcPlayer::Engine::describePlaylist(PlaybackEvent& ended) const
{
    if (m_media == nullptr) {
        return;
    }
    if (libvlc_media_list_t* items = libvlc_media_subitems(m_media)) {
        libvlc_media_list_lock(items);
        ended.entries = libvlc_media_list_count(items);
        // Entries are absolute here: libVLC resolved relative ones against the playlist's
        // address.
        const int tried = std::min(ended.entries, limits::kMaxEntriesTried);
        for (int i = 0; i < tried; ++i) {
            libvlc_media_t* item = libvlc_media_list_item_at_index(items, i);
            if (item == nullptr) {
                continue;
            }
            char* mrl = libvlc_media_get_mrl(item);
            char* title = libvlc_media_get_meta(item, libvlc_meta_Title);
            if (mrl != nullptr) {
                const QString address = QString::fromUtf8(mrl);
                const QString name = title == nullptr ? QString() : QString::fromUtf8(title);
                ended.entryAddresses.append(address);
                // libVLC names an entry without a title after its address: that is no name.
                ended.entryTitles.append(name == address ? QString() : name);
            }
            libvlc_free(mrl);
            libvlc_free(title);
            libvlc_media_release(item);
        }
        libvlc_media_list_unlock(items);
        libvlc_media_list_release(items);
    }
    libvlc_media_stats_t stats{};
    if (libvlc_media_get_stats(m_media, &stats)) {
        ended.bytes = stats.i_read_bytes;
    }
}

void VlcPlayer::Engine::readCounters(PlaybackEvent& probe) const
{
    libvlc_media_stats_t stats{};
    if (m_media != nullptr && libvlc_media_get_stats(m_media, &stats)) {
        probe.bytes = stats.i_read_bytes;
        probe.audioBlocks = stats.i_decoded_audio;
    } else {
        probe.audioBlocks = -1;
    }
}

void VlcPlayer::Engine::post(PlaybackEvent event)
{
    event.generation = m_generation.load(std::memory_order_acquire);
    // Queued to the GUI thread; dropped by Qt if the player is gone by then.
    QMetaObject::invokeMethod(
        &m_owner, [owner = &m_owner, event = std::move(event)]() mutable { owner->handle(std::move(event)); },
        Qt::QueuedConnection);
}

void VlcPlayer::Engine::postLate(qint64 lateUs)
{
    const quint64 generation = m_generation.load(std::memory_order_acquire);
    QMetaObject::invokeMethod(
        &m_owner, [owner = &m_owner, generation, lateUs] { owner->catchUp(generation, lateUs); }, Qt::QueuedConnection);
}

void VlcPlayer::Engine::onPlayerEvent(const libvlc_event_t* event, void* data)
{
    using Type = PlaybackEvent::Type;
    PlaybackEvent copy;
    switch (event->type) {
    case libvlc_MediaPlayerMediaChanged:
        copy.type = Type::MediaChanged;
        break;
    case libvlc_MediaPlayerOpening:
        copy.type = Type::Opening;
        break;
    case libvlc_MediaPlayerBuffering:
        copy.type = Type::Buffering;
        copy.cache = event->u.media_player_buffering.new_cache;
        break;
    case libvlc_MediaPlayerPlaying:
        copy.type = Type::Playing;
        break;
    case libvlc_MediaPlayerPaused:
        copy.type = Type::Paused;
        break;
    case libvlc_MediaPlayerStopped:
        copy.type = Type::Stopped;
        break;
    case libvlc_MediaPlayerEndReached:
        copy.type = Type::Ended;
        break;
    case libvlc_MediaPlayerEncounteredError:
        copy.type = Type::Error;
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
    PlaybackEvent copy;
    copy.type = PlaybackEvent::Type::MetaChanged;
    static_cast<Engine*>(data)->post(std::move(copy));
}

void VlcPlayer::Engine::onLog(void* data, int level, const libvlc_log_t* /*context*/, const char* format, va_list args)
{
    // When a station closes a shoutcast/icecast stream, libVLC's HTTP access quietly opens the
    // same address again and keeps "playing", so nothing else would ever tell the window that
    // the station dropped: an OverTime entry would then hold the player forever instead of
    // giving way to the chosen station at the next reconnect check. That is only logged.
    if (level == LIBVLC_DEBUG && std::strcmp(format, kDisconnectedMessage) == 0) {
        PlaybackEvent dropped;
        dropped.type = PlaybackEvent::Type::Dropped;
        static_cast<Engine*>(data)->post(std::move(dropped));
        return;
    }
    const bool late = level == LIBVLC_WARNING && std::string_view(format).starts_with(kLateAudioPrefix);
    // The reasons of a failure ("HTTP 404", "Connection refused") are logged as errors and
    // nowhere else; everything below that level is of no use to the status line.
    if (level < LIBVLC_ERROR && !late) {
        return;
    }
    std::array<char, kLogLineMax> line{};
    va_list copyOfArgs;
    va_copy(copyOfArgs, args);
    std::vsnprintf(line.data(), line.size(), format, copyOfArgs);
    va_end(copyOfArgs);
    if (late) {
        const long long lateUs = std::strtoll(line.data() + kLateAudioPrefix.size(), nullptr, 10);
        if (lateUs < 0) {
            static_cast<Engine*>(data)->postLate(-lateUs);
        }
        return;
    }
    PlaybackEvent copy;
    copy.type = PlaybackEvent::Type::LogError;
    copy.message = QByteArray(line.data());
    static_cast<Engine*>(data)->post(std::move(copy));
}

VlcPlayer::VlcPlayer(resources::Language language, VlcPlayerOptions options, QObject* parent)
    : Player(parent), m_language(language), m_engine(std::make_unique<Engine>(*this)), m_playback(language)
{
    if (m_engine->open(options)) {
        m_playback.reset(m_engine->generation());
        m_audioFilters = std::make_unique<VlcAudioFilters>(m_engine->player(), kLevellingFilter);
        for (const FilterOption& option : kLevellingOptions) {
            m_audioFilters->setOption(option.name, option.value);
        }
        if (!m_audioFilters->available()) {
            const std::string_view reason = m_audioFilters->unavailableReason();
            std::fprintf(stderr, "orvoradio2: levelling between stations is unavailable: %.*s\n",
                         static_cast<int>(reason.size()), reason.data());
        }
    } else {
        m_engine.reset();
        FailureReason reason;
        reason.kind = FailureReason::Kind::Other;
        reason.detail = u"libVLC could not start"_s;
        m_playback.showFailure(reason);
    }
    m_shownState = m_playback.state();
    m_shownStatus = m_playback.status();
    connect(&m_probeTimer, &QTimer::timeout, this, &VlcPlayer::probe);
    m_clock.start(); // restarted with every start; valid from here on
}

VlcPlayer::~VlcPlayer()
{
    m_audioFilters.reset(); // it points into the engine's player
    m_engine.reset();
    // The view is ours until a window adopts it as a child; then the window deletes it.
    if (m_view != nullptr && m_view->parent() == nullptr) {
        std::unique_ptr<PlayerView>(m_view.data()).reset();
    }
}

void VlcPlayer::setUrl(const QString& url)
{
    const bool same = url.trimmed() == m_url.trimmed();
    m_url = url;
    // The reconnect check hands over the same address every 7 s while nothing plays. An
    // attempt that is still reading (a slow station filling its cache, a playlist arriving)
    // would only lose what it has read and start over, never to finish.
    if (same && m_playback.isMakingProgress(m_clock.elapsed())) {
        return;
    }
    emit urlChanged(m_url);
    start();
}

int VlcPlayer::playState() const
{
    return m_playback.state();
}

QString VlcPlayer::status() const
{
    return m_playback.status();
}

QString VlcPlayer::title() const
{
    return m_playback.state() == kPlaying && m_engine != nullptr ? m_engine->playingTitle() : QString();
}

QString VlcPlayer::streamTitle() const
{
    return m_playback.state() == kPlaying && m_engine != nullptr ? m_engine->nowPlayingText() : QString();
}

QString VlcPlayer::stationName() const
{
    return m_playback.state() == kPlaying && m_engine != nullptr ? m_engine->ownName() : QString();
}

QWidget* VlcPlayer::view()
{
    if (m_view == nullptr) {
        m_view = new PlayerView(m_language);
        connect(m_view, &PlayerView::playClicked, this, [this] { play(); });
        connect(m_view, &PlayerView::stopClicked, this, [this] { stop(); });
        connect(m_view, &PlayerView::playClicked, this, &Player::userPlayed);
        connect(m_view, &PlayerView::stopClicked, this, &Player::userStopped);
        connect(m_view, &PlayerView::muteToggled, this, [this](bool on) { setMute(on); });
        connect(m_view, &PlayerView::volumeChosen, this, [this](int value) { setVolume(value); });
        connect(m_view, &PlayerView::doubleClicked, this, &Player::doubleClick);
        m_view->showStatus(m_playback.status());
        m_view->showSettings(m_mute, m_volume);
    }
    return m_view;
}

void VlcPlayer::play()
{
    // Plays the current media again unless it is already on its way.
    const int state = m_playback.state();
    if (state == kPlaying || state == kBuffering || state == kTransitioning) {
        return;
    }
    start();
}

void VlcPlayer::stop()
{
    halt();
    if (m_url.trimmed().isEmpty()) {
        m_playback.showIdle();
    } else {
        m_playback.showStopped();
    }
    publish();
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
        m_playback.showIdle();
    } else if (m_engine == nullptr) {
        return;
    } else if (m_engine->start(address)) {
        m_playback.begin(address);
        m_clock.start();
        m_cpuAtStart = engineCpuMs();
        m_memoryAtStartKb = residentKb();
        watch();
    } else {
        m_playback.showFailure({});
    }
    publish();
}

void VlcPlayer::halt()
{
    m_probeTimer.stop();
    if (m_engine != nullptr) {
        m_playback.reset(m_engine->halt());
    }
}

void VlcPlayer::probe()
{
    if (m_engine == nullptr) {
        return;
    }
    PlaybackEvent event;
    event.type = PlaybackEvent::Type::Probe;
    event.generation = m_playback.generation();
    event.elapsedMs = m_clock.elapsed();
    event.cpuMs = engineCpuMs() - m_cpuAtStart;
    event.memoryGrowthKb = residentKb() - m_memoryAtStartKb;
    m_engine->readCounters(event);
    handle(std::move(event));
    if (!m_playback.isRunning()) {
        m_probeTimer.stop(); // ended or failed: nothing left to watch until the next start
        return;
    }
    const int interval = m_playback.state() == kPlaying ? limits::kProbeIntervalMs : limits::kStartProbeIntervalMs;
    if (m_probeTimer.isActive() && m_probeTimer.interval() != interval) {
        m_probeTimer.setInterval(interval);
    }
}

void VlcPlayer::handle(PlaybackEvent event)
{
    if (m_engine == nullptr) {
        return;
    }
    // What the state machine needs to know of the engine, read here on the GUI thread.
    using Type = PlaybackEvent::Type;
    if (event.type == Type::Buffering || event.type == Type::Playing || event.type == Type::MetaChanged) {
        event.title = m_engine->playingTitle();
    }
    if ((event.type == Type::Buffering || event.type == Type::Playing) && event.generation == m_engine->generation()) {
        m_engine->sizeCacheFromStream();
    }
    if (event.type == Type::Ended) {
        m_engine->describePlaylist(event);
    }
    switch (m_playback.handle(event)) {
    case PlaybackState::Effect::None:
        break;
    case PlaybackState::Effect::ApplyAudio:
        applyAudioSettings();
        break;
    case PlaybackState::Effect::Halt:
        halt();
        break;
    case PlaybackState::Effect::HaltAndHold:
        cutTcpConnections(); // what it sends is not to be read any further, nor waited for
        halt();
        emit userStopped(); // held as the user's own stop is, until a station is chosen
        break;
    case PlaybackState::Effect::PlayEntry:
        if (const std::optional<quint64> next = m_engine->playEntry(m_playback.entryToPlay())) {
            m_playback.follow(*next);
            // Each entry gets the whole memory limit, as it gets the whole time and processor
            // limits: what the one before read was given back. And a start given before the
            // toolkit and the window were built (some twenty megabytes) is charged with them
            // only up to its first entry.
            m_memoryAtStartKb = residentKb();
        } else {
            halt();
            m_playback.showFailure({});
        }
        break;
    }
    watch();
    publish();
}

void VlcPlayer::catchUp(quint64 generation, qint64 lateUs)
{
    if (m_engine != nullptr) {
        m_engine->catchUp(generation, lateUs);
    }
}

void VlcPlayer::watch()
{
    // Start-up may give the player its address before the application object exists, when no
    // timer can run yet; the engine's first event, handled once the event loop runs, arms it.
    if (QCoreApplication::instance() == nullptr || m_probeTimer.isActive() || !m_playback.isRunning()) {
        return;
    }
    m_probeTimer.start(m_playback.state() == kPlaying ? limits::kProbeIntervalMs : limits::kStartProbeIntervalMs);
}

void VlcPlayer::publish()
{
    if (m_playback.state() == m_shownState && m_playback.status() == m_shownStatus) {
        return;
    }
    m_shownState = m_playback.state();
    m_shownStatus = m_playback.status();
    if (m_view != nullptr) {
        m_view->showStatus(m_shownStatus);
    }
    emit statusChanged(m_shownState, m_shownStatus);
}

QList<sound::OutputDevice> VlcPlayer::outputDevices()
{
    QList<sound::OutputDevice> devices;
    if (m_engine == nullptr) {
        return devices;
    }
    libvlc_audio_output_device_t* list = libvlc_audio_output_device_enum(m_engine->player());
    for (const libvlc_audio_output_device_t* device = list; device != nullptr; device = device->p_next) {
        const QString id = QString::fromUtf8(device->psz_device);
        // The output's own stand-in for the default is the menu's Default item.
        if (id.isEmpty()) {
            continue;
        }
        const QString description = document::plainLine(QString::fromUtf8(device->psz_description));
        devices.append({id, description.isEmpty() ? id : description});
    }
    libvlc_audio_output_device_list_release(list);
    return devices;
}

bool VlcPlayer::setOutputDevice(const QString& id)
{
    m_outputDevice = id;
    return applyOutputDevice();
}

bool VlcPlayer::applyOutputDevice()
{
    if (m_engine == nullptr) {
        return m_outputDevice.isEmpty();
    }
    const QList<sound::OutputDevice> devices = outputDevices();
    const bool offered = std::any_of(devices.begin(), devices.end(),
                                     [this](const sound::OutputDevice& device) { return device.id == m_outputDevice; });
    const bool found = m_outputDevice.isEmpty() || offered;
    // The engine keeps a device it is given even when it is gone, and plays nothing there.
    const QByteArray device = found ? m_outputDevice.toUtf8() : QByteArray();
    libvlc_audio_output_device_set(m_engine->player(), nullptr, device.isEmpty() ? nullptr : device.constData());
    return found;
}

void VlcPlayer::setEqualizer(const QString& preset)
{
    m_equalizerPreset = preset;
    applySoundFilters();
}

bool VlcPlayer::canLevelStations() const
{
    return m_audioFilters != nullptr && m_audioFilters->available();
}

void VlcPlayer::setLevelStations(bool on)
{
    if (on == m_levelStations || !canLevelStations()) {
        return;
    }
    m_levelStations = on;
    applySoundFilters();
}

void VlcPlayer::applySoundFilters()
{
    if (m_engine == nullptr) {
        return;
    }
    // libVLC numbers its presets in the order of sound::equalizerPresets().
    const std::span<const sound::EqualizerPreset> presets = sound::equalizerPresets();
    const auto found = std::find_if(presets.begin(), presets.end(), [this](const sound::EqualizerPreset& p) {
        return m_equalizerPreset == QLatin1StringView(p.engineName);
    });
    libvlc_equalizer_t* equalizer =
        found == presets.end()
            ? nullptr
            : libvlc_audio_equalizer_new_from_preset(static_cast<unsigned>(std::distance(presets.begin(), found)));
    // The player copies the bands: the equalizer may go at once. The call also sets the filter
    // list, to the equalizer alone or to nothing.
    libvlc_media_player_set_equalizer(m_engine->player(), equalizer);
    const bool equalizing = equalizer != nullptr;
    if (equalizing) {
        libvlc_audio_equalizer_release(equalizer);
    }
    if (m_levelStations) {
        m_audioFilters->setFilters(equalizing ? kLevellingAndEqualizer : kLevellingOnly);
    }
}

void VlcPlayer::applyAudioSettings()
{
    // Only once something plays: before that there is no audio output to take them. The
    // values are ours and never read back (some outputs report 0 for both).
    if (m_engine == nullptr || !m_playback.started()) {
        return;
    }
    libvlc_audio_set_volume(m_engine->player(), m_volume);
    libvlc_audio_set_mute(m_engine->player(), m_mute ? 1 : 0);
    // The output opens its stream only now, on the system's default unless told again.
    if (!m_outputDevice.isEmpty()) {
        applyOutputDevice();
    }
}

} // namespace orvo::player
