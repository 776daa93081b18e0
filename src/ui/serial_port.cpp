#include "scanner/port_help.h"
#include "ui/serial_port.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <chrono>

namespace kyn::ui {
namespace {

using scanner::OpenError;
using scanner::OpenStatus;
using Clock = std::chrono::steady_clock;

/// How long a read waits at a time before it looks at the wake flag again.
constexpr auto kWakeSlice = std::chrono::milliseconds(50);
/// A write that the line does not take in this time has failed.
constexpr auto kWriteLimit = std::chrono::milliseconds(2000);

OpenStatus failure(OpenError error, int code, const QString& device, const QSerialPort& port)
{
    return { error, code, (device + QStringLiteral(": ") + port.errorString()).toStdString() };
}

/// Whole milliseconds from now until `deadline`, rounded up so that a wait never ends
/// before it; 0 when it has passed.
int ms_until(Clock::time_point deadline)
{
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    return static_cast<int>(
        std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 60000));
}

/// The full path of a device given by path or by name.
QString device_path(const std::string& device)
{
    const QString name = QFile::decodeName(QByteArray::fromStdString(device));
    return name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
}

} // namespace

QtSerialPort::QtSerialPort(const std::atomic<bool>* wake)
    : m_wake(wake)
{
}

QtSerialPort::~QtSerialPort()
{
    close();
}

OpenStatus QtSerialPort::open(const std::string& device, int baud)
{
    close();
    const QString path = device_path(device);
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(path);
    if (!QFileInfo::exists(path)) {
        // QSerialPort would say the same; the check spares it a lock file.
        return { OpenError::Missing, scanner::kPortMissingCode, device + ": no such device" };
    }
    if (!port->open(QIODevice::ReadWrite)) {
        switch (port->error()) {
        case QSerialPort::DeviceNotFoundError:
            return failure(OpenError::Missing, scanner::kPortMissingCode, path, *port);
        case QSerialPort::OpenError:
            return failure(OpenError::Busy, scanner::kPortBusyCode, path, *port);
        case QSerialPort::PermissionError: {
            // QSerialPort takes a lock file: a device we may open that is locked is held
            // by another program (or by another window of this one).
            const QFileInfo info(path);
            if (info.isReadable() && info.isWritable())
                return failure(OpenError::Busy, scanner::kPortBusyCode, path, *port);
            return failure(OpenError::Permission, scanner::kPortFailedCode, path, *port);
        }
        default:
            return failure(OpenError::Other, scanner::kPortFailedCode, path, *port);
        }
    }
    const bool settings = port->setBaudRate(baud) && port->setDataBits(QSerialPort::Data8)
        && port->setParity(QSerialPort::NoParity) && port->setStopBits(QSerialPort::OneStop)
        && port->setFlowControl(QSerialPort::NoFlowControl);
    if (!settings) {
        OpenStatus status = failure(OpenError::Other, scanner::kPortSettingsCode, path, *port);
        port->close();
        return status;
    }
    port->clear(QSerialPort::AllDirections);
    m_port = std::move(port);
    return {};
}

void QtSerialPort::close()
{
    if (m_port) {
        m_port->close();
        m_port.reset();
    }
}

bool QtSerialPort::is_open() const
{
    return m_port && m_port->isOpen();
}

bool QtSerialPort::write(std::string_view bytes)
{
    if (!is_open())
        return false;
    if (m_port->write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        return false;
    const auto deadline = Clock::now() + kWriteLimit;
    while (m_port->bytesToWrite() > 0) {
        const int left = ms_until(deadline);
        if (left == 0 || !m_port->waitForBytesWritten(left))
            return m_port->bytesToWrite() == 0;
    }
    return true;
}

std::string QtSerialPort::take_buffered()
{
    const QByteArray bytes = m_port->readAll();
    return bytes.toStdString();
}

std::string QtSerialPort::read(TimePoint deadline)
{
    if (!is_open())
        return {};
    // What the device has already received, without waiting.
    if (m_port->bytesAvailable() == 0)
        m_port->waitForReadyRead(0);
    for (;;) {
        if (m_port->bytesAvailable() > 0)
            return take_buffered();
        const QSerialPort::SerialPortError error = m_port->error();
        if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError) {
            // The device went away (a cable pulled, the simulated scanner stopped).
            close();
            return {};
        }
        m_port->clearError();
        if (m_wake && m_wake->load())
            return {};
        int left = ms_until(deadline);
        if (left == 0)
            return {};
        if (m_wake)
            left = std::min(left, static_cast<int>(kWakeSlice.count()));
        m_port->waitForReadyRead(left);
    }
}

void QtSerialPort::discard_input()
{
    if (!is_open())
        return;
    m_port->waitForReadyRead(0);
    m_port->clear(QSerialPort::Input);
    m_port->readAll();
    m_port->clearError();
}

std::vector<QString> serial_devices()
{
    std::vector<QString> out;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        out.push_back(info.systemLocation());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QString serial_device_description(const QString& device)
{
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (info.systemLocation() == device)
            return QString::fromStdString(scanner::adapter_text(info.description().toStdString(),
                info.manufacturer().toStdString(), info.serialNumber().toStdString()));
    return {};
}

bool serial_device_opens(const std::string& device)
{
    QtSerialPort port;
    const bool opened = static_cast<bool>(port.open(device, 9600));
    port.close();
    return opened;
}

} // namespace kyn::ui
