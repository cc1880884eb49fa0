#pragma once

#include <QString>
#include <QThread>
#include <atomic>

// Downloads one file on a thread of its own into the given path, with progress in percent. A
// file larger than `max_bytes` (by its declared length or by what arrives) is refused as soon as
// that shows, and nothing is left at the destination.
class DownloadThread : public QThread
{
    Q_OBJECT
public:
    static constexpr qint64 kChunkBytes = 4096;
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;
    // A download that delivers nothing for this long has stalled; the user gets the buttons back.
    static constexpr int kStallLimitMs = 60000;

    DownloadThread(const QString &url, const QString &destination, qint64 max_bytes, QObject *parent = nullptr);
    ~DownloadThread() override;

    // Whether the last run failed because the file was larger than allowed.
    bool exceeded_limit() const { return exceeded_limit_.load(); }

Q_SIGNALS:
    void progress(int percent);
    // The file is complete at `path` (QThread::finished follows when the thread ends).
    void downloaded(const QString &path);
    void error(const QString &message);

protected:
    void run() override;

private:
    QString too_large_text() const;
    const QString url_;
    const QString destination_;
    const qint64 max_bytes_;
    std::atomic<bool> exceeded_limit_{false};
};
