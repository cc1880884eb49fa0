#pragma once

#include <QString>
#include <QThread>

#include "core/device_message.h"

// Asks the update server, on a thread of its own, whether a newer version exists on the channel.
// Every check ends with exactly one of its three signals: a newer version, none, or why the
// server's answer could not be had. The daily check listens only for the first.
class UpdateCheckThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kTimeLimitMs = 5000;
    static constexpr qint64 kMaxVersionFileBytes = 256 * 1024;
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

    UpdateCheckThread(const QString &version_url, const QString &channel_url, const QString &current_version,
                      QObject *parent = nullptr);
    ~UpdateCheckThread() override;

Q_SIGNALS:
    void update_available(const DeviceMessage &version_info, const QString &channel_url);
    void up_to_date(const QString &server_version);
    void check_failed(const QString &reason);

protected:
    void run() override;

private:
    const QString version_url_;
    const QString channel_url_;
    const QString current_version_;
};
