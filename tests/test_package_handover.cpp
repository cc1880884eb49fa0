#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "updates/package_handover.h"

// The Windows hand-over of a verified installer: started through the shell, and only a start that
// happened counts, so the program never exits on an installer that is not running.
class TestPackageHandover : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void installer_that_cannot_start_is_reported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: no such file
        QTest::newRow("missing") << "velora-ii-1.0.35-setup.exe" << QByteArray();
        QTest::newRow("not a program") << "velora-ii-1.0.35-setup.exe" << QByteArray("MZ but nothing after it\n");
    }
    void installer_that_cannot_start_is_reported()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QString error;
        QVERIFY(!package_handover::open_with_installer(path, &error));
        QVERIFY2(error.startsWith("the installer could not be started: ") &&
                     error.size() > QString("the installer could not be started: ").size(),
                 qPrintable(error));
        QVERIFY(!package_handover::open_with_installer(path, nullptr));
    }
};

QTEST_GUILESS_MAIN(TestPackageHandover)
#include "test_package_handover.moc"
