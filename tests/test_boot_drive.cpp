#include <QDir>
#include <QTest>

#include "link/usb_worker.h"
#include "link/volume_lister.h"

// The boot-drive search on the computer's real volumes. It needs a volume labelled "RPI-RP2",
// which only a prepared system has: scripts/windows/test.sh gives Wine drive letters mapped to
// folders with labels and names the expected drive in VELORA_EXPECT_BOOT_DRIVE (for example
// "R:/"); elsewhere the test is skipped. The search rules themselves are tested with listed
// folders in test_usb_worker.
class TestBootDrive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void finds_the_labelled_drive()
    {
        const QString expected = qEnvironmentVariable("VELORA_EXPECT_BOOT_DRIVE");
        if (expected.isEmpty())
            QSKIP("no volume labelled RPI-RP2 prepared (VELORA_EXPECT_BOOT_DRIVE unset)");
        const auto volumes = StorageInfoVolumeLister().mounted_volumes();
        QStringList seen;
        for (const VolumeInfo &volume : volumes)
            seen << volume.root_path + QStringLiteral("=") + volume.label;
        qInfo("volumes: %s", qPrintable(seen.join(QStringLiteral(", "))));
        UsbWorker worker;
        const QString drive = worker.find_boot_drive();
        QCOMPARE(QDir::cleanPath(drive), QDir::cleanPath(expected));
        QCOMPARE(worker.get_volume_label(drive), QStringLiteral("RPI-RP2"));
    }
};

QTEST_GUILESS_MAIN(TestBootDrive)
#include "test_boot_drive.moc"
