#pragma once

#include <QList>
#include <optional>
#include <stdexcept>
#include <string>

#include "link/device_worker.h"

// A DeviceWorker that records what the program sends and lets a test inject what the instrument
// would send. It never touches a port.
class FakeDeviceWorker : public DeviceWorker
{
    Q_OBJECT
public:
    using DeviceWorker::DeviceWorker;

    void start() override { started = true; }
    void stop() override { stopped = true; }
    // Like the real link, a stopped worker takes nothing more.
    void send_command(const DeviceMessage &command_dict) override
    {
        if (send_failure)
            throw std::runtime_error(*send_failure);
        if (!stopped)
            sent.append(command_dict);
    }

    // Test side: pretend the instrument connected, disconnected or sent a message.
    void connect_instrument(const QString &port = QStringLiteral("ttyACM0"),
                            const QString &serial = QStringLiteral("0001"))
    {
        Q_EMIT connection_status_changed(true, port, serial);
    }
    void disconnect_instrument() { Q_EMIT connection_status_changed(false, QString(), QString()); }
    void inject(const DeviceMessage &message) { Q_EMIT data_received(message); }
    void inject_json(const char *json) { Q_EMIT data_received(DeviceMessage::parse(json)); }

    // Messages sent so far as compact JSON texts, and those that have a given top-level member.
    QStringList sent_texts() const
    {
        QStringList texts;
        for (const auto &m : sent)
            texts.append(QString::fromStdString(m.dump()));
        return texts;
    }
    QList<DeviceMessage> sent_with(const char *member) const
    {
        QList<DeviceMessage> out;
        for (const auto &m : sent)
            if (m.is_object() && m.contains(member))
                out.append(m);
        return out;
    }
    void clear_sent() { sent.clear(); }

    bool started = false;
    bool stopped = false;
    // When set, the link cannot take a command: sending throws with this text.
    std::optional<std::string> send_failure;
    QList<DeviceMessage> sent;
};
