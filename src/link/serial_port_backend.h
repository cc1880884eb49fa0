#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// What the link needs to know about one serial port to decide whether it is the instrument.
struct SerialPortInfo
{
    QString name;            // the system's name, reported to the user ("COM3", "ttyACM0")
    QString system_location; // what to open ("/dev/ttyACM0"); the name when empty
    std::optional<quint16> vendor_id;
    std::optional<quint16> product_id;
    QString serial_number;
    QString product; // USB product string; empty when the port reports none
};

// One open port. Every call is made on the thread that opened it (the worker thread), so nothing
// is ever pending on it while another call runs.
class SerialConnection
{
public:
    virtual ~SerialConnection() = default;

    // Bytes received and not yet read, after taking in what the system holds now (never blocks).
    // nullopt when the port has failed (unplugged, I/O error).
    virtual std::optional<qint64> bytes_waiting() = 0;
    // Everything received so far, at most max_bytes (never blocks). nullopt when the port failed.
    // Right after a wait_for_incoming that saw nothing it may answer from that wait without
    // looking again (an idle link then costs one system call per pass).
    virtual std::optional<QByteArray> read_waiting(qint64 max_bytes) = 0;
    // Blocks up to msecs until bytes arrive or the port fails; returns at once when bytes wait.
    virtual void wait_for_incoming(int msecs) = 0;
    // Writes all bytes within timeout_ms. False on failure or time-out.
    virtual bool write(QByteArrayView bytes, int timeout_ms) = 0;

    virtual bool discard_buffers() = 0;
    virtual bool set_dtr(bool active) = 0;
    virtual bool set_rts(bool active) = 0;
    virtual void close() = 0;
};

// Lists the serial ports and opens one with the instrument's link parameters.
class SerialPortBackend
{
public:
    virtual ~SerialPortBackend() = default;
    virtual QList<SerialPortInfo> list_ports() = 0;
    // nullptr when the port cannot be opened; the reason goes to *error when given.
    virtual std::unique_ptr<SerialConnection> open(const SerialPortInfo &port, QString *error = nullptr) = 0;
};

// The real ports of this computer, through QSerialPortInfo and QSerialPort (in a Windows build
// without Qt SerialPort, through Win32 calls: serial_port_backend_win32.cpp).
class QtSerialPortBackend : public SerialPortBackend
{
public:
    static constexpr qint32 kBaudRate = 115200;

    QList<SerialPortInfo> list_ports() override;
    std::unique_ptr<SerialConnection> open(const SerialPortInfo &port, QString *error = nullptr) override;

    // Opens a port by location with QSerialPort: 115200 baud, 8 data bits, no parity, one stop
    // bit, RTS off, DTR asserted (platform/serial_line.h: or in the driver's DSR/DTR handshake).
    // Must be called on the thread that will use the connection.
    static std::unique_ptr<SerialConnection> open_port(const QString &location, QString *error = nullptr);
};

// A fixed list of ports (for instance a pseudo-terminal announced with the instrument's ids),
// opened with the real QSerialPort code. Lets tests and benchmarks run the whole link without
// hardware.
class FixedPortListBackend : public SerialPortBackend
{
public:
    explicit FixedPortListBackend(QList<SerialPortInfo> ports) : ports_(std::move(ports)) {}

    QList<SerialPortInfo> list_ports() override { return ports_; }
    std::unique_ptr<SerialConnection> open(const SerialPortInfo &port, QString *error = nullptr) override;

private:
    QList<SerialPortInfo> ports_;
};
