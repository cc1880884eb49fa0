#pragma once

#include "core/device_message.h"
#include "core/runtime_settings.h"
#include "tools/screen_test_window.h"

class QDoubleSpinBox;
class QLabel;

// Sets up and starts the instrument's AHE test on its "AHE" screen, in the same way as the
// cycle-test window; it differs in its fields and in not sending the instrument back to its main
// screen while a pulse test is still in progress.
class AheWindow : public ScreenTestWindow
{
    Q_OBJECT
public:
    static constexpr double MIN_AHE_CURRENT_A = 1.0;
    static constexpr double MAX_AHE_CURRENT_A = 10.0;
    static constexpr double MIN_AHE_SLOPE_PCT = 1.0;
    static constexpr double MAX_AHE_SLOPE_PCT = 45.0;
    static constexpr double MIN_AHE_TIME_S = 0.1;
    static constexpr double MAX_AHE_TIME_S = 2.0;

    AheWindow(InstrumentSession *session, InstrumentScreenState screen_state, QWidget *parent = nullptr);

    // `response` is the value of the `ahe` member of a device message.
    void handle_pulse_response(const DeviceMessage &response);
    void retranslate_ui() override;

    AheTestParameters current_parameters() const;

    QLabel *lbl_current = nullptr;
    QLabel *lbl_time_s = nullptr;
    QLabel *lbl_slope_pct = nullptr;
    QDoubleSpinBox *spin_current = nullptr;
    QDoubleSpinBox *spin_time_s = nullptr;
    QDoubleSpinBox *spin_slope_pct = nullptr;

protected:
    QString _start_text() const override { return tr("Start"); }
    QString _stop_text() const override { return tr("STOP"); }
    void _on_reset_clicked() override;
    bool _may_leave_screen() const override { return !_is_pulse_in_progress(); }

private:
    bool _ahe_is_valid() const;
    bool _is_pulse_in_progress() const;
    void _on_parameter_changed();
    void _apply_parameters(const AheTestParameters &parameters);
};
