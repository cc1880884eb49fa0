#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <vector>

#include "core/device_message.h"
#include "core/field_edits.h"
#include "core/instrument_settings.h"
#include "link/instrument_session.h"

class ConfigManager;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QWidget;

// What the user may change: the expert mode adds calibration and the beta channel, the service
// mode the alpha channel as well.
enum class SettingsAccess
{
    Normal,
    Expert,
    Service,
};

// The instrument's own settings (brightness, sleep timer and, in expert mode, calibration) and the
// program's update channel. Reads the instrument's values on opening and sends back only what
// changed. The values are asked for through the session; an answer, on time or late, never
// overwrites a field the user changed after its request left, and a settings message that no
// request of this dialog asked for is not taken as an answer.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    // The update channel is read from and saved to `config_manager` (none: release, not saved).
    PreferencesDialog(InstrumentSession *session, ConfigManager *config_manager, SettingsAccess access,
                      QWidget *parent = nullptr);

    void request_settings();
    // Takes a report of the instrument's settings into every field.
    void update_settings(const DeviceMessage &settings);
    void validate_fields();
    void save_settings();

    struct Widgets
    {
        QComboBox *combo_update_channel = nullptr;
        QSlider *slider_brightness = nullptr;
        QSpinBox *spin_sleep_timer = nullptr;
        QSpinBox *spin_reference_voltage = nullptr;
        QSpinBox *spin_dcr_calibration = nullptr;
        QDoubleSpinBox *spin_calibration_rise = nullptr;
        QSpinBox *spin_calibration_offset = nullptr;
        QLabel *lbl_waiting = nullptr;
        QPushButton *btn_save = nullptr;
        QPushButton *btn_close = nullptr;
    };
    const Widgets &ui() const { return ui_; }

    // Asks the instrument for its settings while the dialog is open.
    const QTimer *settings_timer() const { return settings_timer_; }

    // The settings object Save would send now (exposed for the window's own tests and callers).
    DeviceMessage changed_settings() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public:
    void done(int result) override;

private:
    static constexpr int kInstrumentFieldCount = 6; // the entries of instrument_fields()

    QList<QWidget *> number_fields() const;
    void mark_user_change(const QString &key);

    QSpinBox *spin_for(const QString &key) const;
    QList<std::pair<QWidget *, QString>> instrument_fields() const;
    void show_waiting();
    // Takes a report; only the fields marked settable (in the order of instrument_fields()) change.
    void take_settings(const DeviceMessage &settings, const std::vector<bool> &settable);
    void on_answered(InstrumentSession::RequestId id, const DeviceMessage &answer);

    Widgets ui_;
    QTimer *settings_timer_ = nullptr;
    InstrumentSession *session_ = nullptr;
    ConfigManager *config_manager_ = nullptr;
    bool expert_ = false;
    bool answered_ = false;
    instrument_settings::Baseline baseline_;
    FieldEdits edits_;
    std::map<InstrumentSession::RequestId, FieldEdits::Stamp> asked_; // open requests and their stamps
};
