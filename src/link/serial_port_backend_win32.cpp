// The serial ports of a Windows computer through Win32 calls, for a Windows build made without
// Qt SerialPort (the same classes as serial_port_backend.cpp; CMake builds exactly one of the
// two). Ports are listed the way Windows' device manager knows them: every present device of the
// "Ports" class and every COM port interface, with the USB vendor and product ids from the
// hardware id and the USB serial number from the instance id; ports that only the legacy
// SERIALCOMM map names (no USB ids) are added after them.
#include "link/serial_port_backend.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>

#include <windows.h>

#include <cfgmgr32.h>
#include <setupapi.h>

#include "platform/serial_line.h"

namespace {

// {86E0D1E0-8089-11D0-9CE4-08003E301F73}: the COM port device interface.
const GUID kComPortInterface = {0x86e0d1e0, 0x8089, 0x11d0, {0x9c, 0xe4, 0x08, 0x00, 0x3e, 0x30, 0x1f, 0x73}};
// {4D36E978-E325-11CE-BFC1-08002BE10318}: the "Ports (COM & LPT)" setup class.
const GUID kPortsClass = {0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

QString last_error_text()
{
    return qt_error_string(int(GetLastError()));
}

QString registry_property(HDEVINFO set, SP_DEVINFO_DATA &device, DWORD property)
{
    DWORD type = 0;
    DWORD size = 0;
    SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, nullptr, 0, &size);
    if (size == 0)
        return {};
    QByteArray buffer(qsizetype(size) + 2 * sizeof(wchar_t), '\0');
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<PBYTE>(buffer.data()), size,
                                           nullptr))
        return {};
    // A multi-string (hardware ids) is read up to its first entry, which names the device best.
    return QString::fromWCharArray(reinterpret_cast<const wchar_t *>(buffer.constData()));
}

QString port_name_of(HDEVINFO set, SP_DEVINFO_DATA &device)
{
    const HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t name[256] = {};
    DWORD size = sizeof(name) - sizeof(wchar_t);
    DWORD type = 0;
    const LONG read = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<LPBYTE>(name), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ)
        return {};
    return QString::fromWCharArray(name);
}

QString instance_id(DEVINST instance)
{
    wchar_t id[MAX_DEVICE_ID_LEN + 1] = {};
    if (CM_Get_Device_IDW(instance, id, MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS)
        return {};
    return QString::fromWCharArray(id);
}

// "USB\VID_2E8A&PID_000A\E6614103E7452D2F": the last part is the USB serial number when the
// device reports one (Windows makes up an id containing '&' when it does not). A function of a
// composite device ("...&MI_00\...") has its serial number on its parent.
QString usb_serial_number(DEVINST instance)
{
    QString id = instance_id(instance);
    if (id.contains(QLatin1String("&MI_"), Qt::CaseInsensitive)) {
        DEVINST parent = 0;
        if (CM_Get_Parent(&parent, instance, 0) != CR_SUCCESS)
            return {};
        id = instance_id(parent);
    }
    if (!id.startsWith(QLatin1String("USB\\"), Qt::CaseInsensitive))
        return {};
    const QString last = id.section(QLatin1Char('\\'), -1);
    return last.contains(QLatin1Char('&')) ? QString() : last;
}

std::optional<quint16> hex_id(const QString &hardware_id, const QString &prefix)
{
    const QRegularExpression pattern(prefix + QStringLiteral("([0-9A-Fa-f]{4})"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(hardware_id);
    if (!match.hasMatch())
        return std::nullopt;
    return quint16(match.captured(1).toUInt(nullptr, 16));
}

void add_devices(const GUID &guid, DWORD flags, QList<SerialPortInfo> &ports, QSet<QString> &seen)
{
    const HDEVINFO set = SetupDiGetClassDevsW(&guid, nullptr, nullptr, flags);
    if (set == INVALID_HANDLE_VALUE)
        return;
    SP_DEVINFO_DATA device;
    device.cbSize = sizeof(device);
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
        const QString name = port_name_of(set, device);
        if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) || seen.contains(name.toUpper()))
            continue;
        seen.insert(name.toUpper());
        SerialPortInfo port;
        port.name = name;
        port.system_location = QStringLiteral("\\\\.\\") + name;
        const QString hardware_id = registry_property(set, device, SPDRP_HARDWAREID);
        port.vendor_id = hex_id(hardware_id, QStringLiteral("VID_"));
        port.product_id = hex_id(hardware_id, QStringLiteral("PID_"));
        port.serial_number = usb_serial_number(device.DevInst);
        port.product = registry_property(set, device, SPDRP_DEVICEDESC);
        ports.append(port);
    }
    SetupDiDestroyDeviceInfoList(set);
}

// Ports that Windows names in HKLM\HARDWARE\DEVICEMAP\SERIALCOMM but lists in no setup class
// (old drivers; Wine's COM ports).
void add_serialcomm_ports(QList<SerialPortInfo> &ports, QSet<QString> &seen)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return;
    for (DWORD index = 0;; ++index) {
        wchar_t value_name[256] = {};
        wchar_t data[256] = {};
        DWORD name_size = 255;
        DWORD data_size = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG read = RegEnumValueW(key, index, value_name, &name_size, nullptr, &type,
                                        reinterpret_cast<LPBYTE>(data), &data_size);
        if (read == ERROR_NO_MORE_ITEMS)
            break;
        if (read != ERROR_SUCCESS || type != REG_SZ)
            continue;
        const QString name = QString::fromWCharArray(data);
        if (name.isEmpty() || seen.contains(name.toUpper()))
            continue;
        seen.insert(name.toUpper());
        ports.append({name, QStringLiteral("\\\\.\\") + name, std::nullopt, std::nullopt, {}, {}});
    }
    RegCloseKey(key);
}

