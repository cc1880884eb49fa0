#pragma once

#include <QString>
#include <QThread>

// Downloads one file on a thread of its own into the given path, with progress in percent.
class DownloadThread : public QThread
{
    Q_OBJECT
public:
    static constexpr qint64 CHUNK_BYTES = 4096;
    // A download that delivers nothing for this long has stalled; the user gets the buttons back.
    static constexpr int STALL_LIMIT_MS = 60000;

    DownloadThread(const QString &url, const QString &destination, QObject *parent = nullptr);
    ~DownloadThread() override;

    const QString url;
    const QString destination;

Q_SIGNALS:
    void progress(int percent);
    void finished(const QString &path);
    void error(const QString &message);

protected:
    void run() override;
};
