#pragma once

#include <QList>
#include <QString>

// A mounted volume: its root folder and its label.
struct VolumeInfo
{
    QString root_path;
    QString label;
};

// Lists the mounted volumes; the boot-drive search goes through it so tests can offer folders.
class VolumeLister
{
public:
    virtual ~VolumeLister() = default;
    virtual QList<VolumeInfo> mounted_volumes() const = 0;
};

// The computer's mounted volumes (QStorageInfo); the label is the volume's name.
class StorageInfoVolumeLister : public VolumeLister
{
public:
    QList<VolumeInfo> mounted_volumes() const override;
};