class Win32SerialConnection : public SerialConnection
{
public:
    explicit Win32SerialConnection(HANDLE handle) : handle_(handle) {}
    ~Win32SerialConnection() override { close(); }

    std::optional<qint64> bytes_waiting() override
    {
        if (handle_ == INVALID_HANDLE_VALUE)
            return std::nullopt;
        DWORD errors = 0;
        COMSTAT status{};
        // Fails once the device is gone (unplugged); line errors (overrun, framing) are cleared.
        if (!ClearCommError(handle_, &errors, &status))
            return std::nullopt;
        return qint64(status.cbInQue);
    }

    std::optional<QByteArray> read_waiting(qint64 max_bytes) override
    {
        const std::optional<qint64> waiting = bytes_waiting();
        if (!waiting)
            return std::nullopt;
        const qint64 wanted = qMin(*waiting, max_bytes);
        if (wanted <= 0)
            return QByteArray();
        QByteArray bytes(qsizetype(wanted), '\0');
        DWORD read = 0;
        // The read time-outs (set on opening) make ReadFile return at once with what is there.
        if (!ReadFile(handle_, bytes.data(), DWORD(wanted), &read, nullptr))
            return std::nullopt;
        bytes.truncate(qsizetype(read));
        return bytes;
    }

    void wait_for_incoming(int msecs) override
    {
        // Looked at every 2 ms: an idle link then costs a few hundred cheap calls a second, and
        // nothing waits in the driver that would have to be cancelled.
        QElapsedTimer elapsed;
        elapsed.start();
        while (true) {
            const std::optional<qint64> waiting = bytes_waiting();
            if (!waiting || *waiting > 0)
                return;
            const qint64 left = msecs - elapsed.elapsed();
            if (left <= 0)
                return;
            Sleep(DWORD(qMin<qint64>(left, 2)));
        }
    }

    bool write(QByteArrayView bytes, int timeout_ms) override
    {
        if (handle_ == INVALID_HANDLE_VALUE)
            return false;
        COMMTIMEOUTS timeouts = read_timeouts();
        timeouts.WriteTotalTimeoutConstant = DWORD(qMax(timeout_ms, 1));
        if (!SetCommTimeouts(handle_, &timeouts))
            return false;
        DWORD written = 0;
        return WriteFile(handle_, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
               qsizetype(written) == bytes.size();
    }

    bool discard_buffers() override
    {
        return handle_ != INVALID_HANDLE_VALUE &&
               PurgeComm(handle_, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
    }
    bool set_dtr(bool active) override
    {
        return handle_ != INVALID_HANDLE_VALUE && EscapeCommFunction(handle_, active ? SETDTR : CLRDTR);
    }
    bool set_rts(bool active) override
    {
        return handle_ != INVALID_HANDLE_VALUE && EscapeCommFunction(handle_, active ? SETRTS : CLRRTS);
    }
    void close() override
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

    // Reads return at once with whatever has arrived.
    static COMMTIMEOUTS read_timeouts()
    {
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = MAXDWORD;
        return timeouts;
    }

private:
    HANDLE handle_;
};

} // namespace

QList<SerialPortInfo> QtSerialPortBackend::list_ports()
{
    QList<SerialPortInfo> ports;
    QSet<QString> seen;
    add_devices(kPortsClass, DIGCF_PRESENT, ports, seen);
    add_devices(kComPortInterface, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE, ports, seen);
    add_serialcomm_ports(ports, seen);
    return ports;
}

std::unique_ptr<SerialConnection> QtSerialPortBackend::open(const SerialPortInfo &port, QString *error)
{
    return open_port(port.system_location.isEmpty() ? port.name : port.system_location, error);
}

std::unique_ptr<SerialConnection> QtSerialPortBackend::open_port(const QString &location, QString *error)
{
    // "COM10" and above open only through the device namespace; "\\.\COM3" is taken as given.
    const QString path =
        location.startsWith(QLatin1String("\\\\.\\")) ? location : QStringLiteral("\\\\.\\") + location;
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error)
            *error = last_error_text();
        return nullptr;
    }
    auto connection = std::make_unique<Win32SerialConnection>(handle);
    DCB dcb;
    ZeroMemory(&dcb, sizeof(dcb));
    dcb.DCBlength = sizeof(dcb);
    bool line_set = GetCommState(handle, &dcb);
    if (line_set) {
        dcb.BaudRate = DWORD(kBaudRate);
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        dcb.fParity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fRtsControl = RTS_CONTROL_DISABLE;
        dcb.fNull = FALSE;
        dcb.fAbortOnError = FALSE;
        line_set = SetCommState(handle, &dcb);
    }
    COMMTIMEOUTS timeouts = Win32SerialConnection::read_timeouts();
    if (!line_set || !SetCommTimeouts(handle, &timeouts)) {
        if (error)
            *error = last_error_text();
        return nullptr;
    }
    // As with QSerialPort: RTS stays off (above); DTR goes to the driver's DSR/DTR handshake
    // where the port can report its modem lines, else it is asserted.
    if (!platform::enable_dsr_dtr_handshake(reinterpret_cast<qintptr>(handle)))
        connection->set_dtr(true);
    return connection;
}

std::unique_ptr<SerialConnection> FixedPortListBackend::open(const SerialPortInfo &port, QString *error)
{
    return QtSerialPortBackend::open_port(port.system_location.isEmpty() ? port.name : port.system_location, error);
}
