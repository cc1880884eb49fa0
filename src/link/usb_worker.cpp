#include "link/usb_worker.h"

#include <QDir>
#include <QMutexLocker>
#include <QThread>
#include <chrono>
#include <deque>
#include <limits>
#include <thread>

#include "core/device_log_file.h"
#include "core/exception_text.h"
#include "link/link_log.h"
#include "link/thread_checker.h"

UsbWorker::UsbWorker(QObject *parent)
    : DeviceWorker(parent), backend_(std::make_unique<QtSerialPortBackend>()),
      volume_lister_(std::make_unique<StorageInfoVolumeLister>()), log_file_path_(device_log::kDefaultFileName)
{
    register_device_message_metatype();
    monotonic_.start();
}

UsbWorker::~UsbWorker()
{
    stop();
}

void UsbWorker::set_port_backend(std::unique_ptr<SerialPortBackend> backend)
{
    Q_ASSERT(!thread_);
    backend_ = std::move(backend);
}

void UsbWorker::set_volume_lister(std::unique_ptr<VolumeLister> lister)
{
    Q_ASSERT(!thread_);
    volume_lister_ = std::move(lister);
}

void UsbWorker::set_log_file_path(const QString &path)
{
    Q_ASSERT(!thread_);
    log_file_path_ = path;
}

void UsbWorker::set_discovery_interval_ms(int msecs)
{
    Q_ASSERT(!thread_);
    discovery_interval_ms_ = msecs;
}

void UsbWorker::set_delivery_limits(int messages, qint64 bytes)
{
    Q_ASSERT(!thread_);
    max_undelivered_messages_ = messages;
    max_undelivered_bytes_ = bytes;
}

void UsbWorker::start()
{
    if (thread_)
        return; // a worker runs once
    thread_ = QThread::create([this] { run(); });
    thread_->setObjectName(QStringLiteral("UsbWorker"));
    thread_->setParent(this);
    thread_->start();
}

void UsbWorker::stop()
{
    running_ = false;
    wake_loop();
    if (thread_) {
        thread_->wait(); // at once when it has ended already
        thread_checker::acquire(this);
    }
}

void UsbWorker::send_command(const DeviceMessage &command_dict)
{
    QMutexLocker lock(&queue_mutex_);
    // Checked under the mutex: the disconnect sequence clears the flag and empties the queue
    // under it too, so a message handed over while the link closes never survives the close.
    // Once stopping has begun, nothing more is taken.
    if (!port_open_ || !running_)
        return;
    command_queue_.push(command_dict);
}

void UsbWorker::request_disconnect()
{
    disconnect_requested_ = true;
    wake_loop();
}

bool UsbWorker::is_instrument_port(const SerialPortInfo &port)
{
    if (port.vendor_id == kVendorId && port.product_id == kProductId)
        return true;
    return !port.product.isEmpty() && !port.serial_number.isEmpty() &&
           port.serial_number.contains(kSerialFilter, Qt::CaseInsensitive);
}

QString UsbWorker::reported_serial_number(const QString &usb_serial_number)
{
    QString reported = usb_serial_number;
    reported.remove(kSerialFilter, Qt::CaseSensitive);
    return reported;
}

QString UsbWorker::find_boot_drive() const
{
    const auto volumes = volume_lister_->mounted_volumes();
    for (const VolumeInfo &volume : volumes)
        if (volume.label == kBootDriveLabel && !volume.root_path.isEmpty() && QDir(volume.root_path).exists())
            return volume.root_path;
    return {};
}

QString UsbWorker::get_volume_label(const QString &drive) const
{
    if (drive.isEmpty())
        return {};
    const QString wanted = QDir::cleanPath(drive);
    const auto volumes = volume_lister_->mounted_volumes();
    for (const VolumeInfo &volume : volumes)
        if (QDir::cleanPath(volume.root_path) == wanted)
            return volume.label;
    return {};
}

