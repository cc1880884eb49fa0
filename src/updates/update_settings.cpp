#include "updates/update_settings.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include "core/config_manager.h"

namespace update_settings {
QString base_url(const ConfigManager *config)
{
    QString url = config ? config->get_text(kBaseUpdateUrlKey, kBaseUpdateUrl) : kBaseUpdateUrl;
    if (url.trimmed().isEmpty())
        url = kBaseUpdateUrl;
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString refusal_of_base_url(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return QStringLiteral("the update address is not a valid URL");
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return {};
    if (scheme != QLatin1String("http"))
        return QStringLiteral("the update address must use https");
    const QString host = parsed.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
        return {};
    return QStringLiteral("plain http is accepted only for this machine (a loopback address or localhost)");
}

QString public_key(const ConfigManager *config)
{
    const QString key = config ? config->get_text(kPublicKeyKey, kDefaultPublicKey) : kDefaultPublicKey;
    return key.trimmed().isEmpty() ? kDefaultPublicKey : key.trimmed();
}
} // namespace update_settings

QNetworkRequest update_settings::request(const QString &url, int timeout_ms)
{
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeout_ms);
    return request;
}

void update_settings::wait_for_reply(QNetworkReply *reply, const QThread &thread)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer interruption_poll;
    QObject::connect(&interruption_poll, &QTimer::timeout, &loop, [&thread, reply] {
        if (thread.isInterruptionRequested())
            reply->abort();
    });
    interruption_poll.start(100);
    if (!reply->isFinished())
        loop.exec();
}
