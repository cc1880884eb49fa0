#include "diagnostics/button_tests.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/json_truth.h"

void BaseButtonTest::render(QVBoxLayout *layout)
{
    lbl_step_ = make_label();
    lbl_instruction_ = make_label(QString(), true);
    lbl_time_left_ = make_label();
    layout->addWidget(lbl_step_);
    layout->addWidget(lbl_instruction_);
    layout->addWidget(lbl_time_left_);
    // Each step has its own ten seconds; the technician sees them run down. The timer goes with
    // the label.
    auto *countdown = new QTimer(lbl_time_left_);
    countdown->setInterval(250);
    connect(countdown, &QTimer::timeout, this, &BaseButtonTest::update_time_left);
    countdown->start();
    update_texts();
}

void BaseButtonTest::update_time_left()
{
    if (!lbl_time_left_)
        return;
    if (status() != TestStatus::Running || !timeout_timer_ || !timeout_timer_->isActive()) {
        lbl_time_left_->clear();
        return;
    }
    // A coarse timer may be placed up to 5 % past its interval; what the user is promised is the
    // interval itself.
    const int remaining_ms = std::clamp(timeout_timer_->remainingTime(), 0, timeout_timer_->interval());
    const int seconds = int(std::ceil(remaining_ms / 1000.0));
    lbl_time_left_->setText(tr("Time left for this step: %1 s").arg(seconds));
}

void BaseButtonTest::clear_widget_refs()
{
    DiagnosticTest::clear_widget_refs();
    lbl_step_ = nullptr;
    lbl_instruction_ = nullptr;
    lbl_time_left_ = nullptr;
}

void BaseButtonTest::on_start()
{
    step_ = 1;
    clear_press_state();
    restart_timeout();
    update_texts();
}

void BaseButtonTest::on_cancel()
{
    step_ = 0;
    update_texts();
}

void BaseButtonTest::on_reset()
{
    step_ = 0;
    clear_press_state();
}

void BaseButtonTest::on_timed_out()
{
    // The step counter stays, so the technician sees which step ran out of time.
    keep_result_text(kTimeoutMark + tr("Timeout — test failed."));
    if (lbl_instruction_)
        lbl_instruction_->setText(result_text());
    update_time_left();
}

void BaseButtonTest::clear_press_state()
{
    press_time_.reset();
    hold_timer_active_ = false;
    hold_start_time_.reset();
}

void BaseButtonTest::advance_to(int step)
{
    step_ = step;
    restart_timeout();
    update_texts();
}

void BaseButtonTest::on_report(const protocol::DiagnosticReport &report)
{
    if (status() != TestStatus::Running)
        return;
    const auto key = report.keys.find(button_key());
    if (key == report.keys.end())
        return;
    const bool pressed = key->second;
    const double now = clock_source::wall_seconds();

    switch (step_) {
    case 1:
        if (!pressed)
            advance_to(2);
        break;
    case 2:
        if (pressed) {
            if (!press_time_)
                press_time_ = now;
        } else if (press_time_) {
            const double held = now - *press_time_;
            press_time_.reset();
            // A long press is not an error; the technician simply taps again.
            if (held < kQuickPressMaxS)
                advance_to(3);
        }
        break;
    case 3:
        if (pressed && !hold_timer_active_) {
            hold_timer_active_ = true;
            hold_start_time_ = now;
        } else if (!pressed && hold_timer_active_) {
            hold_timer_active_ = false;
            hold_start_time_.reset();
        } else if (pressed && hold_start_time_ && now - *hold_start_time_ >= kHoldMinS) {
            // The instrument repeats the state while a button is held, so a later "pressed"
            // report is what completes the hold.
            hold_timer_active_ = false;
            hold_start_time_.reset();
            advance_to(4);
        }
        break;
    case 4:
        if (!pressed) {
            stop_timeout();
            step_ = 0;
            set_status(TestStatus::Success);
            keep_result_text(QStringLiteral("✓ ") + tr("Button test passed!"));
            update_texts();
        }
        break;
    default:
        break;
    }
}

void BaseButtonTest::update_texts()
{
    const QString label = QCoreApplication::translate("BaseButtonTest", button_label());
    QString instruction;
    if (status() != TestStatus::Running) {
        // Between runs: the outcome of the last one, if any.
        instruction = result_text();
    } else {
        switch (step_) {
        case 1:
            instruction = tr("Ensure the %1 button is NOT pressed (released).").arg(label);
            break;
        case 2:
            instruction = tr("Press and quickly release the %1 button once.").arg(label);
            break;
        case 3:
            instruction = tr("Press and HOLD the %1 button.").arg(label);
            break;
        case 4:
            instruction = tr("Release the %1 button now.").arg(label);
            break;
        default:
            break;
        }
    }
    // One step counter; after a timeout it still names the step that ran out of time.
    if (lbl_step_)
        lbl_step_->setText(step_ > 0 ? tr("Step %1 of 4").arg(std::min(step_, 4)) : QString());
    if (lbl_instruction_)
        lbl_instruction_->setText(instruction);
    update_time_left();
}
