#pragma once

#include <QString>

#include "core/device_message.h"

// Which file of a published release a build installs. `version.json` names one package per
// platform: `file_name` is the Debian package (what every Linux build has always read, so older
// programs keep working), `windows_file_name` the Windows installer. A build only ever takes its
// own platform's member, so a Windows build is never handed a Debian package or the reverse.
namespace update_package {

enum class Platform
{
    Linux,
    Windows,
};

// The platform this program was built for.
Platform this_platform();

// The version file's member that names the package of `platform`.
const char *file_name_member(Platform platform);

// The package `platform` installs, as the version file names it; empty when it names none (the
// member is missing or not a text).
QString file_name(const DeviceMessage &version_info, Platform platform = this_platform());

// Whether a file name from the version file holds a control character (NUL, a line break, a
// line or paragraph separator): such a name is refused, not shortened.
bool has_control_character(const QString &file_name);

// A Windows installer by name (".exe") and by content: a PE executable ("MZ" header whose
// e_lfanew points at the "PE\0\0" signature inside the file).
bool is_windows_installer(const QString &path);

// Whether the downloaded file at `path` is a package `platform` can install (a Debian package
// on Linux, a Windows installer on Windows).
bool is_installable(const QString &path, Platform platform = this_platform());

} // namespace update_package
