#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/device_message.h"

class ConfigManager;
class InstrumentSession;
class QWidget;
class UpdateCheckThread;

// The update checks: once a day the firmware the instrument reports is compared with the one
// shipped in the update folder, and the update server is asked for a newer program, which is then
// offered in a dialog over the host window. The day of each check is kept in the configuration,
// so a failing check is not repeated the same day. The daily checks are silent unless they find
// something; a check the user asks for (check_now) always answers.
class UpdateChecks : public QObject
{
    Q_OBJECT
public:
    // `offer_firmware_update` shows the firmware update dialog. `config` may be null (nothing is
    // checked then); it, `session` and `host` must outlive this object.
    UpdateChecks(ConfigManager *config, InstrumentSession *session, const QString &software_version,
                 std::function<void()> offer_firmware_update, QWidget *host);

    // After the instrument reported its firmware version.
    void check_firmware();
    // At start-up: asks the server once a day.
    void check_software();
    // Asks the server now (one check at a time).
    void run_software_check();
    // Both checks now, on the user's request: a newer program or firmware is offered as the daily
    // checks offer it; for the rest one box says that it is up to date, or why it could not be
    // checked (the server could not be reached and why, the instrument not connected).
    void check_now();
    // The check still running, or the last one.
    UpdateCheckThread *thread() const;

private:
    void on_update_available(const DeviceMessage &version_info, const QString &channel_url);
    // What the firmware check on request found; empty when it offers an update.
    QString firmware_answer() const;
    // Ends a check on request: shows what was found, then the offers.
    void answer(const QString &software_answer, bool software_offered);

    ConfigManager *config_;
    InstrumentSession *session_;
    QString software_version_;
    std::function<void()> offer_firmware_update_;
    QWidget *host_;
    QPointer<UpdateCheckThread> thread_;
    bool answering_ = false; // a check on request waits for the server's answer
    DeviceMessage offered_info_;
    QString offered_channel_url_;
};
