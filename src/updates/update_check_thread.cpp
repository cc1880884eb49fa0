/*
 * Runs one version check on a thread of its own. It fetches the channel's version.json with a time
 * limit and a size cap, ranks the possible failures, and then parses the answer and checks its
 * version. The network manager and the reply are created and deleted inside run, so no network
 * object passes between threads. Each run emits exactly one signal: update_available, up_to_date
 * or check_failed.
 */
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
    // Asks run to stop and then blocks until it has returned, so run never uses the members of a
    // destroyed object.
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
    // Reads only what still fits under the cap. With 256 KiB (262144 bytes) allowed and 262000
    // held, at most 145 more bytes are read. Reaching cap + 1 proves the file too large, and the
    // reply is aborted.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, &body] {
        // Once the cap is passed, later readyRead calls read nothing.
        if (body.size() > kMaxVersionFileBytes)
            return;
        body += reply->read(kMaxVersionFileBytes + 1 - body.size());
        if (body.size() > kMaxVersionFileBytes)
            reply->abort();
    });
    QString redirect_refusal;
    update_settings::wait_for_reply(reply, *this, &redirect_refusal);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Picks up bytes still buffered after the last readyRead, under the same cap.
    if (reply->error() == QNetworkReply::NoError && body.size() <= kMaxVersionFileBytes)
        body += reply->read(kMaxVersionFileBytes + 1 - body.size());
    QString failure;
    // The first matching failure is kept: a refused redirect, then the size, then an HTTP status
    // of 400 or more with its reason phrase, then a network error, then any status other than 200,
    // such as 204.
    if (!redirect_refusal.isEmpty())
        failure = redirect_refusal;
    else if (body.size() > kMaxVersionFileBytes)
        failure = tr("the server's version file is larger than %1 KiB").arg(kMaxVersionFileBytes / 1024);
    else if (status >= 400)
        failure = QStringLiteral("HTTP %1 %2")
                      .arg(status)
                      .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                      .trimmed();
    else if (reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    else if (status != 200)
        failure = tr("the server answered with status %1").arg(status);
    // Deleted before the failure test so both paths free it while the manager still exists.
    delete reply;
    if (!failure.isEmpty()) {
        Q_EMIT check_failed(failure);
        return;
    }

    const json_input::Parsed parsed =
        json_input::parse(std::string_view(body.constData(), size_t(body.size())), size_t(kMaxVersionFileBytes));
    const DeviceMessage *info = parsed.value ? &*parsed.value : nullptr;
    if (!info || !info->is_object() || !info->contains("version") || !(*info)["version"].is_string()) {
        Q_EMIT check_failed(tr("the server's answer is not a version file"));
        return;
    }
    const QString server_version = QString::fromStdString((*info)["version"].get<std::string>());
    // A version that cannot be read is reported instead of being compared.
    if (!version::is_valid(server_version)) {
        Q_EMIT check_failed(tr("the server names a version that cannot be read: %1").arg(server_version));
        return;
    }
    // A server version equal to or older than the running one counts as up to date.
    if (version::is_newer(server_version, current_version_))
        Q_EMIT update_available(*info, channel_url_);
    else
        Q_EMIT up_to_date(server_version);
}
