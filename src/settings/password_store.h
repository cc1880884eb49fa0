#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Where the job server's password is kept: the system's keyring, never config.json. The keyring
// answers later (it may ask the user to unlock it), so both calls report through a function, on
// the thread that called them. Tests pass a store of their own.
class PasswordStore
{
public:
    virtual ~PasswordStore() = default;

    // `password` is empty when nothing is kept under `key`; nullopt with `problem` when the
    // keyring could not be asked (no keyring service is running, the user refused to unlock it).
    using ReadDone = std::function<void(std::optional<QString> password, const QString &problem)>;
    // `problem` is empty when the password was kept.
    using WriteDone = std::function<void(const QString &problem)>;

    virtual void read(const QString &key, ReadDone done) = 0;
    // An empty password removes what is kept under `key`.
    virtual void write(const QString &key, const QString &password, WriteDone done) = 0;
};

// The system's keyring through QtKeychain (Secret Service or KWallet on Linux, the Credential
// Manager on Windows); a build without QtKeychain gets a store that says so on every call.
std::unique_ptr<PasswordStore> make_system_password_store();
