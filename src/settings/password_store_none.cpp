#include <QCoreApplication>

#include "settings/password_store.h"

namespace {

// The Windows cross build has no QtKeychain: a password cannot be kept, and the user is told so.
class NoPasswordStore final : public PasswordStore
{
public:
    void read(const QString &, ReadDone done) override { done(std::nullopt, problem()); }
    void write(const QString &, const QString &, WriteDone done) override { done(problem()); }

private:
    static QString problem()
    {
        return QCoreApplication::translate("PasswordStore", "this build of the program cannot use a keyring");
    }
};

} // namespace

std::unique_ptr<PasswordStore> make_system_password_store()
{
    return std::make_unique<NoPasswordStore>();
}
