/*
 * Works out the update server's base address from the configuration, judges whether a base address
 * or a redirect may be used, and chooses the signature key: the built-in one, or one a test
 * installed. Requests made by request() do not follow a redirect on their own; each one waits
 * until wait_for_reply emits redirectAllowed after asking refusal_of_redirect. wait_for_reply runs
 * a local event loop on the calling thread until the reply finishes, and it aborts the reply when
 * a redirect is refused or when the thread is asked to stop.
 */
#include "updates/update_settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include "core/config_manager.h"

namespace update_settings {
namespace {
bool is_this_machine(const QString &host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}
} // namespace

QString base_url(const ConfigManager *config)
{
    // With a null config the built-in address is used. A configured value made only of blanks also
    // falls back to it.
    QString url = config ? config->get_text(kBaseUpdateUrlKey, kBaseUpdateUrl) : kBaseUpdateUrl;
    if (url.trimmed().isEmpty())
        url = kBaseUpdateUrl;
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString refusal_of_base_url(const QString &url)
{
    // In strict mode a malformed address counts as invalid instead of being repaired. An address
    // without a host, such as a relative path, is refused too.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return QCoreApplication::translate("UpdateSettings", "the update address is not a valid URL");
    const QString scheme = parsed.scheme().toLower();
    // https is accepted for any host, plain http only for this machine, and every other scheme
    // gets the https message.
    if (scheme == QLatin1String("https"))
        return {};
    if (scheme != QLatin1String("http"))
        return QCoreApplication::translate("UpdateSettings", "the update address must use https");
    if (is_this_machine(parsed.host()))
        return {};
    return QCoreApplication::translate(
        "UpdateSettings", "plain http is accepted only for this machine (a loopback address or localhost)");
}

const QString kBuiltInPublicKey = QStringLiteral(VELORA_UPDATE_PUBLIC_KEY);

namespace {
QString &key_for_tests()
{
    static QString key;
    return key;
}
} // namespace

QString public_key()
{
    return key_for_tests().isEmpty() ? kBuiltInPublicKey : key_for_tests();
}

void set_public_key_for_tests(const QString &key)
{
    // The key is trimmed, so a text of only blanks counts as empty and brings the built-in key
    // back.
    key_for_tests() = key.trimmed();
}

QString refusal_of_redirect(const QUrl &from, const QUrl &to)
{
    // Both schemes are lower-cased, so "HTTPS" equals "https". Any change of scheme is refused, in
    // either direction, and an empty target scheme shows as "?".
    const QString from_scheme = from.scheme().toLower();
    const QString to_scheme = to.scheme().toLower();
    if (to_scheme != from_scheme)
        return QCoreApplication::translate("UpdateSettings",
                                           "the server sent the request on from %1 to %2, which is refused")
            .arg(from_scheme, to_scheme.isEmpty() ? QStringLiteral("?") : to_scheme);
    // A request that started on https may be sent on to any host. One that started on http may
    // only stay on this machine.
    if (from_scheme == QLatin1String("http") && !is_this_machine(to.host()))
        return QCoreApplication::translate("UpdateSettings",
                                           "the server sent the request on to another machine over plain http, which "
                                           "is refused: %1")
            .arg(to.toString(QUrl::RemoveUserInfo));
    return {};
}
} // namespace update_settings

QNetworkRequest update_settings::request(const QString &url, int timeout_ms)
{
    QNetworkRequest request{QUrl(url)};
    // With this policy a reply stops at each redirect until something emits redirectAllowed or
    // aborts it. wait_for_reply does one or the other.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(timeout_ms);
    return request;
}

void update_settings::wait_for_reply(QNetworkReply *reply, const QThread &thread, QString *redirect_refusal)
{
    // The loop processes this thread's events while the call blocks, so the reply's own signals,
    // and the handlers connected earlier, still run.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Each hop is judged against the address first asked for, so a chain cannot walk away in
    // small steps.
    const QUrl first = reply->request().url();
    // The reply is the context object, so the handler goes away with the reply. The reason is
    // stored before the abort, so it is set by the time finished ends the loop.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, first, redirect_refusal](const QUrl &to) {
        const QString refusal = refusal_of_redirect(first, to);
        if (refusal.isEmpty()) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        if (redirect_refusal)
            *redirect_refusal = refusal;
        reply->abort();
    });
    // Interruption is a flag, not a signal, so it is checked every 100 ms. The timer lives on the
    // stack and stops when the call returns.
    QTimer interruption_poll;
    QObject::connect(&interruption_poll, &QTimer::timeout, &loop, [&thread, reply] {
        if (thread.isInterruptionRequested())
            reply->abort();
    });
    interruption_poll.start(100);
    // A reply that has already finished will not emit finished again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec();
}
