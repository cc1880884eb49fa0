/*
 * Lists the computer's mounted volumes through QStorageInfo as root folder and name pairs.
 */
#include "link/volume_lister.h"

#include <QStorageInfo>

QList<VolumeInfo> StorageInfoVolumeLister::mounted_volumes() const
{
    QList<VolumeInfo> volumes;
    const auto mounted = QStorageInfo::mountedVolumes();
    // A volume that is invalid or not ready is left out of the list.
    for (const QStorageInfo &storage : mounted)
        if (storage.isValid() && storage.isReady())
            volumes.append({storage.rootPath(), storage.name()});
    return volumes;
}
