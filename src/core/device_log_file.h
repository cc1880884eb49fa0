#pragma once

#include <QDateTime>
#include <QString>

#include "core/device_message.h"

// The instrument's log, kept in an append-only text file.
namespace device_log {

inline const QString kDefaultFileName = QStringLiteral("log.txt");

// One line without its line end: "2026-12-16 06:51:01.123456 INFO: text". Every control
// character in the level and the message but tab (C0, DEL, C1 such as NEL, and the Unicode line
// and paragraph separators) is written as a visible escape (\x1B, \u0085, \u2028), so reading
// the file in a terminal runs none of the instrument's escape sequences and no tool splits a line.
QString format_line(const QDateTime &local_time, int microseconds, const QString &level, const QString &message);

// The line for a `log` payload received now, or an empty text when the payload has no text
// `level` or no `message`. A message that is not text is written as its compact JSON; line
// breaks inside the level or the message become spaces, so one entry is always one line and the
// instrument cannot forge lines of its own.
QString line_for_payload(const DeviceMessage &log_payload);

// Appends the entry for the payload to the file (created when missing), opening and closing it
// for this one line. False when nothing was written; when the file could not be opened (or is no
// regular file: it is never waited for), `error` says why.
bool append_entry(const QString &path, const DeviceMessage &log_payload, QString *error = nullptr);

} // namespace device_log
