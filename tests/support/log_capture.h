/*
 * Records messages whose category starts with "velora." while an instance lives, from any thread,
 * and hands every message on to the handler that was installed before. The constructor installs
 * the static handle and points a shared static pointer at itself; handle reaches the capture
 * through that pointer under one shared mutex, and the destructor puts the old handler back.
 */
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstring>
#include <vector>

// Records what the program says through its log categories ("velora.*") while it lives, from
// any thread; every message still goes on to the handler that was there before.
class LogCapture
{
public:
    struct Line
    {
        QString category;
        QtMsgType type;
        QString text;
    };

    LogCapture()
    {
        QMutexLocker lock(&mutex());
        // The pointer is set before the handler goes in, so the first message handle receives
        // already finds this capture.
        current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        QMutexLocker lock(&mutex());
        current() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The texts said through `category` so far, in order.
    QStringList texts(const char *category) const
    {
        QMutexLocker lock(&mutex());
        QStringList out;
        for (const Line &line : lines_)
            if (line.category == QLatin1String(category))
                out.append(line.text);
        return out;
    }

    std::vector<Line> lines() const
    {
        QMutexLocker lock(&mutex());
        return lines_;
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QtMessageHandler previous = nullptr;
        {
            QMutexLocker lock(&mutex());
            if (LogCapture *capture = current()) {
                previous = capture->previous_;
                // Seven is the length of "velora."; a message without a category is only passed
                // on.
                if (context.category && std::strncmp(context.category, "velora.", 7) == 0)
                    capture->lines_.push_back({QString::fromUtf8(context.category), type, text});
            }
        }
        // The previous handler runs after the lock is released, so it never runs while the mutex
        // is held.
        if (previous)
            previous(type, context, text);
    }

    QtMessageHandler previous_ = nullptr;
    std::vector<Line> lines_;
};
