#pragma once

#include <QString>

// Hands a verified package to the system's installer, which shows what will change and asks
// for the administrator's password itself. On Linux the package goes to the program the desktop
// installs Debian packages with, and nothing downloaded is run by this program; on Windows the
// package is the installer, started through the shell.
namespace platform {

// How long the desktop's opener is given to fail before it counts as running the installer.
constexpr int kInstallerStartWaitMs = 3000;

// Whether the desktop entry (the text of a .desktop file) of the program the desktop opens a
// package with names one that shows the package and installs nothing.
using InstallsNothing = bool (*)(const QString &desktop_entry);

// Linux: opens `package` with the program the desktop has chosen for its type (`xdg-open`), once
// the desktop names a program for Debian packages of which `installs_nothing` says no. True when
// the opener either ended well or is still running (it runs some installers in the foreground)
// after kInstallerStartWaitMs; otherwise false with the reason in `error`. The opener outlives
// the program.
// Windows: starts the installer `package` through the shell (so it may ask for elevation); true
// once it runs, false with the reason when it could not start or was refused elevation.
bool open_with_installer(const QString &package, InstallsNothing installs_nothing, QString *error);

} // namespace platform