// ---- worker thread ----

void UsbWorker::run()
{
    while (running_) {
        bool disconnected_on_request = false;
        if (firmware_update_requested_.exchange(false)) {
            // The boot loader command goes out before the port closes; the procedure starts on
            // the next pass.
            write_remaining_commands();
            disconnect_port();
            is_updating_firmware_ = true;
            disconnected_on_request = true;
        } else if (disconnect_requested_.exchange(false)) {
            disconnect_port();
            disconnected_on_request = true;
        } else if (is_updating_firmware_) {
            if (serial_port_)
                disconnect_port(); // a discovery slipped in between the request and the flag
            perform_firmware_update();
            is_updating_firmware_ = false;
            serial_port_.reset();
        } else if (!serial_port_) {
            try_connect();
        } else {
            process_communication();
        }

        if (!serial_port_ || disconnected_on_request) {
            sleep_unless_stopped(discovery_interval_ms_);
        } else if (holding_back_) {
            wait_for_deliveries(std::min(kConnectedPassIntervalMs, ms_until_write_allowed()));
        } else {
            // Waiting on the port rather than sleeping: a line that arrives is taken at once,
            // so the link keeps up with a fast instrument, and an idle link costs one wake-up
            // every 10 ms. The wait also ends when the next queued write falls due.
            serial_port_->wait_for_incoming(std::min(kConnectedPassIntervalMs, ms_until_write_allowed()));
        }
    }
    write_remaining_commands();
    // The port is released without the disconnect sequence: stopping reports nothing.
    if (serial_port_) {
        serial_port_->close();
        serial_port_.reset();
    }
    thread_checker::release(this); // what the loop did is visible to whoever waited for it
}

void UsbWorker::try_connect()
{
    const auto ports = backend_->list_ports();
    for (const SerialPortInfo &port : ports) {
        if (!is_instrument_port(port))
            continue;
        std::unique_ptr<SerialConnection> connection = backend_->open(port);
        if (!connection)
            continue;
        serial_port_ = std::move(connection);
        port_name_ = port.name;
        serial_number_ = reported_serial_number(port.serial_number);
        incoming_.clear();
        last_tx_time_ns_ = -1;
        {
            QMutexLocker lock(&queue_mutex_);
            command_queue_.clear();
            port_open_ = true;
        }
        Q_EMIT connection_status_changed(true, port_name_, serial_number_);
        if (boot_drive_present_)
            set_boot_drive_present(false);
        return;
    }
    check_boot_drive();
}

void UsbWorker::check_boot_drive()
{
    const bool found = !find_boot_drive().isEmpty();
    if (found != boot_drive_present_)
        set_boot_drive_present(found);
}

void UsbWorker::set_boot_drive_present(bool present)
{
    boot_drive_present_ = present;
    Q_EMIT boot_drive_detected(present);
}

void UsbWorker::process_communication()
{
    try {
        holding_back_ = delivery_backlog_full();
        if (holding_back_) {
            // The port is not read meanwhile: the instrument is held back by the USB link itself,
            // and nothing is dropped. Queued commands are still written.
            if (reported_at_ != emitted_messages_)
                post_delivery_report();
        } else if (!take_in_received()) {
            return;
        }
        write_next_command_if_due();
    } catch (...) {
        // The link starts again from discovery, as after a pulled cable.
        qCWarning(lcLink).noquote() << QStringLiteral("Link to %1 dropped while reading or writing: %2")
                                           .arg(port_name_, current_exception_text());
        disconnect_port();
    }
}

