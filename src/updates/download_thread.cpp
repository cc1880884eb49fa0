/*
 * Runs one HTTP download on the worker thread with its own network manager, streaming the body
 * into a QSaveFile. The header and body handlers are lambdas that share local state: the failure
 * text, the declared length and the bytes written. The first recorded failure wins, and the
 * handler that records it aborts the reply. At the end exactly one of error or downloaded is
 * emitted, and the file appears at the destination only after a successful commit.
 */
#include "updates/download_thread.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include "updates/update_settings.h"

DownloadThread::DownloadThread(const QString &url, const QString &destination, qint64 max_bytes, QObject *parent)
    : QThread(parent), url_(url), destination_(destination), max_bytes_(max_bytes)
{
}

DownloadThread::~DownloadThread()
{
    // Blocks until run() has returned, so run() never reads members of a destroyed object.
    requestInterruption();
    wait();
}

QString DownloadThread::too_large_text() const
{
    // Shows whole units rounded down: a limit of 1.5 MiB reads "1 MiB", and any limit under 1 MiB
    // is given in KiB.
    constexpr qint64 kMiB = 1024 * 1024;
    if (max_bytes_ >= kMiB)
        return tr("the file is larger than %1 MiB").arg(max_bytes_ / kMiB);
    return tr("the file is larger than %1 KiB").arg(max_bytes_ / 1024);
}

void DownloadThread::run()
{
    // Reset at the start of each run, so exceeded_limit reports only the latest run.
    exceeded_limit_ = false;
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(update_settings::request(url_, kStallLimitMs));
    // Without a bound, the network thread keeps reading a server that never stops faster than
    // this thread takes it; it then never sees the abort, outlives the manager, and leaks.
    reply->setReadBufferSize(kReadBufferBytes);

    // Written to a temporary name and renamed at the end, so a failed download never leaves a
    // half file under the installer's name.
    QSaveFile file(destination_);
    QString failure;
    QString redirect_refusal;
    if (!file.open(QIODevice::WriteOnly))
        failure = file.errorString();

    qint64 content_length = -1;
    qint64 written = 0;
    bool headers_seen = false;

    // Acts only once, whether it is triggered by metadata, by the first body data or by the final
    // drain. A missing or zero declared length leaves content_length at -1, so no percentages are
    // emitted during the transfer.
    auto take_headers = [&] {
        if (headers_seen)
            return;
        headers_seen = true;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400) {
            failure = QStringLiteral("HTTP %1 %2")
                          .arg(status)
                          .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
            reply->abort();
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > 0)
            content_length = length.toLongLong();
        if (content_length > max_bytes_) {
            exceeded_limit_ = true;
            failure = too_large_text();
            reply->abort();
        }
    };
    auto take_body = [&] {
        take_headers();
        // Reads at most kChunkBytes at a time and stops as soon as any failure is set.
        while (failure.isEmpty() && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(kChunkBytes);
            // A server may send more than it declared, or declare nothing and never stop.
            if (written + chunk.size() > max_bytes_) {
                exceeded_limit_ = true;
                failure = too_large_text();
                reply->abort();
                return;
            }
            if (file.write(chunk) != chunk.size()) {
                failure = file.errorString();
                reply->abort();
                return;
            }
            written += chunk.size();
            if (content_length > 0)
                Q_EMIT progress(static_cast<int>(std::min<qint64>(100, written * 100 / content_length)));
        }
    };
    if (failure.isEmpty()) {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
            // Metadata of a redirect response is skipped, so the headers checked are those of the
            // final response.
            if (!reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
                take_headers();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, take_body);
        // Blocks until the reply ends. A non-empty redirect_refusal becomes the failure, and the
        // final take_body drains any data left unread.
        update_settings::wait_for_reply(reply, *this, &redirect_refusal);
        if (failure.isEmpty() && !redirect_refusal.isEmpty())
            failure = redirect_refusal;
        if (failure.isEmpty())
            take_body();
    } else {
        reply->abort();
    }

    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    // A declared length must match exactly; without one, any size up to max_bytes_ is accepted.
    if (failure.isEmpty() && content_length > 0 && written != content_length)
        failure = QStringLiteral("incomplete download (%1 of %2 bytes)").arg(written).arg(content_length);
    delete reply;
    if (failure.isEmpty() && !file.commit())
        failure = file.errorString();
    if (!failure.isEmpty()) {
        // Discards the temporary file, so nothing is left at the destination.
        file.cancelWriting();
        Q_EMIT error(failure);
        return;
    }
    // Without a declared length no percentages were emitted, so 100 is sent once at the end.
    if (content_length <= 0)
        Q_EMIT progress(100);
    Q_EMIT downloaded(destination_);
}
