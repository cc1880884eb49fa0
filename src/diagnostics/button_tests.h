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
    // The button's key in the instrument's `ui` messages.
    virtual const char *button_key() const { return "up"; }

    void render(QVBoxLayout *layout) override;
    void clear_widget_refs() override;
    void on_report(const protocol::DiagnosticReport &report) override;

    int step() const { return step_; }
    // The line that says how long is left for the current step; null while not drawn.
    QLabel *time_left_label() const { return lbl_time_left_; }

    static constexpr double kQuickPressMaxS = 1.0;
    static constexpr double kHoldMinS = 2.0;

protected:
    // The button's name in the instructions.
    virtual const char *button_label() const { return QT_TRANSLATE_NOOP("BaseButtonTest", "Up"); }

    void on_start() override;
    void on_cancel() override;
    void on_reset() override;
    void on_timed_out() override;

private:
    void clear_press_state();
    void advance_to(int step);
    void update_texts();
    void update_time_left();

    int step_ = 0;
    std::optional<double> press_time_;
    bool hold_timer_active_ = false;
    std::optional<double> hold_start_time_;
    QPointer<QLabel> lbl_step_;
    QPointer<QLabel> lbl_instruction_;
    QPointer<QLabel> lbl_time_left_;
};

class StartButtonTest : public BaseButtonTest
{
public:
    using BaseButtonTest::BaseButtonTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Start Button"); }
    const char *button_key() const override { return "start"; }

protected:
    const char *button_label() const override { return QT_TRANSLATE_NOOP("BaseButtonTest", "Start"); }
};

class UpButtonTest : public BaseButtonTest
{
public:
    using BaseButtonTest::BaseButtonTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Up Button"); }
    const char *button_key() const override { return "up"; }

protected:
    const char *button_label() const override { return QT_TRANSLATE_NOOP("BaseButtonTest", "Up"); }
};

class DownButtonTest : public BaseButtonTest
{
public:
    using BaseButtonTest::BaseButtonTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Down Button"); }
    const char *button_key() const override { return "down"; }

protected:
    const char *button_label() const override { return QT_TRANSLATE_NOOP("BaseButtonTest", "Down"); }
};

// The instrument calls its left and right buttons "back" and "enter".
class LeftButtonTest : public BaseButtonTest
{
public:
    using BaseButtonTest::BaseButtonTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Left Button"); }
    const char *button_key() const override { return "back"; }

protected:
    const char *button_label() const override { return QT_TRANSLATE_NOOP("BaseButtonTest", "Left"); }
};

class RightButtonTest : public BaseButtonTest
{
public:
    using BaseButtonTest::BaseButtonTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Right Button"); }
    const char *button_key() const override { return "enter"; }

protected:
    const char *button_label() const override { return QT_TRANSLATE_NOOP("BaseButtonTest", "Right"); }
};