bool UsbWorker::take_in_received()
{
    // Every complete line received so far is handled in this step, unless the delivery bounds
    // apply: then in pieces, so that one read goes past them by little.
    const qint64 piece = delivery_bounded() ? kReadPieceBytes : wire::IncomingLineBuffer::kMaxPartialLine;
    const auto handle = [this](std::string_view line) { handle_incoming_message(line); };
    const qint64 looked_at_ms = monotonic_.elapsed();
    std::optional<QByteArray> received = serial_port_->read_waiting(piece);
    if (received && received->isEmpty() && incoming_.has_stale_fragment(looked_at_ms)) {
        // The read may answer from the wait that ended before it, and this thread may have lost
        // the processor since: before a fragment is given up, the port itself is asked whether
        // its rest is there.
        const std::optional<qint64> waiting = serial_port_->bytes_waiting();
        if (!waiting)
            received.reset();
        else if (*waiting > 0)
            received = serial_port_->read_waiting(piece);
    }
    if (!received) {
        disconnect_port();
        return false;
    }
    if (received->isEmpty()) {
        incoming_.expire(looked_at_ms, handle);
    } else {
        // Bytes that waited unread (a busy machine, the port held back) still join the fragment
        // before them: only a look that found the port silent makes a fragment stale.
        incoming_.append(*received, monotonic_.elapsed(), handle);
    }
    return true;
}

void UsbWorker::handle_incoming_message(std::string_view line)
{
    std::optional<DeviceMessage> message = wire::decode_line(line);
    if (!message)
        return;
    const auto log = message->find("log");
    if (log != message->end()) {
        try {
            QString error;
            const bool written = device_log::append_entry(log_file_path_, *log, &error);
            // Said once until the file takes entries again, not once per entry.
            if (!written && !error.isEmpty() && !log_file_refused_)
                qCWarning(lcLink).noquote() << tr("The instrument's log is not written: %1").arg(error);
            if (written || !error.isEmpty())
                log_file_refused_ = !written;
        } catch (...) {
            // A log entry that cannot be written never costs the message itself.
            qCWarning(lcLink).noquote() << QStringLiteral("An entry of the instrument's log was not written to %1: %2")
                                               .arg(log_file_path_, current_exception_text());
        }
    }
    Q_EMIT data_received(*message);
    if (!delivery_bounded())
        return;
    ++emitted_messages_;
    emitted_bytes_ += qint64(line.size());
    const qint64 undelivered = emitted_messages_ - delivered_messages_.load();
    if (undelivered > most_undelivered_.load())
        most_undelivered_.store(int(std::min<qint64>(undelivered, std::numeric_limits<int>::max())));
    if (emitted_messages_ - reported_at_ >= kDeliveryReportEvery)
        post_delivery_report();
}

bool UsbWorker::delivery_backlog_full() const
{
    return (max_undelivered_messages_ > 0 &&
            emitted_messages_ - delivered_messages_.load() >= max_undelivered_messages_) ||
           (max_undelivered_bytes_ > 0 && emitted_bytes_ - delivered_bytes_.load() >= max_undelivered_bytes_);
}

void UsbWorker::post_delivery_report()
{
    reported_at_ = emitted_messages_;
    QMetaObject::invokeMethod(
        this,
        [this, messages = emitted_messages_, bytes = emitted_bytes_] {
            delivered_messages_.store(messages);
            delivered_bytes_.store(bytes);
            wake_loop();
        },
        Qt::QueuedConnection);
}

void UsbWorker::wait_for_deliveries(int msecs)
{
    std::unique_lock lock(wake_mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(msecs),
                   [this] { return !delivery_backlog_full() || !running_ || disconnect_requested_; });
}

int UsbWorker::ms_until_write_allowed() const
{
    {
        QMutexLocker lock(&queue_mutex_);
        if (command_queue_.empty())
            return kConnectedPassIntervalMs;
    }
    if (last_tx_time_ns_ < 0)
        return 0;
    const qint64 gap_ns = qint64(kMinTxIntervalS * 1e9);
    const qint64 left_ns = last_tx_time_ns_ + gap_ns - monotonic_.nsecsElapsed();
    return left_ns <= 0 ? 0 : int((left_ns + 999999) / 1000000);
}

