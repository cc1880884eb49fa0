/*
 * Offers firmware and software updates at most once a day, comparing today's date as ISO text with
 * dates stored in the config manager. The firmware check leaves it to
 * version::decide_firmware_check whether to store the date and whether to show the dialog. The
 * software check stores the date first, then runs an UpdateCheckThread; its update_available
 * signal opens a modal SoftwareUpdateDialog. Without a config manager, neither check does
 * anything.
 */
#include "app/main_window.h"

#include <QUrl>
#include <cstdio>

#include "core/clock.h"
#include "core/config_manager.h"
#include "core/version.h"
#include "link/instrument_session.h"
#include "updates/firmware_update_dialog.h"
#include "updates/software_update_dialog.h"
#include "updates/update_check_thread.h"
#include "updates/update_settings.h"

namespace {
QString today_text()
{
    return clock_source::today().toString(Qt::ISODate);
}
} // namespace

void MainWindow::check_firmware_update()
{
    if (!config_manager_)
        return;
    const QString today = today_text();
    const auto last_check = config_manager_->get_firmware_check_date();
    // If the check has already run today, it returns before any version comparison.
    if (last_check && *last_check == today)
        return;
    const auto decision = version::decide_firmware_check(today, last_check, session_->firmware_version(),
                                                         FirmwareUpdateDialog::get_firmware_version());
    // The date is stored only when the decision asks for it, so an unstored check runs again on
    // the next call, even on the same day.
    if (decision.store_date)
        config_manager_->set_firmware_check_date(today);
    if (decision.offer_update)
        show_firmware_update_dialog();
}

void MainWindow::check_software_update()
{
    if (!config_manager_)
        return;
    const QString today = today_text();
    if (config_manager_->get_software_check_date() == today)
        return;
    // Stored before the check, so a failing check is not repeated the same day.
    config_manager_->set_software_check_date(today);
    run_software_update_check();
}

void MainWindow::run_software_update_check()
{
    // One check at a time; a thread still running keeps its place.
    if (update_thread_ && update_thread_->isRunning())
        return;
    const QString base_url = update_settings::base_url(config_manager_);
    // A non-empty refusal skips the check; RemoveUserInfo drops any user name and password from
    // the URL that is printed.
    if (const QString refusal = update_settings::refusal_of_base_url(base_url); !refusal.isEmpty()) {
        const QString line = QStringLiteral("Software update check skipped: ") + refusal + QStringLiteral(": ") +
                             QUrl(base_url).toString(QUrl::RemoveUserInfo) + QLatin1Char('\n');
        std::fputs(line.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        return;
    }
    // Without a config manager the channel is "release".
    const QString channel = config_manager_ ? config_manager_->get_update_channel() : QStringLiteral("release");
    // The parts are joined with no separator of their own, so the base must end in a slash; with
    // channel release this gives "<base>release/version.json".
    const QString channel_url = base_url + channel + QStringLiteral("/");
    const QString version_url = channel_url + QStringLiteral("version.json");
    // The previous thread has finished at this point, since a running one returned above, and it
    // is scheduled for deletion before being replaced.
    if (update_thread_)
        update_thread_->deleteLater();
    update_thread_ = new UpdateCheckThread(version_url, channel_url, kSoftwareVersion, this);
    connect(update_thread_, &UpdateCheckThread::update_available, this, &MainWindow::on_update_available);
    update_thread_->start();
}

void MainWindow::on_update_available(const DeviceMessage &version_info, const QString &channel_url)
{
    auto *dialog = new SoftwareUpdateDialog(this, kSoftwareVersion, version_info, channel_url,
                                            update_settings::public_key(config_manager_));
    // open() returns at once; the dialog is modal and deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->open();
}
