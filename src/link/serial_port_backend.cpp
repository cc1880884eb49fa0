#include "link/serial_port_backend.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSerialPortInfo>

#include "platform/serial_line.h"

namespace {

class QtSerialConnection : public SerialConnection
{
public:
    explicit QtSerialConnection(std::unique_ptr<QSerialPort> port) : port_(std::move(port)) {}
    ~QtSerialConnection() override { close(); }

    std::optional<qint64> bytes_waiting() override
    {
        nothing_arrived_ = false; // this one always looks
        if (!take_in_what_arrived())
            return std::nullopt;
        return port_->bytesAvailable();
    }

    std::optional<QByteArray> read_waiting(qint64 max_bytes) override
    {
        if (!take_in_what_arrived())
            return std::nullopt;
        return port_->read(max_bytes);
    }

    void wait_for_incoming(int msecs) override
    {
        if (port_->bytesAvailable() > 0 || msecs <= 0)
            return;
        switch (platform::wait_for_incoming(qintptr(port_->handle()), msecs)) {
        case platform::PortWait::TimedOut:
            nothing_arrived_ = true;
            return;
        case platform::PortWait::Woken:
            nothing_arrived_ = false;
            return;
        case platform::PortWait::NotOffered:
            break;
        }
        port_->waitForReadyRead(msecs);
        // A time-out is the normal outcome; a real failure shows again on the next read.
        if (port_->error() == QSerialPort::TimeoutError)
            port_->clearError();
    }

    bool write(QByteArrayView bytes, int timeout_ms) override
    {
        if (port_->write(bytes.data(), bytes.size()) != bytes.size())
            return false;
        QElapsedTimer elapsed;
        elapsed.start();
        while (port_->bytesToWrite() > 0) {
            const qint64 left = timeout_ms - elapsed.elapsed();
            if (left <= 0 || !port_->waitForBytesWritten(int(left)))
                return false;
        }
        return port_->error() == QSerialPort::NoError;
    }

    bool discard_buffers() override { return port_->isOpen() && port_->clear(QSerialPort::AllDirections); }
    bool set_dtr(bool active) override { return port_->isOpen() && port_->setDataTerminalReady(active); }
    bool set_rts(bool active) override { return port_->isOpen() && port_->setRequestToSend(active); }
    void close() override
    {
        if (port_->isOpen())
            port_->close();
    }

private:
    // QSerialPort only reads from the system inside its event handling; this thread runs no event
    // loop, so pull in whatever the system holds now, without waiting.
    bool take_in_what_arrived()
    {
        if (!port_->isOpen())
            return false;
        if (nothing_arrived_) {
            // The wait that just ended saw nothing; whatever comes now ends the next wait at once.
            nothing_arrived_ = false;
            return true;
        }
        // Bounded, so that an instrument sending without pause cannot keep this thread here.
        for (int round = 0; round < kMaxReadRounds && port_->bytesAvailable() < kMaxTakenIn; ++round)
            if (!port_->waitForReadyRead(0))
                break;
        const auto error = port_->error();
        if (error == QSerialPort::TimeoutError) {
            port_->clearError();
            return true;
        }
        return error == QSerialPort::NoError;
    }

    static constexpr int kMaxReadRounds = 256;
    static constexpr qint64 kMaxTakenIn = qint64(1) << 20;

    std::unique_ptr<QSerialPort> port_;
    bool nothing_arrived_ = false;
};

} // namespace

QList<SerialPortInfo> QtSerialPortBackend::list_ports()
{
    QList<SerialPortInfo> ports;
    const auto available = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : available) {
        SerialPortInfo port;
        port.name = info.portName();
        port.system_location = info.systemLocation();
        if (info.hasVendorIdentifier())
            port.vendor_id = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.product_id = info.productIdentifier();
        port.serial_number = info.serialNumber();
        port.product = info.description();
        ports.append(port);
    }
    return ports;
}

std::unique_ptr<SerialConnection> QtSerialPortBackend::open(const SerialPortInfo &port, QString *error)
{
    return open_port(port.system_location.isEmpty() ? port.name : port.system_location, error);
}

std::unique_ptr<SerialConnection> QtSerialPortBackend::open_port(const QString &location, QString *error)
{
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(location);
    if (!port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = port->errorString();
        return nullptr;
    }
    const bool line_set = port->setBaudRate(kBaudRate) && port->setDataBits(QSerialPort::Data8) &&
                          port->setParity(QSerialPort::NoParity) && port->setStopBits(QSerialPort::OneStop);
    if (!line_set) {
        if (error)
            *error = port->errorString();
        port->close();
        return nullptr;
    }
    // Flow control and the modem lines are set one by one and their failures ignored: a
    // pseudo-terminal or an unusual driver refuses some of them, and the link works without.
    // The lines are set as the Win32 port (serial_port_backend_win32.cpp) sets them: RTS off,
    // DTR in the driver's DSR/DTR handshake where it has one, else asserted.
    port->setFlowControl(QSerialPort::NoFlowControl);
    port->setRequestToSend(false);
    if (!platform::enable_dsr_dtr_handshake(qintptr(port->handle())))
        port->setDataTerminalReady(true);
    port->clearError();
    return std::make_unique<QtSerialConnection>(std::move(port));
}

std::unique_ptr<SerialConnection> FixedPortListBackend::open(const SerialPortInfo &port, QString *error)
{
    return QtSerialPortBackend::open_port(port.system_location.isEmpty() ? port.name : port.system_location, error);
}
