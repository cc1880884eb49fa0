/*
 * Schedules and answers update checks for the program and for the instrument's firmware.
 * check_firmware and check_software skip the check when today's ISO date is already stored in
 * ConfigManager. check_now is a user request: answering_ stays set until answer combines the
 * software result with firmware_answer in one message. Software checks go through
 * run_software_check, which keeps a single UpdateCheckThread; its up_to_date and check_failed
 * signals speak only while a request waits, and update_available always reaches
 * on_update_available. A newer platform package opens SoftwareUpdateDialog, and newer shipped
 * firmware calls offer_firmware_update_.
 */
#include "updates/update_checks.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include "core/clock.h"
#include "core/config_manager.h"
#include "core/update_package.h"
#include "core/version.h"
#include "link/instrument_session.h"
#include "updates/firmware_update_dialog.h"
#include "updates/software_update_dialog.h"
#include "updates/update_check_thread.h"
#include "updates/update_settings.h"
#include "updates/updates_log.h"
#include "widgets/user_prompts.h"

namespace {
// Today's date as yyyy-MM-dd, the form in which the last-check dates are stored and compared.
QString today_text()
{
    return clock_source::today().toString(Qt::ISODate);
}
} // namespace

// Parented to host, so it is destroyed with it. A null config turns off both daily checks, though
// session is read without a null test.
UpdateChecks::UpdateChecks(ConfigManager *config, InstrumentSession *session, const QString &software_version,
                           std::function<void()> offer_firmware_update, QWidget *host)
    : QObject(host), config_(config), session_(session), software_version_(software_version),
      offer_firmware_update_(std::move(offer_firmware_update)), host_(host)
{
}

UpdateCheckThread *UpdateChecks::thread() const
{
    return thread_;
}

// The date is stored only when decide_firmware_check asks for it. When it does not, the next call
// on the same day decides again.
void UpdateChecks::check_firmware()
{
    if (!config_)
        return;
    const QString today = today_text();
    const auto last_check = config_->get_firmware_check_date();
    if (last_check && *last_check == today)
        return;
    const auto decision = version::decide_firmware_check(today, last_check, session_->firmware_version(),
                                                         FirmwareUpdateDialog::get_firmware_version());
    if (decision.store_date)
        config_->set_firmware_check_date(today);
    if (decision.offer_update && offer_firmware_update_)
        offer_firmware_update_();
}

void UpdateChecks::check_software()
{
    if (!config_)
        return;
    const QString today = today_text();
    if (config_->get_software_check_date() == today)
        return;
    // Stored before the check, so a failing check is not repeated the same day.
    config_->set_software_check_date(today);
    run_software_check();
}

void UpdateChecks::run_software_check()
{
    // One check at a time; a thread still running keeps its place.
    if (thread_ && thread_->isRunning())
        return;
    const QString base_url = update_settings::base_url(config_);
    // An unusable base URL is only logged, with any user name and password removed from the URL
    // written to the log.
    if (const QString refusal = update_settings::refusal_of_base_url(base_url); !refusal.isEmpty()) {
        qCWarning(lcUpdates).noquote() << QStringLiteral("Software update check skipped: ") + refusal +
                                              QStringLiteral(": ") + QUrl(base_url).toString(QUrl::RemoveUserInfo);
        return;
    }
    // Without a config the release channel is used.
    const QString channel = config_ ? config_->get_update_channel() : QStringLiteral("release");
    const QString channel_url = base_url + channel + QStringLiteral("/");
    // For a base URL B on the release channel, this is B + "release/version.json", and the package
    // URLs later start with B + "release/".
    const QString version_url = channel_url + QStringLiteral("version.json");
    // The earlier, finished thread is released through the event loop rather than deleted at once.
    if (thread_)
        thread_->deleteLater();
    thread_ = new UpdateCheckThread(version_url, channel_url, software_version_, this);
    connect(thread_, &UpdateCheckThread::update_available, this, &UpdateChecks::on_update_available);
    // A daily check that finds nothing stays silent; only a waiting user request gets a message.
    connect(thread_, &UpdateCheckThread::up_to_date, this, [this] {
        if (answering_)
            answer(tr("This program is up to date (version %1).").arg(software_version_), false);
    });
    connect(thread_, &UpdateCheckThread::check_failed, this, [this](const QString &reason) {
        if (answering_)
            answer(tr("The update server could not be reached: %1").arg(reason), false);
    });
    thread_->start();
}

// Every path clears answering_ through answer: a refused base URL here, and each of the thread's
// three signals.
void UpdateChecks::check_now()
{
    if (answering_)
        return; // the answer to the earlier request is on its way
    answering_ = true;
    const QString base_url = update_settings::base_url(config_);
    if (const QString refusal = update_settings::refusal_of_base_url(base_url); !refusal.isEmpty()) {
        answer(
            tr("The update server was not asked: %1: %2").arg(refusal, QUrl(base_url).toString(QUrl::RemoveUserInfo)),
            false);
        return;
    }
    // A daily check still running answers this request too.
    run_software_check();
}

// Empty means the shipped firmware is newer than the instrument's and is to be offered. Every
// other case gives the sentence shown in the message.
QString UpdateChecks::firmware_answer() const
{
    const std::optional<QString> &instrument = session_->firmware_version();
    if (!session_->is_connected() || !instrument || instrument->isEmpty())
        return tr("The instrument is not connected, so its firmware was not checked.");
    const QString shipped = FirmwareUpdateDialog::get_firmware_version();
    if (shipped.isEmpty())
        return tr("No firmware comes with this program, so the instrument's firmware was not checked.");
    if (version::is_newer(shipped, *instrument))
        return {};
    return tr("The instrument's firmware is up to date (version %1).").arg(*instrument);
}

void UpdateChecks::answer(const QString &software_answer, bool software_offered)
{
    // Cleared first, so the on_update_available call at the end opens the dialog instead of
    // answering again.
    answering_ = false;
    const QString firmware = firmware_answer();
    QStringList lines;
    if (!software_offered)
        lines << software_answer;
    if (!firmware.isEmpty())
        lines << firmware;
    if (!lines.isEmpty())
        prompts().information(host_, tr("Check for Updates"), lines.join(QStringLiteral("\n\n")));
    // When both are new, the firmware offer comes before the software dialog, which therefore
    // opens last and stays in front.
    if (firmware.isEmpty() && offer_firmware_update_)
        offer_firmware_update_();
    if (software_offered)
        on_update_available(offered_info_, offered_channel_url_);
}

void UpdateChecks::on_update_available(const DeviceMessage &version_info, const QString &channel_url)
{
    // A release without a package for this platform is not offered here.
    if (update_package::file_name(version_info).isEmpty()) {
        if (answering_)
            answer(tr("Version %1 is published, but not yet for this system; this program stays at version %2.")
                       .arg(QString::fromStdString(version_info.value("version", std::string())), software_version_),
                   false);
        return;
    }
    if (answering_) {
        // Shown after the rest of the answer, so the offer is what stays in front.
        offered_info_ = version_info;
        offered_channel_url_ = channel_url;
        answer({}, true);
        return;
    }
    // The dialog deletes itself when closed, and open returns at once, so nothing waits here for
    // the user.
    auto *dialog =
        new SoftwareUpdateDialog(host_, software_version_, version_info, channel_url, update_settings::public_key());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->open();
}
