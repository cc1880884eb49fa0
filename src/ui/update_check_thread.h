#pragma once

#include <QThread>

// Skeleton; the software update check arrives with its own work.
class UpdateCheckThread : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;
};
