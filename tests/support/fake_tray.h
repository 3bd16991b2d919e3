// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/tray_icon.h"

namespace orvo::test {

// Counts what the program asks of the notification area; tests click it with the emit*
// functions.
class FakeTray final : public platform::TrayIcon {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeTray)
public:
    explicit FakeTray(QObject* parent = nullptr) : TrayIcon(parent) {}
    ~FakeTray() override = default;

    void add() override
    {
        ++addCalls;
        m_added = true;
    }
    void remove() override
    {
        ++removeCalls;
        m_added = false;
    }
    bool isAdded() const override { return m_added; }
    bool isAvailable() const override { return available; }
    void setTip(const QString& text) override { tip = text; }

    void emitLeftButtonDown() { emit leftButtonDown(); }
    void emitRightButtonDown(QPoint globalPos) { emit rightButtonDown(globalPos); }
    void emitDoubleClicked() { emit doubleClicked(); }

    bool available = true; // false: a desktop that shows no tray icons
    int addCalls = 0;
    int removeCalls = 0;
    QString tip;

private:
    bool m_added = false;
};

} // namespace orvo::test
