#pragma once

#include <QDialog>
#include <QMetaObject>
#include <QString>
#include <memory>
#include <optional>

#include "core/device_message.h"
#include "core/protocol.h"

class FirmwareUpdateTarget;
class InstrumentSession;
class QLabel;
class QProgressBar;
class QPushButton;

// Updates the instrument's firmware from the image shipped beside the program, through the
// instrument's boot drive. Refuses a downgrade unless the service chord Ctrl+H overrides it.
class FirmwareUpdateDialog : public QDialog
{
    Q_OBJECT
public:
    // Follows the session's worker from opening on; the instrument's version is the session's at
    // opening.
    explicit FirmwareUpdateDialog(InstrumentSession *session, QWidget *parent = nullptr);
    ~FirmwareUpdateDialog() override;

    // The version of the shipped image (update/ else upload/ build_number.txt), trimmed; empty
    // when there is none.
    static QString get_firmware_version();

    void update_connection_status(bool connected);
    void handle_boot_drive_detected(bool present);
    void handle_system_status(const protocol::SystemStatus &status);
    void handle_update_status(const QString &text, bool is_error, bool is_complete);
    void start_update();
    void apply_state_rule();

    struct Widgets
    {
        QLabel *lbl_new_version = nullptr;
        QLabel *lbl_current_version = nullptr;
        QPushButton *btn_update = nullptr;
        QProgressBar *progress_bar = nullptr;
        QLabel *lbl_status = nullptr;
        QLabel *lbl_warning = nullptr;
    };
    const Widgets &ui() const { return ui_; }

    // The version of the shipped image, as read on opening.
    const QString &new_version() const { return new_version_; }
    bool boot_drive_present() const { return boot_drive_present_; }
    // Set by the service chord; the next update may install an older image.
    bool override_downgrade_check() const { return override_downgrade_check_; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void set_busy(bool busy);
    void disconnect_session();

    Widgets ui_;
    InstrumentSession *session_ = nullptr;
    bool connected_ = false;
    bool boot_drive_present_ = false;
    bool override_downgrade_check_ = false;
    QString new_version_;
    std::optional<QString> current_version_;
    FirmwareUpdateTarget *target_ = nullptr; // the worker's firmware operations, when it has them
    bool updating_ = false;
    QList<QMetaObject::Connection> session_connections_;
};
