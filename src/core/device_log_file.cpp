#include "core/device_log_file.h"

#include <QFile>
#include <chrono>

#include "core/regular_file.h"

namespace device_log {
namespace {
// The instrument's text on one line: each line break becomes a space.
QString on_one_line(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Control characters the terminal or a line-splitting tool would act on, written as visible
// escapes: \x1B for C0 and DEL, \u0085 for C1 and the Unicode line and paragraph separators.
// Tab stays; line breaks were made spaces before.
QString printable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\t' || (code >= 0x20 && code < 0x7F) || (code > 0x9F && code != 0x2028 && code != 0x2029)) {
            out.append(c);
            continue;
        }
        const bool narrow = code < 0x80;
        out.append(narrow ? QLatin1String("\\x") : QLatin1String("\\u"));
        out.append(QString::number(int(code), 16).rightJustified(narrow ? 2 : 4, QLatin1Char('0')).toUpper());
    }
    return out;
}
} // namespace

QString format_line(const QDateTime &local_time, int microseconds, const QString &level, const QString &message)
{
    return local_time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('.') +
           QStringLiteral("%1").arg(microseconds, 6, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           printable(level.toUpper()) + QStringLiteral(": ") + printable(message);
}

QString line_for_payload(const DeviceMessage &log_payload)
{
    if (!log_payload.is_object())
        return {};
    const auto level = log_payload.find("level");
    const auto message = log_payload.find("message");
    if (level == log_payload.end() || !level->is_string() || message == log_payload.end())
        return {};
    const QString text = on_one_line(
        message->is_string()
            ? QString::fromStdString(message->get<std::string>())
            : QString::fromStdString(message->dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace)));

    const auto now = std::chrono::system_clock::now();
    const auto since_epoch_us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const QDateTime local_time = QDateTime::fromMSecsSinceEpoch(since_epoch_us / 1000, Qt::LocalTime);
    return format_line(local_time, int(since_epoch_us % 1000000),
                       on_one_line(QString::fromStdString(level->get<std::string>())), text);
}

bool append_entry(const QString &path, const DeviceMessage &log_payload, QString *error)
{
    const QString line = line_for_payload(log_payload);
    if (line.isEmpty())
        return false;
    QFile file(path);
    if (!regular_file::open(file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, error))
        return false;
    // UTF-8 everywhere: Windows' 8-bit code page would turn Cyrillic and other text into '?'.
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written;
}

} // namespace device_log
