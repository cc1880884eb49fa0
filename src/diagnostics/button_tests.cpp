#include "diagnostics/button_tests.h"

#include <QVBoxLayout>

#include "core/clock.h"
#include "core/json_truth.h"

void BaseButtonTest::render(QVBoxLayout *layout)
{
    _lbl_step = _make_label();
    _lbl_instruction = _make_label(QString(), true);
    layout->addWidget(_lbl_step);
    layout->addWidget(_lbl_instruction);
    _update_texts();
}

void BaseButtonTest::clear_widget_refs()
{
    DiagnosticTest::clear_widget_refs();
    _lbl_step = nullptr;
    _lbl_instruction = nullptr;
}

void BaseButtonTest::_on_start()
{
    _step = 1;
    _clear_press_state();
    _restart_timeout();
    _update_texts();
}

void BaseButtonTest::_on_cancel()
{
    _step = 0;
    _update_texts();
}

void BaseButtonTest::_on_reset()
{
    _step = 0;
    _clear_press_state();
}

void BaseButtonTest::_on_timed_out()
{
    if (_lbl_instruction)
        _lbl_instruction->setText(QStringLiteral("⏱ ") + tr("Timeout — test failed."));
}

void BaseButtonTest::_clear_press_state()
{
    _press_time.reset();
    _hold_timer_active = false;
    _hold_start_time.reset();
}

void BaseButtonTest::_advance_to(int step)
{
    _step = step;
    _restart_timeout();
    _update_texts();
}

void BaseButtonTest::on_usb_data(const DeviceMessage &message)
{
    if (_status != TestStatus::RUNNING || !message.is_object())
        return;
    const auto ui_it = message.find("ui");
    if (ui_it == message.end() || !ui_it->is_object())
        return;
    const auto key_it = ui_it->find(_button_key());
    if (key_it == ui_it->end())
        return;
    const bool pressed = json_truth(*key_it);
    const double now = clock_source::wall_seconds();

    switch (_step) {
    case 1:
        if (!pressed)
            _advance_to(2);
        break;
    case 2:
        if (pressed) {
            if (!_press_time)
                _press_time = now;
        } else if (_press_time) {
            const double held = now - *_press_time;
            _press_time.reset();
            // A long press is not an error; the technician simply taps again.
            if (held < QUICK_PRESS_MAX_S)
                _advance_to(3);
        }
        break;
    case 3:
        if (pressed && !_hold_timer_active) {
            _hold_timer_active = true;
            _hold_start_time = now;
        } else if (!pressed && _hold_timer_active) {
            _hold_timer_active = false;
            _hold_start_time.reset();
        } else if (pressed && _hold_start_time && now - *_hold_start_time >= HOLD_MIN_S) {
            // The instrument repeats the state while a button is held, so a later "pressed"
            // report is what completes the hold.
            _hold_timer_active = false;
            _hold_start_time.reset();
            _advance_to(4);
        }
        break;
    case 4:
        if (!pressed) {
            _stop_timeout();
            _step = 0;
            _set_status(TestStatus::SUCCESS);
            if (_lbl_instruction)
                _lbl_instruction->setText(QStringLiteral("✓ ") + tr("Button test passed!"));
            if (_lbl_step)
                _lbl_step->clear();
        }
        break;
    default:
        break;
    }
}

void BaseButtonTest::_update_texts()
{
    const QString label = QString::fromLatin1(_button_label());
    QString instruction;
    switch (_step) {
    case 1:
        instruction = tr("Step 1/4 — Ensure the %1 button is NOT pressed (released).").arg(label);
        break;
    case 2:
        instruction = tr("Step 2/4 — Press and quickly release the %1 button once.").arg(label);
        break;
    case 3:
        instruction = tr("Step 3/4 — Press and HOLD the %1 button.").arg(label);
        break;
    case 4:
        instruction = tr("Step 4/4 — Release the %1 button now.").arg(label);
        break;
    default:
        break;
    }
    if (_lbl_step)
        _lbl_step->setText(_step > 0 ? tr("Step %1 of 4").arg(std::min(_step, 4)) : QString());
    if (_lbl_instruction)
        _lbl_instruction->setText(instruction);
}
