#pragma once

#include <QString>
#include <optional>

// What a downloaded update must be before it is handed to the system: the signed release that
// the update server offered, newer than the running program, and a Debian package. Pure: no
// network, no widgets.
namespace installer_check {

// The release a signature's trusted comment names: whitespace-separated "key:value" words
// among which "file:" and "version:" each appear exactly once, for example
// "file:velora-ii-1.0.35.deb version:1.0.35". Other words (a time stamp) are allowed.
struct ReleaseClaim
{
    QString file;
    QString version;
};
std::optional<ReleaseClaim> release_claim(const QString &trusted_comment);

enum class Release
{
    Matches,
    Unnamed,      // the trusted comment names no single file and version
    OtherFile,    // it names another file than the one offered
    OtherVersion, // it names another version than the one offered
    NotNewer,     // the offered version is not newer than the running one
};

// `file_name` is the installer's own name (without any folder); `offered_version` the version
// file's `version`. Texts are compared exactly, so "1.0" does not stand for "1.0.0".
Release check_release(const QString &trusted_comment, const QString &file_name, const QString &offered_version,
                      const QString &current_version);

// A Debian package by name (".deb") and by content: an ar archive whose first member is
// "debian-binary" holding a format version 2.x.
bool is_debian_package(const QString &path);

// Whether a desktop entry (the text of a .desktop file) is an archive manager rather than a
// package installer: its Categories name Archiving or Compression but not PackageManager. Such a
// program "opens" a Debian package by showing its files and installs nothing.
bool is_archive_manager(const QString &desktop_entry);

} // namespace installer_check
