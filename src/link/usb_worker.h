#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/send_queue.h"
#include "core/wire_codec.h"
#include "link/device_worker.h"
#include "link/firmware_update_target.h"
#include "link/serial_port_backend.h"
#include "link/volume_lister.h"

class QThread;

// The link to the real instrument. A thread of its own finds the instrument among the serial
// ports, owns the open port, reads its messages, writes the queued commands with a gap between
// them, keeps the instrument's log file and watches for its boot drive while it is not connected.
//
// Threads: the public operations are called on the user-interface thread; the loop, the port and
// the log file belong to the worker thread, which emits every signal (delivered queued, in order).
// Shared between them: the queue under `queue_mutex_`, and the atomic flags.
class UsbWorker : public DeviceWorker, public FirmwareUpdateTarget
{
    Q_OBJECT
public:
    static inline const QString kSerialFilter = QStringLiteral("VELORA_II_");
    static constexpr quint16 kVendorId = 11914; // 0x2E8A, Raspberry Pi (RP2040)
    static constexpr quint16 kProductId = 10;
    static constexpr double kMinTxIntervalS = 0.05;
    static constexpr int kDiscoveryIntervalMs = 1000;
    static constexpr int kConnectedPassIntervalMs = 10;
    static constexpr int kWriteTimeoutMs = 500;
    // How long stopping may spend writing what was still queued.
    static constexpr int kStopWriteBudgetMs = 1000;
    static inline const QString kBootDriveLabel = QStringLiteral("RPI-RP2");
    // Messages handed to the user-interface thread and not yet delivered there: past either bound
    // the worker stops reading the port until they are, so the USB link holds the instrument back
    // instead of the program's memory filling up. One read of at most kReadPieceBytes may go past
    // them.
    static constexpr int kMaxUndeliveredMessages = 4096;
    static constexpr qint64 kMaxUndeliveredBytes = 4 * 1024 * 1024;
    static constexpr qint64 kReadPieceBytes = 64 * 1024;
    // How often the delivery count is brought up to date while the bounds are far.
    static constexpr int kDeliveryReportEvery = 256;

    explicit UsbWorker(QObject *parent = nullptr);
    ~UsbWorker() override;

    // Seams, to be set before start(): where ports come from, where volumes come from, and the
    // log file (default "log.txt" in the current working directory).
    void set_port_backend(std::unique_ptr<SerialPortBackend> backend);
    void set_volume_lister(std::unique_ptr<VolumeLister> lister);
    void set_log_file_path(const QString &path);
    // Pause between discoveries (default kDiscoveryIntervalMs); shortened by tests that
    // reconnect many times.
    void set_discovery_interval_ms(int msecs);
    // The bounds on undelivered messages (default kMaxUndeliveredMessages and
    // kMaxUndeliveredBytes); 0 for both lifts them, for the benchmark that weighs their cost.
    void set_delivery_limits(int messages, qint64 bytes);
    // The most messages that were undelivered at once so far (exact once the worker has stopped).
    int most_undelivered() const { return most_undelivered_.load(); }

    void start() override;
    // Ends the loop and blocks until the thread has finished; emits nothing. Commands handed over
    // before the call are still written, in order and paced, except a waiting tick; a port that
    // takes nothing, or a long queue, is given up after kStopWriteBudgetMs. Commands handed
    // over afterwards are dropped.
    void stop() override;
    void send_command(const DeviceMessage &command_dict) override;

    // Whether a port to the instrument is open now.
    bool is_port_open() const { return port_open_.load(); }
    // Whether the boot drive was last reported present.
    bool boot_drive_present() const { return boot_drive_present_.load(); }

    // ---- FirmwareUpdateTarget ----
    FirmwareUpdateTarget *firmware_update_target() override { return this; }
    bool has_open_connection() const override { return is_port_open(); }
    bool is_boot_drive_present() const override { return boot_drive_present(); }
    // Begins a firmware update (defined with the firmware procedure in usb_worker_firmware.cpp):
    // queues the boot loader command and returns at once; the worker thread writes it out,
    // closes the port and runs the procedure.
    void start_firmware_update() override;
    // Root folder of the first mounted volume labelled exactly "RPI-RP2" whose root exists, or
    // an empty text.
    QString find_boot_drive() const;
    // Label of the volume whose root is `drive`, or an empty text when unknown.
    QString get_volume_label(const QString &drive) const;

