#pragma once

#include "core/device_message.h"
#include "core/runtime_settings.h"
#include "tools/screen_test_window.h"

class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// Sets up and starts the instrument's cycle test, which runs on its "Cycle Test" screen. The
// fields and the instrument's parameters are kept equal both ways: every change is sent at once,
// and the instrument's values are put in with notifications blocked so nothing is echoed.
class CycleTestWindow : public ScreenTestWindow
{
    Q_OBJECT
public:
    // This window's own limits (the pulse library allows much longer steps).
    static constexpr double MIN_BOOST_CURRENT_A = 1.0;
    static constexpr double MAX_BOOST_CURRENT_A = 25.0;
    static constexpr double MIN_HOLD_CURRENT_A = 1.0;
    static constexpr double MAX_HOLD_CURRENT_A = 15.0;
    static constexpr int MIN_STEP_TIME_US = 1;
    static constexpr int MAX_STEP_TIME_US = 5000;
    static constexpr int MIN_PULSE_COUNT = 1;
    static constexpr int MAX_PULSE_COUNT = 9999;
    static constexpr int MIN_PULSES_PER_MINUTE = 60;
    static constexpr int MAX_PULSES_PER_MINUTE = 5000;

    CycleTestWindow(InstrumentSession *session, InstrumentScreenState screen_state, QWidget *parent = nullptr);

    // `response` is the value of the `cycle_test` member of a device message.
    void handle_pulse_response(const DeviceMessage &response);
    void retranslate_ui() override;

    CycleTestParameters current_parameters() const;

    QLabel *lbl_boost_current = nullptr;
    QLabel *lbl_hold_current = nullptr;
    QLabel *lbl_time_us = nullptr;
    QLabel *lbl_pulse_count = nullptr;
    QLabel *lbl_ppm = nullptr;
    QDoubleSpinBox *spin_boost_current = nullptr;
    QDoubleSpinBox *spin_hold_current = nullptr;
    QSpinBox *spin_time_us = nullptr;
    QSpinBox *spin_pulse_count = nullptr;
    QSpinBox *spin_ppm = nullptr;

protected:
    QString _start_text() const override { return tr("Start"); }
    QString _stop_text() const override { return tr("STOP"); }
    void _on_reset_clicked() override;

private:
    bool _pulse_is_valid() const;
    void _on_parameter_changed();
    void _apply_parameters(const CycleTestParameters &parameters);
};
