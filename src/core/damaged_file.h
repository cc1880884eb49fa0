#pragma once

#include <QString>

// A file of the program's own (the test set, config.json) that cannot be read any more is moved
// beside itself rather than left to be overwritten by the next save: the user's data in it may
// still be worth saving by hand, and the new file starts from nothing.
namespace damaged_file {

// Renames `path` to "<name>.damaged-YYYYMMDD-hhmmss.<suffix>" in its folder (local time from
// clock_source; "-2", "-3", ... after the stamp when that name is taken). Returns the new path,
// empty when the file could not be renamed.
QString set_aside(const QString &path);

} // namespace damaged_file
