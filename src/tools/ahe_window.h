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
    static constexpr double kMinAheCurrentA = 1.0;
    static constexpr double kMaxAheCurrentA = 10.0;
    static constexpr double kMinAheSlopePct = 1.0;
    static constexpr double kMaxAheSlopePct = 45.0;
    static constexpr double kMinAheTimeS = 0.1;
    static constexpr double kMaxAheTimeS = 2.0;

    AheWindow(InstrumentSession *session, QWidget *parent = nullptr);

    void retranslate_ui() override;

    AheTestParameters current_parameters() const;

    // The window's own fields; the shared buttons are in ui().
    struct Fields
    {
        QLabel *lbl_current = nullptr;
        QLabel *lbl_time_s = nullptr;
        QLabel *lbl_slope_pct = nullptr;
        QDoubleSpinBox *spin_current = nullptr;
        QDoubleSpinBox *spin_time_s = nullptr;
        QDoubleSpinBox *spin_slope_pct = nullptr;
    };
    const Fields &fields() const { return fields_; }

protected:
    QString start_text() const override { return tr("Start"); }
    QString stop_text() const override { return tr("STOP"); }
    void on_reset_clicked() override;
    bool may_leave_screen() const override { return !is_pulse_in_progress(); }
    DeviceMessage parameter_message() const override;
    bool parameters_valid() const override;
    // An answer may carry the pulse status as well; the button then shows running exactly when
    // that status says the test is in progress.
    // Puts the instrument's values into the fields marked settable, and shows whether a test runs.
    void take_answer(const protocol::AheReport &report, const std::vector<bool> &settable);

private:
    // The fields in the order FieldEdits counts them.
    enum Field
    {
        kCurrent,
        kTime,
        kSlope,
        kFieldCount,
    };
    Fields fields_;

    bool is_pulse_in_progress() const;
    void apply_parameters(const AheTestParameters &parameters);
};
