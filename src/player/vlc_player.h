// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/playback_state.h"
#include "player/player.h"
#include "resources/build_settings.h"
#include "sound/sound_controls.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

namespace orvo::player {

class PlayerView;
class VlcAudioFilters;

// Network cache in front of the decoder. On a stream that arrives in real time, audio starts
// after about 0.25 s with anything from 100 to 200 ms (probing the stream takes that long
// anyway) and after 0.39 s with 300 ms; 200 keeps the most jitter margin for that start.
// Stations that send a burst on connect fill it at once. Measured with bench/latency.py.
inline constexpr int kDefaultNetworkCachingMs = 200;

struct VlcPlayerOptions {
    // Where the sound goes: "" the system's default output; "null" ALSA's null device, which
    // discards the sound (no sound card needed; not paced, see audioOutputArguments); "wav:FILE"
    // the decoded audio written to FILE.
    QString audioOutput;
    int networkCachingMs = kDefaultNetworkCachingMs;
    // Sent as the HTTP User-Agent; some stations refuse unknown players.
    QString userAgent = QString::fromLatin1(resources::build::kUserAgent);
    // How the sound server (PulseAudio, PipeWire) and the desktop's volume mixer name the sound:
    // the program's name, its application id (the desktop file's), version and icon. Without
    // them the engine announces itself, as a video player.
    QString applicationName = QStringLiteral("OrvoRadio 2");
    QString applicationId = {};
    QString applicationVersion = {};
    QString iconName = {};
};

// True for the audioOutput values VlcPlayerOptions accepts (the command line checks it).
bool isValidAudioOutput(const QString& output);

// The player control built on libVLC. All state lives on the thread that made it (the GUI
// thread); engine events are handed over to that thread before anything acts on them.
class VlcPlayer final : public Player, public sound::SoundControls, private PlayerControls, private PlayerSettings {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VlcPlayer)
public:
    // `language` is the language of the status texts and of the bar's tips.
    explicit VlcPlayer(resources::Language language, VlcPlayerOptions options = {}, QObject* parent = nullptr);
    ~VlcPlayer() override;

    void setUrl(const QString& url) override;
    QString url() const override { return m_url; }
    PlayerControls& controls() override { return *this; }
    PlayerSettings& settings() override { return *this; }
    int playState() const override;
    QString status() const override;
    QString title() const override;
    QString streamTitle() const override;
    QString stationName() const override;
    // Made on first use. A widget that nobody adopted is deleted with the player; once a
    // window took it as a child, the window owns it.
    QWidget* view() override;

    // SoundControls
    QList<sound::OutputDevice> outputDevices() override;
    bool setOutputDevice(const QString& id) override;
    void setEqualizer(const QString& preset) override;
    bool canLevelStations() const override;
    void setLevelStations(bool on) override;

private:
    // libVLC's handles and the hand-over of its events to this thread.
    struct Engine;

    // PlayerControls
    void play() override;
    void stop() override;
    // PlayerSettings
    bool mute() const override { return m_mute; }
    void setMute(bool on) override;
    int volume() const override { return m_volume; }
    void setVolume(int volume) override;

    void start();
    void halt();
    // Reads the engine's counters into the state machine (limits::kProbeIntervalMs).
    void probe();
    // Arms the probe timer while an attempt runs.
    void watch();
    void handle(PlaybackEvent event);
    // Audio of start `generation` came `lateUs` too late to be heard.
    void catchUp(quint64 generation, qint64 lateUs);
    // Tells the view and the listeners when the play state or status changed.
    void publish();
    void applyAudioSettings();
    // Plays to m_outputDevice when the engine offers it, else to the default; false then.
    bool applyOutputDevice();
    // The equalizer, and the levelling in front of it.
    void applySoundFilters();

    const resources::Language m_language;
    QString m_outputDevice;
    QString m_equalizerPreset;
    bool m_levelStations = false;
    std::unique_ptr<Engine> m_engine;
    // Null without an engine.
    std::unique_ptr<VlcAudioFilters> m_audioFilters;
    PlaybackState m_playback;
    QString m_url;
    int m_shownState = kReady;
    QString m_shownStatus;
    // Since the current start: the clock of the state machine's limits.
    QElapsedTimer m_clock;
    qint64 m_cpuAtStart = 0;
    qint64 m_memoryAtStartKb = 0;
    QTimer m_probeTimer;
    bool m_mute = false;
    int m_volume = 100;
    QPointer<PlayerView> m_view;
};

} // namespace orvo::player
