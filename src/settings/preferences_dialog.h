#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <vector>

#include "core/device_message.h"
#include "core/field_edits.h"
#include "core/instrument_settings.h"
#include "history/job_server.h"
#include "link/instrument_session.h"

class ConfigManager;
class PasswordStore;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QVBoxLayout;
class QWidget;

// What the user may change: the expert mode adds calibration and the beta channel, the service
// mode the alpha channel as well.
enum class SettingsAccess
{
    Normal,
    Expert,
    Service,
};

// The instrument's own settings (brightness, sleep timer and, in expert mode, calibration), the
// program's update channel, and the job server the benches share (its password in the system's
// keyring, the rest and the bench name in config.json). Reads the instrument's values on opening and sends back only
// what changed. The values are asked for through the session; an answer, on time or late, never overwrites a field the
// user changed after its request left, and a settings message that no request of this dialog asked for is not taken as
// an answer.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    // The update channel is read from and saved to `config_manager` (none: release, not saved).
    PreferencesDialog(InstrumentSession *session, ConfigManager *config_manager, SettingsAccess access,
                      QWidget *parent = nullptr);

    void request_settings();
    // Takes a report of the instrument's settings into every field.
    void update_settings(const protocol::SettingsReport &report);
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
        QLineEdit *edit_server_host = nullptr;
        QSpinBox *spin_server_port = nullptr;
        QLineEdit *edit_server_database = nullptr;
        QLineEdit *edit_server_user = nullptr;
        QLineEdit *edit_server_password = nullptr;
        QLineEdit *edit_bench_name = nullptr;
        // Whether the connection is encrypted, and what the keyring answered when it failed.
        QLabel *lbl_server_note = nullptr;
        QPushButton *btn_save = nullptr;
        QPushButton *btn_close = nullptr;
    };
    const Widgets &ui() const { return ui_; }

    // Asks the instrument for its settings while the dialog is open.
    const QTimer *settings_timer() const { return settings_timer_; }

    // The settings object Save would send now (exposed for the window's own tests and callers).
    DeviceMessage changed_settings() const;

    // Reads the server's password from `store` into its field and keeps it there on Save. Without
    // a store the password cannot be kept, and the field says so.
    void use_password_store(PasswordStore *store);
    // The job server as the fields show it, password included.
    JobServerSettings job_server() const;

Q_SIGNALS:
    // Save kept a job server (host empty: none) and its password; the password is handed on even
    // when the keyring refused it, so the program uses it until it ends.
    void job_server_saved(const JobServerSettings &server);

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
    void take_settings(const protocol::SettingsReport &report, const std::vector<bool> &settable);
    void on_answered(InstrumentSession::RequestId id, const protocol::SettingsReport &report);
    void add_job_server_rows(QVBoxLayout *outer);
    void show_server_note();
    // Keeps the job server, and ends the dialog once the keyring has the password.
    void save_job_server();

    Widgets ui_;
    QTimer *settings_timer_ = nullptr;
    InstrumentSession *session_ = nullptr;
    ConfigManager *config_manager_ = nullptr;
    bool expert_ = false;
    bool answered_ = false;
    instrument_settings::Baseline baseline_;
    FieldEdits edits_;
    std::map<InstrumentSession::RequestId, FieldEdits::Stamp> asked_; // open requests and their stamps
    PasswordStore *passwords_ = nullptr;
    JobServerSettings stored_server_;
    QString keyring_problem_;
    bool password_edited_ = false;
};
