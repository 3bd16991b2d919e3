// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/alarm_dialog.h"

#include "listening/clock.h"
#include "listening/listening_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace orvo::listening {

using namespace Qt::Literals::StringLiterals;

// Builds the alarm dialog and turns its controls into settings and back. The constructor fills the
// controls from the given alarm and only then lets their changes reach showNextRing, which reads
// everything back through settings() and words the result with this function, for example "Rings
// next Monday 07:00". The station box and m_stations run in parallel: the same index must mean the
// same station in both. Nothing leaves the dialog until accept() hands the settings to the
// callback; cancelling drops them.
QString nextRingText(const std::optional<QDateTime>& next, resources::Language language)
{
    if (!next) {
        return resources::text(language, text::kAlarmNone);
    }
    const QLocale locale(language == resources::Language::Chinese ? QLocale::Chinese : QLocale::English);
    return resources::text(language, text::kAlarmNext).arg(locale.toString(*next, u"dddd HH:mm"_s));
}

AlarmDialog::AlarmDialog(const AlarmSettings& alarm, const AlarmStation& current, const QList<AlarmStation>& favorites,
                         const Clock& clock, resources::Language language,
                         std::function<void(const AlarmSettings&)> accepted, QWidget* parent)
    : QDialog(parent), m_clock(clock), m_language(language), m_accepted(std::move(accepted)),
      m_enabled(new QCheckBox(resources::text(language, text::kAlarmOn), this)), m_time(new QTimeEdit(this)),
      m_station(new QComboBox(this)), m_volume(new QSpinBox(this)), m_next(new QLabel(this))
{
    setWindowTitle(resources::text(language, text::kAlarmTitle));
    m_enabled->setChecked(alarm.enabled);
    m_time->setDisplayFormat(u"HH:mm"_s);
    m_time->setTime(alarm.time);

    auto* days = new QHBoxLayout;
    for (size_t i = 0; i < m_days.size(); ++i) {
        m_days[i] = new QCheckBox(resources::text(language, text::kDays[i]), this);
        // Set before the connection below: showNextRing reads all seven boxes, and the later ones
        // are still null while this loop runs.
        m_days[i]->setChecked((alarm.days & (1 << i)) != 0);
        days->addWidget(m_days[i]);
        connect(m_days[i], &QCheckBox::toggled, this, &AlarmDialog::showNextRing);
    }

    // The alarm's own station first when it is neither the current one nor a favorite, so that
    // opening and confirming the dialog never changes it.
    if (!current.address.isEmpty()) {
        // Each append to m_stations goes with one added item, since settings() looks the station
        // up by the box's index.
        m_stations.append(current);
        m_station->addItem(resources::text(language, text::kAlarmCurrent)
                               .arg(current.name.isEmpty() ? current.address : current.name));
    }
    for (const AlarmStation& favorite : favorites) {
        m_stations.append(favorite);
        m_station->addItem(favorite.name.isEmpty() ? favorite.address : favorite.name);
    }
    int chosen = -1;
    for (qsizetype i = 0; i < m_stations.size(); ++i) {
        // The first match wins, so a station that is both current and a favorite is shown as the
        // current one.
        if (!alarm.address.isEmpty() && m_stations.at(i).address == alarm.address) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    if (chosen < 0 && !alarm.address.isEmpty()) {
        // Both lists get the entry at the front, which shifts the other stations equally and keeps
        // the indexes in step.
        m_stations.prepend({alarm.name, alarm.address});
        m_station->insertItem(0, alarm.name.isEmpty() ? alarm.address : alarm.name);
        chosen = 0;
    }
    // An alarm without a station starts on the first one offered. With no stations at all the box
    // stays empty, at index -1.
    m_station->setCurrentIndex(std::max(chosen, 0));

    m_volume->setRange(0, 100);
    m_volume->setSuffix(u" %"_s);
    m_volume->setValue(alarm.volume);

    auto* form = new QFormLayout;
    form->addRow(m_enabled);
    form->addRow(resources::text(language, text::kAlarmTime), m_time);
    form->addRow(resources::text(language, text::kAlarmDays), days);
    form->addRow(resources::text(language, text::kAlarmStation), m_station);
    form->addRow(resources::text(language, text::kAlarmVolume), m_volume);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(resources::text(language, text::kOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(resources::text(language, text::kCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &AlarmDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AlarmDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_next);
    layout->addWidget(buttons);

    connect(m_enabled, &QCheckBox::toggled, this, &AlarmDialog::showNextRing);
    connect(m_time, &QTimeEdit::timeChanged, this, &AlarmDialog::showNextRing);
    connect(m_station, &QComboBox::currentIndexChanged, this, &AlarmDialog::showNextRing);
    // Called once by hand, because the values above were set before these signals were connected.
    showNextRing();
}

// Starts from default settings and overwrites them from the controls, so it can be called at any
// time after construction, also for the preview.
AlarmSettings AlarmDialog::settings() const
{
    AlarmSettings alarm;
    alarm.enabled = m_enabled->isChecked();
    alarm.time = m_time->time();
    // The default has Monday to Friday set, so it is cleared before the ticked days are added.
    // Monday and Wednesday alone give 1 | 4 = 5.
    alarm.days = 0;
    for (size_t i = 0; i < m_days.size(); ++i) {
        if (m_days[i]->isChecked()) {
            alarm.days |= 1 << i;
        }
    }
    const int index = m_station->currentIndex();
    // The index is -1 when the box is empty; the alarm then has no address, and nextRing finds no
    // ring for it.
    if (index >= 0 && index < m_stations.size()) {
        alarm.address = m_stations.at(index).address;
        alarm.name = m_stations.at(index).name;
    } else {
        alarm.address.clear();
    }
    alarm.volume = m_volume->value();
    return alarm;
}

QString AlarmDialog::nextRingText() const
{
    return m_next->text();
}

void AlarmDialog::showNextRing()
{
    const AlarmSettings alarm = settings();
    // Told apart from the other reasons for not ringing, because choosing a station is what is
    // left to do. A switched-off alarm gets the plain "does not ring" text.
    if (alarm.enabled && alarm.address.isEmpty()) {
        m_next->setText(resources::text(m_language, text::kAlarmNoStation));
        return;
    }
    // The namespace is spelled out because the member nextRingText() hides the free function of
    // that name.
    m_next->setText(listening::nextRingText(nextRing(alarm, m_clock.now()), m_language));
}

void AlarmDialog::accept()
{
    if (m_accepted) {
        // The callback runs while the dialog is still open and may be empty; the dialog closes
        // either way.
        m_accepted(settings());
    }
    QDialog::accept();
}

} // namespace orvo::listening
