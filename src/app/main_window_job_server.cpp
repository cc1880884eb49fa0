/*
 * Connects this window to the job server the benches share. start_job_server loads the saved
 * settings, reads the password from the password store through a callback and passes the filled
 * settings to use_job_server, which builds a JobSender over the job database beside the test set.
 * The password store is made on first use unless set_password_store supplied one. The sender's
 * state changes reach the user as a timed status bar message while jobs wait and a single warning
 * when the server refuses.
 */
#include <QStatusBar>
#include <QTimer>
#include <memory>
#include <utility>

#include "app/app_log.h"
#include "app/main_window.h"
#include "core/config_manager.h"
#include "history/job_sender.h"
#include "report/report_window.h"
#include "settings/job_server_config.h"
#include "settings/password_store.h"
#include "widgets/user_prompts.h"

// The job server the benches of a workshop share: the window keeps its settings and the sender
// of this bench's finished jobs, and says when the server is not reached or cannot be used.

void MainWindow::set_password_store(std::unique_ptr<PasswordStore> store)
{
    password_store_ = std::move(store);
}

PasswordStore *MainWindow::password_store()
{
    // Made at first use: a bench without a server never talks to the keyring.
    if (!password_store_)
        password_store_ = make_system_password_store();
    return password_store_.get();
}

QString MainWindow::job_database_path() const
{
    return ReportWindow::database_path_beside(test_set_path_.isEmpty() ? ReportWindow::default_set_path()
                                                                       : test_set_path_);
}

void MainWindow::start_job_server()
{
    // Without a configuration, the settings carry the default port and this bench's default name,
    // with the other fields empty.
    JobServerSettings server = config_manager_ ? job_server_config::load(*config_manager_)
                                               : JobServerSettings{{}, JobServerSettings::kDefaultPort, {}, {},
                                                                   {}, job_server::default_bench_name()};
    job_server_ = server;
    if (!server.configured())
        return;
    // The window may be gone by the time the keyring answers; the callback then does nothing.
    QPointer<MainWindow> self(this);
    password_store()->read(job_server_config::password_key(server), [self, server](std::optional<QString> password,
                                                                                   const QString &problem) mutable {
        if (!self)
            return;
        // A failed read is told to the user, yet the sender still starts with an empty password.
        if (!password) {
            qCWarning(lcApp).noquote() << QStringLiteral("The job server's password could not be read: ") + problem;
            prompts().warning(self, tr("Job Server"),
                              tr("The job server's password could not be read from the "
                                 "system's keyring: %1\n\nJobs are kept on this computer and "
                                 "sent once the server lets this bench in.")
                                  .arg(problem));
        }
        server.password = password.value_or(QString());
        self->use_job_server(server);
    });
}

void MainWindow::use_job_server(const JobServerSettings &server)
{
    // Identical settings with a live sender already running: only the stored copy is renewed, and
    // no new sender is made.
    const bool same = server == job_server_ && job_sender_;
    job_server_ = server;
    if (same)
        return;
    // The old sender goes first, so settings without a host leave no sender at all.
    job_sender_.reset();
    if (!server.configured())
        return;
    job_sender_ = std::make_unique<JobSender>(job_database_path(), server);
    // A server with a newer schema stays so until someone updates this program: told once.
    auto refusal_told = std::make_shared<bool>(false);
    connect(
        job_sender_.get(), &JobSender::state_changed, this,
        [this, refusal_told](JobSender::State state, const QString &problem, int queued) {
            // Waiting with nothing queued shows nothing; the message stays for 15 seconds.
            if (state == JobSender::State::Waiting && queued > 0)
                statusBar()->showMessage(tr("The job server was not reached (%1); finished jobs waiting to be sent: %2")
                                             .arg(problem, QString::number(queued)),
                                         15'000);
            else if (state == JobSender::State::Refused && !std::exchange(*refusal_told, true))
                prompts().warning(this, tr("Job Server"), tr("No jobs are sent to the job server: %1").arg(problem));
        });
}
