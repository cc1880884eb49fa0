#pragma once

#include <QFile>
#include <QString>

// Files as the system keeps them: opening without waiting on what sits under a name, forcing
// written data onto the medium, and where the user's settings live.
namespace platform {

enum class FileOpening
{
    Opened,
    NotRegular, // a FIFO, a device or a folder is under the name
    Failed,     // the system refused; the reason is in words
};

// Opens `file` (its name already set) in `mode`, keeping it only when it is a regular file. A
// FIFO would block open() until a writer or reader comes and a device may never end, so on a
// POSIX system the name is opened without waiting and its kind checked before anything is
// truncated. `error` gets the system's reason when the outcome is Failed.
FileOpening open_regular_file(QFile &file, QIODevice::OpenMode mode, QString *error);

// Forces what was written to the open `file` past every cache onto its medium. False with the
// system's reason in `error` when that failed.
bool flush_to_medium(QFile &file, QString *error);

// The folder of this user's settings for this program; empty when the system names none.
QString user_config_folder();

} // namespace platform