void UsbWorker::write_next_command_if_due()
{
    // The message stays in the queue until its turn comes, so waiting out the gap never holds
    // up reading, and a later command still removes a waiting tick.
    std::optional<DeviceMessage> message;
    {
        QMutexLocker lock(&queue_mutex_);
        if (command_queue_.empty())
            return;
        const qint64 gap_ns = qint64(kMinTxIntervalS * 1e9);
        if (last_tx_time_ns_ >= 0 && monotonic_.nsecsElapsed() - last_tx_time_ns_ < gap_ns)
            return;
        message = command_queue_.take();
    }
    QByteArray frame;
    try {
        frame = wire::encode_frame(*message);
    } catch (...) {
        qCWarning(lcLink).noquote() << QStringLiteral(
                                           "A command for %1 could not be encoded, the link starts again: %2")
                                           .arg(port_name_, current_exception_text());
        disconnect_port();
        return;
    }
    const bool written = serial_port_->write(frame, kWriteTimeoutMs);
    last_tx_time_ns_ = monotonic_.nsecsElapsed();
    if (!written)
        disconnect_port();
}

void UsbWorker::write_remaining_commands()
{
    std::deque<DeviceMessage> remaining;
    {
        QMutexLocker lock(&queue_mutex_);
        while (std::optional<DeviceMessage> message = command_queue_.take())
            if (!SendQueue::is_tick(*message)) // a keep-alive means nothing to an instrument left behind
                remaining.push_back(std::move(*message));
    }
    if (!serial_port_)
        return;
    // The last commands matter (the pulse library's window takes the instrument off its USB screen
    // on closing), but closing the program must not hang on a port that takes nothing.
    QElapsedTimer budget;
    budget.start();
    const qint64 gap_ns = qint64(kMinTxIntervalS * 1e9);
    for (const DeviceMessage &message : remaining) {
        if (last_tx_time_ns_ >= 0) {
            const qint64 wait_ns = last_tx_time_ns_ + gap_ns - monotonic_.nsecsElapsed();
            if (budget.nsecsElapsed() + wait_ns >= qint64(kStopWriteBudgetMs) * 1000000)
                return;
            if (wait_ns > 0)
                std::this_thread::sleep_for(std::chrono::nanoseconds(wait_ns));
        }
        const qint64 left_ms = kStopWriteBudgetMs - budget.elapsed();
        if (left_ms <= 0)
            return;
        QByteArray frame;
        try {
            frame = wire::encode_frame(message);
        } catch (...) {
            // The others still go: the last commands matter more than this one.
            qCWarning(lcLink).noquote() << QStringLiteral(
                                               "A last command for %1 could not be encoded and is left out: %2")
                                               .arg(port_name_, current_exception_text());
            continue;
        }
        const bool written = serial_port_->write(frame, int(std::min<qint64>(kWriteTimeoutMs, left_ms)));
        last_tx_time_ns_ = monotonic_.nsecsElapsed();
        if (!written)
            return;
    }
}

void UsbWorker::disconnect_port()
{
    if (serial_port_) {
        // Each step on its own: a port that is already gone refuses some of them.
        serial_port_->discard_buffers();
        serial_port_->set_dtr(false);
        serial_port_->set_rts(false);
        serial_port_->close();
    }
    serial_port_.reset();
    port_name_.clear();
    serial_number_.clear();
    incoming_.clear();
    holding_back_ = false;
    {
        QMutexLocker lock(&queue_mutex_);
        port_open_ = false;
    }
    Q_EMIT connection_status_changed(false, QString(), QString());
    QMutexLocker lock(&queue_mutex_);
    command_queue_.clear();
}

bool UsbWorker::sleep_unless_stopped(int msecs)
{
    std::unique_lock lock(wake_mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(msecs), [this] { return !running_ || disconnect_requested_; });
    return running_;
}

void UsbWorker::wake_loop()
{
    std::lock_guard lock(wake_mutex_);
    wake_.notify_all();
}
