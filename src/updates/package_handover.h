#pragma once

#include <QString>

// Hands a verified package to the system's package installer, which shows what will change and
// asks for the administrator's password itself. Nothing downloaded is run by the program.
namespace package_handover {

// How long the desktop's opener is given to fail before it counts as running the installer.
constexpr int kStartWaitMs = 3000;

// Opens `package` with the program the desktop has chosen for its type (`xdg-open`), once the
// desktop names a program for Debian packages that is not an archive manager. True when the
// opener either ended well or is still running (it runs some installers in the foreground) after
// kStartWaitMs; otherwise false with the reason in `error`. The opener outlives the program.
bool open_with_installer(const QString &package, QString *error);

} // namespace package_handover
