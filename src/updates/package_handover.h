#pragma once

#include <QString>

// Hands a verified package to the system's package installer, which shows what will change and
// asks for the administrator's password itself (platform/installer.h says how on each system).
namespace package_handover {

// True when the installer runs or the desktop's opener ended well; otherwise false with the
// reason in `error`. On Linux the desktop's program for Debian packages must not be an archive
// manager, which would show the package's files and install nothing.
bool open_with_installer(const QString &package, QString *error);

} // namespace package_handover
