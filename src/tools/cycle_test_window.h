#pragma once

#include "core/device_message.h"
#include "core/runtime_settings.h"
#include "tools/screen_test_window.h"

class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// Sets up and starts the instrument's cycle test, which runs on its "Cycle Test" screen. The
// fields and the instrument's parameters are kept equal both ways: every change is sent at once
// (once the instrument's values are known), and the instrument's values are put in with
// notifications blocked so nothing is echoed.
class CycleTestWindow : public ScreenTestWindow
{
    Q_OBJECT
public:
    // This window's own limits (the pulse library allows much longer steps).
    static constexpr double kMinBoostCurrentA = 1.0;
    static constexpr double kMaxBoostCurrentA = 25.0;
    static constexpr double kMinHoldCurrentA = 1.0;
    static constexpr double kMaxHoldCurrentA = 15.0;
    static constexpr int kMinStepTimeUs = 1;
    static constexpr int kMaxStepTimeUs = 5000;
    static constexpr int kMinPulseCount = 1;
    static constexpr int kMaxPulseCount = 9999;
    static constexpr int kMinPulsesPerMinute = 60;
    static constexpr int kMaxPulsesPerMinute = 5000;

    CycleTestWindow(InstrumentSession *session, QWidget *parent = nullptr);

    void retranslate_ui() override;

    CycleTestParameters current_parameters() const;

    // The window's own fields; the shared buttons are in ui().
    struct Fields
    {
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
    };
    const Fields &fields() const { return fields_; }

protected:
    QString start_text() const override { return tr("Start"); }
    QString stop_text() const override { return tr("STOP"); }
    void on_reset_clicked() override;
    DeviceMessage parameter_message() const override;
    bool parameters_valid() const override;
    // Puts the instrument's values into the fields marked settable.
    void take_answer(const CycleTestParameters &reported, const std::vector<bool> &settable);

private:
    // The fields in the order FieldEdits counts them.
    enum Field
    {
        kBoost,
        kHold,
        kLength,
        kCount,
        kPpm,
        kFieldCount,
    };
    Fields fields_;

    void apply_parameters(const CycleTestParameters &parameters);
};
