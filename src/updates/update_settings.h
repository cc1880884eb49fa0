#pragma once

#include <QNetworkRequest>
#include <QString>

class ConfigManager;
class QNetworkReply;
class QThread;
class QUrl;

// Where the program looks for its own updates and whose signature it trusts. The address is a
// setting (a config.json member) so a private mirror can replace it; the key is not: whatever can
// write the user's settings could otherwise have its own package verified and installed.
namespace update_settings {
inline const char *const kBaseUpdateUrlKey = "base_update_url";

inline const QString kBaseUpdateUrl = QStringLiteral("https://updates.marrowfell.example/velora-ii/");
// The publisher's minisign public key, built in (the CMake cache entry VELORA_UPDATE_PUBLIC_KEY
// sets it for a build; the default is the publisher's key, key id A9E29AE745061D4A).
extern const QString kBuiltInPublicKey;

// The base URL from the configuration, always ending in "/".
QString base_url(const ConfigManager *config);
// The key updates are verified with: the built-in one, or the one a test installed.
QString public_key();
// Tests verify with a key of their own; an empty text restores the built-in key.
void set_public_key_for_tests(const QString &key);

// Why the program must not ask this base URL for updates; empty when it may. Updates come over
// https; plain http is accepted only for this machine (a loopback address or "localhost"), where
// nobody in the middle can change what is fetched.
QString refusal_of_base_url(const QString &url);

// Why a request to `from` must not follow a redirect to `to`; empty when it may. A redirect keeps
// the scheme, and plain http (only ever allowed for this machine) may not leave this machine.
QString refusal_of_redirect(const QUrl &from, const QUrl &to);

// A request to the update server; `timeout_ms` applies to connecting and to every wait for data.
// Redirects are left to wait_for_reply, which follows only those refusal_of_redirect allows.
QNetworkRequest request(const QString &url, int timeout_ms);

// Runs this thread's events until `reply` has finished, aborting it as soon as `thread` is asked
// to stop. Handlers connected to the reply beforehand see its data as it arrives. A redirect that
// is refused ends the reply; its reason goes to `redirect_refusal` (when given).
void wait_for_reply(QNetworkReply *reply, const QThread &thread, QString *redirect_refusal = nullptr);
} // namespace update_settings
