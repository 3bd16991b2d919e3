// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listening/alarm.h"
#include "resources/language.h"

#include <QDialog>
#include <QList>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTimeEdit;

namespace orvo::listening {

class Clock;

// A station the alarm can play.
struct AlarmStation {
    QString name;
    QString address;
};

// The alarm's settings: on or off, the time, the days, the station (the current one or a
// favorite), the volume; it says when the alarm will next ring. OK hands the settings to
// `accepted`, which keeps them.
class AlarmDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlarmDialog)
public:
    // `current`: the station that plays now (empty address: none); `favorites` in their order.
    AlarmDialog(const AlarmSettings& alarm, const AlarmStation& current, const QList<AlarmStation>& favorites,
                const Clock& clock, resources::Language language, std::function<void(const AlarmSettings&)> accepted,
                QWidget* parent = nullptr);

    // The settings as the controls show them now.
    AlarmSettings settings() const;
    QString nextRingText() const;

    QCheckBox& enabledBox() { return *m_enabled; }
    QTimeEdit& timeEdit() { return *m_time; }
    QComboBox& stationBox() { return *m_station; }
    QCheckBox& dayBox(int mondayFirst) { return *m_days.at(static_cast<size_t>(mondayFirst)); }

    void accept() override;

private:
    void showNextRing();

    const Clock& m_clock;
    resources::Language m_language;
    std::function<void(const AlarmSettings&)> m_accepted;
    QList<AlarmStation> m_stations;
    QCheckBox* m_enabled;
    QTimeEdit* m_time;
    std::array<QCheckBox*, 7> m_days{};
    QComboBox* m_station;
    QSpinBox* m_volume;
    QLabel* m_next;
};

// How the dialog and the tray say when the alarm next rings, in the system's language.
QString nextRingText(const std::optional<QDateTime>& next, resources::Language language);

} // namespace orvo::listening
