#include "updates/update_check_thread.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "core/json_input.h"
#include "core/version.h"
#include "updates/update_settings.h"

UpdateCheckThread::UpdateCheckThread(const QString &version_url, const QString &channel_url,
                                     const QString &current_version, QObject *parent)
    : QThread(parent), version_url_(version_url), channel_url_(channel_url), current_version_(current_version)
{
}

UpdateCheckThread::~UpdateCheckThread()
{
    requestInterruption();
    wait();
}

void UpdateCheckThread::run()
{
    // The manager lives and dies on this thread.
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(update_settings::request(version_url_, kTimeLimitMs));
    // The body is taken as it arrives and the network thread reads no further ahead than this:
    // a server that never stops would otherwise keep that thread reading past the abort, so it
    // outlives the manager and is leaked.
    reply->setReadBufferSize(kReadBufferBytes);

    QByteArray body;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, &body] {
        if (body.size() > kMaxVersionFileBytes)
            return;
        body += reply->read(kMaxVersionFileBytes + 1 - body.size());
        if (body.size() > kMaxVersionFileBytes)
            reply->abort();
    });
    update_settings::wait_for_reply(reply, *this);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && body.size() <= kMaxVersionFileBytes)
        body += reply->read(kMaxVersionFileBytes + 1 - body.size());
    const bool ok = reply->error() == QNetworkReply::NoError && status == 200;
    delete reply;
    if (!ok || body.size() > kMaxVersionFileBytes)
        return;

    const json_input::Parsed parsed =
        json_input::parse(std::string_view(body.constData(), size_t(body.size())), size_t(kMaxVersionFileBytes));
    if (!parsed.value)
        return;
    const DeviceMessage &info = *parsed.value;
    if (!info.is_object() || !info.contains("version") || !info["version"].is_string())
        return;
    const QString server_version = QString::fromStdString(info["version"].get<std::string>());
    if (version::is_newer(server_version, current_version_))
        Q_EMIT update_available(info, channel_url_);
}
