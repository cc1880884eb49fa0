#pragma once

#include <QPointer>
#include <optional>

#include "diagnostics/base_test.h"

// Watches one instrument button through the states the instrument reports in its `ui` messages
// while the technician releases, taps, holds and releases it. Sends nothing.
class BaseButtonTest : public DiagnosticTest
{
    Q_OBJECT
public:
    using DiagnosticTest::DiagnosticTest;

    std::optional<double> timeout_s() const override { return 10.0; }
    virtual const char *_button_key() const { return "up"; }
    virtual const char *_button_label() const { return "Up"; }

    void render(QVBoxLayout *layout) override;
    void clear_widget_refs() override;
    void on_usb_data(const DeviceMessage &message) override;

    int step() const { return _step; }

    static constexpr double QUICK_PRESS_MAX_S = 1.0;
    static constexpr double HOLD_MIN_S = 2.0;

protected:
    void _on_start() override;
    void _on_cancel() override;
    void _on_reset() override;
    void _on_timed_out() override;

private:
    void _clear_press_state();
    void _advance_to(int step);
    void _update_texts();

    int _step = 0;
    std::optional<double> _press_time;
    bool _hold_timer_active = false;
    std::optional<double> _hold_start_time;
    QPointer<QLabel> _lbl_step;
    QPointer<QLabel> _lbl_instruction;
};

class StartButtonTest : public BaseButtonTest
{
public:
    using BaseButtonTest::BaseButtonTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Start Button"); }
    const char *_button_key() const override { return "start"; }
    const char *_button_label() const override { return "Start"; }
};

class UpButtonTest : public BaseButtonTest
{
public:
    using BaseButtonTest::BaseButtonTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Up Button"); }
    const char *_button_key() const override { return "up"; }
    const char *_button_label() const override { return "Up"; }
};

class DownButtonTest : public BaseButtonTest
{
public:
    using BaseButtonTest::BaseButtonTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Down Button"); }
    const char *_button_key() const override { return "down"; }
    const char *_button_label() const override { return "Down"; }
};

// The instrument calls its left and right buttons "back" and "enter".
class LeftButtonTest : public BaseButtonTest
{
public:
    using BaseButtonTest::BaseButtonTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Left Button"); }
    const char *_button_key() const override { return "back"; }
    const char *_button_label() const override { return "Left"; }
};

class RightButtonTest : public BaseButtonTest
{
public:
    using BaseButtonTest::BaseButtonTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Right Button"); }
    const char *_button_key() const override { return "enter"; }
    const char *_button_label() const override { return "Right"; }
};
