/*
 * Keeps the one start folder for file dialogs, either through a Store set for the whole process
 * or, when the store has no getter or setter, in a string kept for this run only. set_store clears
 * the run-only folder, so a store installed later does not inherit it.
 */
#include "widgets/file_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace file_folders {
namespace {

Store &store()
{
    static Store held;
    return held;
}

QString &run_folder()
{
    static QString folder;
    return folder;
}

} // namespace

void set_store(Store store_in)
{
    store() = std::move(store_in);
    run_folder().clear();
}

QString start_folder()
{
    // A nullopt, an empty text or a folder that no longer exists falls through to Documents, then
    // home, then the working directory.
    const std::optional<QString> kept = store().get ? store().get() : std::optional<QString>(run_folder());
    if (kept && !kept->isEmpty() && QFileInfo(*kept).isDir())
        return *kept;
    for (const QString &folder :
         {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::currentPath();
}

QString start_path(const QString &file_name)
{
    return QDir(start_folder()).filePath(file_name);
}

void remember(const QString &chosen_file)
{
    if (chosen_file.isEmpty())
        return;
    // A relative name such as "a.csv" resolves against the working directory.
    const QString folder = QFileInfo(chosen_file).absolutePath();
    if (folder.isEmpty())
        return;
    if (store().set)
        store().set(folder);
    else
        run_folder() = folder;
}

} // namespace file_folders
