#pragma once

#include <QString>
#include <QThread>

#include "core/device_message.h"

// Asks the update server, on a thread of its own, whether a newer version exists on the channel.
// Reports only a newer version; every failure ends the check silently.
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

protected:
    void run() override;

private:
    const QString version_url_;
    const QString channel_url_;
    const QString current_version_;
};
