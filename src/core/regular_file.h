#pragma once

#include <QFile>
#include <QString>

// Opening a file the program keeps under a fixed name (config.json, log.txt, the shipped firmware
// and its build number). Someone may have put a FIFO, a device or a folder under that name: a
// FIFO would block open() until a writer or reader comes, and a device such as /dev/zero never
// ends. So the file is opened without waiting and kept only when it is a regular file.
namespace regular_file {

// Opens `file` (its name already set) in `mode`. False when it could not be opened or is not a
// regular file; `error`, when given, then says why in words.
bool open(QFile &file, QIODevice::OpenMode mode, QString *error = nullptr);

// "<path> is not a regular file.", in the user's language.
QString not_regular_text(const QString &path);

// Whether a file exists under `path` that is not a regular file (a symbolic link counts as what
// it points to). A missing file is not refused: it may be created.
bool is_refused(const QString &path);

} // namespace regular_file
