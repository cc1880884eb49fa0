/*
 * Builds the job server section under the instrument settings, fills it from the stored
 * configuration, and keeps the server's password apart from the rest. The host, port, database,
 * user and bench name go to the configuration manager. The password is read from and written to a
 * `PasswordStore` asynchronously, once `use_password_store` has handed one over. Each keyring
 * callback holds the dialog through a `QPointer` and does nothing if the dialog is already gone.
 * On Save, the configuration is written first, the password follows when needed, then
 * `job_server_saved` is emitted and the dialog is accepted.
 */
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/config_manager.h"
#include "settings/job_server_config.h"
#include "settings/password_store.h"
#include "settings/preferences_dialog.h"
#include "widgets/user_prompts.h"

// The preferences' job server rows: the server the benches share and this bench's name. The
// instrument's settings are in preferences_dialog.cpp.

void PreferencesDialog::add_job_server_rows(QVBoxLayout *outer)
{
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    int row = 0;
    auto *heading = new QLabel(tr("Job Server"), this);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    // The heading spans all four columns of two label-and-field pairs.
    grid->addWidget(heading, row++, 0, 1, 4);
    // Two fields a row, so the section stays low enough for a 768-pixel screen.
    const auto add = [&](const QString &label_text, const QString &accessible, QWidget *field, int column) {
        auto *label = new QLabel(label_text, this);
        label->setBuddy(field);
        field->setAccessibleName(accessible);
        // Column 0 puts its label in grid column 0 and its field in column 1; column 1 uses grid
        // columns 2 and 3. The field columns 1 and 3 are the ones set to stretch.
        grid->addWidget(label, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    ui_.edit_server_host = new QLineEdit(this);
    ui_.spin_server_port = new QSpinBox(this);
    ui_.spin_server_port->setRange(1, 65535);
    ui_.edit_server_database = new QLineEdit(this);
    ui_.edit_server_user = new QLineEdit(this);
    ui_.edit_server_password = new QLineEdit(this);
    ui_.edit_server_password->setEchoMode(QLineEdit::Password);
    ui_.edit_bench_name = new QLineEdit(this);
    add(tr("Server &host:"), tr("Job server host"), ui_.edit_server_host, 0);
    add(tr("P&ort:"), tr("Job server port"), ui_.spin_server_port, 1);
    ++row;
    add(tr("Data&base:"), tr("Job server database"), ui_.edit_server_database, 0);
    add(tr("&User:"), tr("Job server user"), ui_.edit_server_user, 1);
    ++row;
    add(tr("Pass&word:"), tr("Job server password"), ui_.edit_server_password, 0);
    add(tr("Bench &name:"), tr("Name of this bench"), ui_.edit_bench_name, 1);
    ++row;
    // An empty host means no job server, and the placeholder says so.
    ui_.edit_server_host->setPlaceholderText(tr("none"));
    ui_.lbl_server_note = new QLabel(this);
    ui_.lbl_server_note->setWordWrap(true);
    grid->addWidget(ui_.lbl_server_note, row, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Without a configuration manager, the fields start empty apart from the default port and the
    // default bench name.
    stored_server_ = config_manager_ ? job_server_config::load(*config_manager_)
                                     : JobServerSettings{{}, JobServerSettings::kDefaultPort, {}, {},
                                                         {}, job_server::default_bench_name()};
    ui_.edit_server_host->setText(stored_server_.host);
    ui_.spin_server_port->setValue(stored_server_.port);
    ui_.edit_server_database->setText(stored_server_.database);
    ui_.edit_server_user->setText(stored_server_.user);
    ui_.edit_bench_name->setText(stored_server_.bench);
    // Until a keyring is handed over, a password typed here could not be kept.
    ui_.edit_server_password->setEnabled(false);
    connect(ui_.edit_server_host, &QLineEdit::textChanged, this, &PreferencesDialog::show_server_note);
    // `textEdited` fires only on the user's typing and not on `setText`, so the keyring's own
    // fill-in does not count as an edit.
    connect(ui_.edit_server_password, &QLineEdit::textEdited, this, [this] { password_edited_ = true; });
    show_server_note();
}

void PreferencesDialog::show_server_note()
{
    const QString host = ui_.edit_server_host->text().trimmed();
    // The note depends on the trimmed host: no host means local jobs only; this computer means an
    // unencrypted connection; any other host means TLS.
    QString note = host.isEmpty()                       ? tr("Without a server, jobs are kept on this computer only.")
                   : job_server::is_this_computer(host) ? tr("The server is this computer: the connection is not "
                                                             "encrypted.")
                                                        : tr("The connection to the server is encrypted (TLS).");
    // A keyring failure from a read or a write is added under the host note and stays until the
    // dialog closes.
    if (!keyring_problem_.isEmpty())
        note += QLatin1Char('\n') + tr("The system's keyring could not be used: %1").arg(keyring_problem_);
    ui_.lbl_server_note->setText(note);
}

JobServerSettings PreferencesDialog::job_server() const
{
    // A blank bench name falls back to the default, so a saved server always has a bench name.
    QString bench = ui_.edit_bench_name->text().trimmed();
    if (bench.isEmpty())
        bench = job_server::default_bench_name();
    // All text fields are trimmed except the password, which is kept exactly as typed.
    return JobServerSettings{ui_.edit_server_host->text().trimmed(),     ui_.spin_server_port->value(),
                             ui_.edit_server_database->text().trimmed(), ui_.edit_server_user->text().trimmed(),
                             ui_.edit_server_password->text(),           bench};
}

void PreferencesDialog::use_password_store(PasswordStore *store)
{
    passwords_ = store;
    ui_.edit_server_password->setEnabled(store != nullptr);
    // Without a store there is nothing to read from; a server that is not configured has no
    // password key to look up.
    if (!store || !stored_server_.configured())
        return;
    // The read can answer after the dialog is destroyed; the guard turns such a late answer into a
    // no-op.
    QPointer<PreferencesDialog> self(this);
    store->read(job_server_config::password_key(stored_server_),
                [self](std::optional<QString> password, const QString &problem) {
                    if (!self)
                        return;
                    if (password) {
                        // The stored password is updated even when the field keeps the user's
                        // text, so Save can later tell whether it changed.
                        self->stored_server_.password = *password;
                        // What the user typed meanwhile stays.
                        if (!self->password_edited_)
                            self->ui_.edit_server_password->setText(*password);
                    } else {
                        self->keyring_problem_ = problem;
                    }
                    self->show_server_note();
                });
}

void PreferencesDialog::save_job_server()
{
    const JobServerSettings server = job_server();
    if (config_manager_)
        job_server_config::save(*config_manager_, server);
    // The password's key follows from the server settings; if the key changed, the password has to
    // be written under the new key even though nobody retyped it.
    const bool key_moved = job_server_config::password_key(server) != job_server_config::password_key(stored_server_);
    const bool changed = !(server == stored_server_);
    // The keyring is skipped when there is no store, no configured server, or a password that is
    // neither edited nor moved; the dialog then closes at once.
    if (!passwords_ || !server.configured() || (!password_edited_ && !key_moved)) {
        stored_server_ = server;
        // The signal is sent only when the server as shown differs from the one kept before.
        if (changed)
            Q_EMIT job_server_saved(server);
        accept();
        return;
    }
    // Save stays disabled while the write is pending, so a second click cannot start another
    // write.
    ui_.btn_save->setEnabled(false);
    QPointer<PreferencesDialog> self(this);
    passwords_->write(job_server_config::password_key(server), server.password, [self, server](const QString &problem) {
        if (!self)
            return;
        self->ui_.btn_save->setEnabled(true);
        // A failed write only warns; the server and its password are still handed on, and the
        // dialog still closes.
        if (!problem.isEmpty()) {
            self->keyring_problem_ = problem;
            self->show_server_note();
            prompts().warning(self, tr("Job Server"),
                              tr("The password could not be kept in the system's keyring, so it is "
                                 "used only until the program ends: %1")
                                  .arg(problem));
        }
        self->stored_server_ = server;
        self->password_edited_ = false;
        Q_EMIT self->job_server_saved(server);
        self->accept();
    });
}
