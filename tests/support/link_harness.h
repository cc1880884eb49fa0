#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "link/pseudo_terminal.h"
#include "link/usb_worker.h"

// Playing the instrument for the serial link's tests: a pseudo-terminal whose slave side the real
// QSerialPort code opens, and the test on the master side.

using Clock = std::chrono::steady_clock;

// The instrument's side: a reader thread records every line the link writes, with the time its
// first byte arrived; the test writes what the instrument sends.
class VirtualInstrument
{
public:
    // Without history the instrument still drains what the link writes but keeps none of it
    // (for long runs).
    explicit VirtualInstrument(bool keep_history = true) : keep_history_(keep_history)
    {
        reader_ = std::thread([this] { read_loop(); });
    }
    ~VirtualInstrument() { pull_cable(); }

    QString port_path() const { return pty_.slave_path(); }
    bool send(const QByteArray &bytes) { return pty_.write_all(bytes); }

    // An instrument that stops reading: what the link writes piles up in the terminal until its
    // buffer is full, and then the link's writes block.
    void set_reading(bool reading) { reading_ = reading; }

    // A line's first byte arrived after `earliest` and no later than `arrived`: the reader knows
    // when it last found the line empty and when it saw the bytes, not the instant in between.
    struct Line
    {
        Clock::time_point earliest;
        Clock::time_point arrived;
        QByteArray text;
    };
    QList<Line> lines() const
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    QByteArray raw() const
    {
        std::lock_guard lock(mutex_);
        return raw_;
    }

    void pull_cable()
    {
        stop_ = true;
        if (reader_.joinable())
            reader_.join();
        pty_.close_master();
    }

private:
    void read_loop()
    {
        QByteArray partial;
        Clock::time_point line_earliest{};
        Clock::time_point line_arrived{};
        Clock::time_point quiet_since = Clock::now(); // nothing unread was waiting at this time
        while (!stop_) {
            if (!reading_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            const auto before_read = Clock::now();
            const QByteArray got = pty_.read_some(5);
            const auto now = Clock::now();
            if (got.isEmpty()) {
                quiet_since = now;
                continue;
            }
            if (!keep_history_)
                continue;
            std::lock_guard lock(mutex_);
            raw_ += got;
            for (const char c : got) {
                if (partial.isEmpty() && c != '\n') {
                    line_earliest = quiet_since;
                    line_arrived = now;
                }
                if (c == '\n') {
                    if (!partial.isEmpty())
                        lines_.append({line_earliest, line_arrived, partial});
                    partial.clear();
                } else {
                    partial += c;
                }
            }
            quiet_since = before_read;
        }
    }

    const bool keep_history_;
    PseudoTerminal pty_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> reading_{true};
    mutable std::mutex mutex_;
    QList<Line> lines_;
    QByteArray raw_;
};

// A port list that the test changes while the worker runs (instrument unplugged, replugged).
class SwitchingBackend : public SerialPortBackend
{
public:
    QList<SerialPortInfo> list_ports() override
    {
        std::lock_guard lock(mutex_);
        return ports_;
    }
    std::unique_ptr<SerialConnection> open(const SerialPortInfo &port, QString *error) override
    {
        return QtSerialPortBackend::open_port(port.name, error);
    }
    void set(QList<SerialPortInfo> ports)
    {
        std::lock_guard lock(mutex_);
        ports_ = std::move(ports);
    }

private:
    std::mutex mutex_;
    QList<SerialPortInfo> ports_;
};

inline SerialPortInfo instrument_port(const QString &path, const QString &serial = QStringLiteral("VELORA_II_0042"))
{
    SerialPortInfo port;
    port.name = path;
    port.vendor_id = UsbWorker::kVendorId;
    port.product_id = UsbWorker::kProductId;
    port.serial_number = serial;
    port.product = QStringLiteral("Velora II");
    return port;
}

// What the worker told the user-interface thread, in order.
// Stops a worker as a scope ends, before anything declared ahead of it goes. Calls that the worker
// queued for a receiver are freed with that receiver; only a joined worker thread orders that free
// after their making on the worker's thread, as ThreadSanitizer, blind inside Qt, must see it.
class StopWorkerOnExit
{
public:
    explicit StopWorkerOnExit(UsbWorker *worker) : worker_(worker) {}
    ~StopWorkerOnExit()
    {
        if (worker_)
            worker_->stop();
    }
    StopWorkerOnExit(const StopWorkerOnExit &) = delete;
    StopWorkerOnExit &operator=(const StopWorkerOnExit &) = delete;

private:
    QPointer<UsbWorker> worker_;
};

// What the worker told the user-interface thread, in order. The worker stops as the recorder goes.
struct LinkRecorder : QObject
{
    explicit LinkRecorder(UsbWorker *worker) : stop_first_(worker)
    {
        connect(worker, &UsbWorker::connection_status_changed, this,
                [this](bool connected, const QString &port, const QString &serial) {
                    events.append(QStringLiteral("connection %1 %2 %3").arg(connected).arg(port, serial));
                    if (connected)
                        ++connects;
                    else
                        ++disconnects;
                });
        connect(worker, &UsbWorker::boot_drive_detected, this,
                [this](bool present) { events.append(QStringLiteral("drive %1").arg(present)); });
        connect(worker, &UsbWorker::data_received, this,
                [this](const DeviceMessage &m) { messages.append(QString::fromStdString(m.dump())); });
    }
    StopWorkerOnExit stop_first_;
    QStringList events;
    QStringList messages;
    int connects = 0;
    int disconnects = 0;
};
