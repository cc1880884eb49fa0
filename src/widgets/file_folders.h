#pragma once

#include <QString>
#include <functional>
#include <optional>

// The one folder every file dialog opens in: the folder a file was last saved to or opened from,
// in any window, so that the report, the raw data and the pictures of one job end up together.
namespace file_folders {

// Where the folder is kept across runs; the main window hands its configuration's. Without a
// store (an empty one) the folder is kept for this run only.
struct Store
{
    std::function<std::optional<QString>()> get;
    std::function<void(const QString &)> set;
};
void set_store(Store store);

// The last folder used while it still exists, else Documents, else the home folder (a fresh
// account may have no Documents folder, and a dialog cannot open one that is missing).
QString start_folder();
// `start_folder()` joined with a proposed file name.
QString start_path(const QString &file_name);
// Remembers the folder of a file just saved or opened; an empty path changes nothing.
void remember(const QString &chosen_file);

} // namespace file_folders