    // Asks the worker thread to run the disconnect sequence at the top of its next pass (before
    // it looks at `is_updating_firmware_`). Safe from any thread; returns at once.
    void request_disconnect();

    // Identification of the instrument's port and the serial number reported for it.
    static bool is_instrument_port(const SerialPortInfo &port);
    static QString reported_serial_number(const QString &usb_serial_number);
    static bool is_tick_command(const DeviceMessage &message) { return SendQueue::is_tick(message); }

private:
    void run();
    void try_connect();
    void check_boot_drive();
    void process_communication();
    // Reads what arrived and hands out its complete lines; false when the port failed (it is
    // closed then).
    bool take_in_received();
    void handle_incoming_message(std::string_view line);
    bool delivery_bounded() const { return max_undelivered_messages_ > 0 || max_undelivered_bytes_ > 0; }
    // Whether the user-interface thread has as many undelivered messages as the bounds allow.
    bool delivery_backlog_full() const;
    // Asks the user-interface thread to note, once it gets there, that everything emitted so far
    // has been delivered. Posted behind those messages, so it runs after their slots.
    void post_delivery_report();
    // Waits up to msecs for the user-interface thread to catch up (or stop or a disconnection).
    void wait_for_deliveries(int msecs);
    void write_next_command_if_due();
    void disconnect_port();
    // The end of the loop: closes the queue and writes what it held (see stop()).
    void write_remaining_commands();
    // The firmware procedure, run to its end on the worker thread while `is_updating_firmware_`
    // is set (no port is open then). It reports with firmware_update_status, returns early when
    // `running_` turns false, finds the drive with find_boot_drive() and waits with
    // sleep_unless_stopped(). Defined in usb_worker_firmware.cpp.
    void perform_firmware_update();

    // Sleeps up to msecs, waking early when stop() or request_disconnect() is called. Returns
    // false when the worker is being stopped.
    bool sleep_unless_stopped(int msecs);
    void wake_loop();
    // Milliseconds until the next write is allowed (0 when it is due now).
    int ms_until_write_allowed() const;

    void set_boot_drive_present(bool present);

    // Flags shared by the two threads.
    std::atomic<bool> running_{true};                    // cleared by stop()
    std::atomic<bool> firmware_update_requested_{false}; // set by start_firmware_update, taken by the loop
    std::atomic<bool> is_updating_firmware_{false};      // set and cleared by the loop
    std::atomic<bool> boot_drive_present_{false};        // written through set_boot_drive_present
    std::atomic<bool> port_open_{false};
    std::atomic<bool> disconnect_requested_{false};

    QThread *thread_ = nullptr;
    std::unique_ptr<SerialPortBackend> backend_;
    std::unique_ptr<VolumeLister> volume_lister_;
    QString log_file_path_;
    bool log_file_refused_ = false; // the last entry could not be written, and that was said
    int discovery_interval_ms_ = kDiscoveryIntervalMs;

    // Worker thread only.
    std::unique_ptr<SerialConnection> serial_port_;
    QString port_name_;
    QString serial_number_;
    wire::IncomingLineBuffer incoming_;
    QElapsedTimer monotonic_;
    qint64 last_tx_time_ns_ = -1; // end of the last write on monotonic_, -1 before the first

    // Delivery accounting: counted here as messages are emitted, reported back by the
    // user-interface thread (post_delivery_report).
    int max_undelivered_messages_ = kMaxUndeliveredMessages;
    qint64 max_undelivered_bytes_ = kMaxUndeliveredBytes;
    qint64 emitted_messages_ = 0; // worker thread only
    qint64 emitted_bytes_ = 0;    // worker thread only
    qint64 reported_at_ = 0;      // worker thread only: emitted_messages_ at the last report
    bool holding_back_ = false;   // worker thread only: the port goes unread on purpose
    std::atomic<qint64> delivered_messages_{0};
    std::atomic<qint64> delivered_bytes_{0};
    std::atomic<int> most_undelivered_{0};

    mutable QMutex queue_mutex_;
    SendQueue command_queue_;

    // Standard primitives here: the wait releases the mutex inside the library, which the thread
    // checker can follow for these but not for Qt's own.
    std::mutex wake_mutex_;
    std::condition_variable wake_;
};
