/*
 * Implements the password store on QtKeychain. Each read or write starts a job that deletes itself
 * when it is done and reports through the caller's function from its finished signal. All entries
 * share one fixed service name, and the caller's key names the entry within it.
 */
#include <QObject>
#include <qt6keychain/keychain.h>

#include "settings/password_store.h"

namespace {

const QString kService = QStringLiteral("Velora II");

class KeychainPasswordStore final : public PasswordStore
{
public:
    void read(const QString &key, ReadDone done) override
    {
        auto *job = new QKeychain::ReadPasswordJob(kService);
        job->setAutoDelete(true);
        job->setKey(key);
        // The job itself is the connection's context, so the connection goes away with the
        // auto-deleted job; done is moved into the lambda.
        QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job *finished) {
            auto *read = static_cast<QKeychain::ReadPasswordJob *>(finished);
            // A missing entry is reported as an empty password with no problem, as the interface
            // specifies. Any other error gives nullopt with the job's message.
            if (read->error() == QKeychain::NoError)
                done(read->textData(), QString());
            else if (read->error() == QKeychain::EntryNotFound)
                done(QString(), QString());
            else
                done(std::nullopt, read->errorString());
        });
        job->start();
    }

    void write(const QString &key, const QString &password, WriteDone done) override
    {
        QKeychain::Job *job = nullptr;
        // An empty password becomes a delete job, because the interface treats an empty password
        // as a removal.
        if (password.isEmpty()) {
            auto *remove = new QKeychain::DeletePasswordJob(kService);
            remove->setKey(key);
            job = remove;
        } else {
            auto *keep = new QKeychain::WritePasswordJob(kService);
            keep->setKey(key);
            keep->setTextData(password);
            job = keep;
        }
        job->setAutoDelete(true);
        // Captured so the finished handler knows to accept EntryNotFound from a delete.
        const bool removing = password.isEmpty();
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [done = std::move(done), removing](QKeychain::Job *finished) {
                             // Removing what was never kept is no failure.
                             const bool fine = finished->error() == QKeychain::NoError ||
                                               (removing && finished->error() == QKeychain::EntryNotFound);
                             done(fine ? QString() : finished->errorString());
                         });
        job->start();
    }
};

} // namespace

std::unique_ptr<PasswordStore> make_system_password_store()
{
    return std::make_unique<KeychainPasswordStore>();
}
