#pragma once

#include <QNetworkRequest>
#include <QString>

class ConfigManager;
class QNetworkReply;
class QThread;

// Where the program looks for its own updates and whose signature it trusts. Both are settings
// (config.json members) so a test or a private mirror can replace them.
namespace update_settings {
inline const char *const kBaseUpdateUrlKey = "base_update_url";
inline const char *const kPublicKeyKey = "update_public_key";

inline const QString kBaseUpdateUrl = QStringLiteral("https://updates.marrowfell.example/velora-ii/");
// The publisher's minisign public key (key id A9E29AE745061D4A).
inline const QString kDefaultPublicKey = QStringLiteral("RWRKHQZF55riqU4hWN+h5Dw2EFTdXKplTqyjoQjuGamVNJQgGpS/QqAj");

// The base URL from the configuration, always ending in "/".
QString base_url(const ConfigManager *config);
QString public_key(const ConfigManager *config);

// Why the program must not ask this base URL for updates; empty when it may. Updates come over
// https; plain http is accepted only for this machine (a loopback address or "localhost"), where
// nobody in the middle can change what is fetched.
QString refusal_of_base_url(const QString &url);

// A request to the update server: redirects are followed, but never from https down to plain
// http, and `timeout_ms` applies to connecting and to every wait for data.
QNetworkRequest request(const QString &url, int timeout_ms);

// Runs this thread's events until `reply` has finished, aborting it as soon as `thread` is asked
// to stop. Handlers connected to the reply beforehand see its data as it arrives.
void wait_for_reply(QNetworkReply *reply, const QThread &thread);
} // namespace update_settings
