#include <QApplication>
#include <QTest>
#include <QTranslator>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "fake_device_worker.h"

class TestSmoke : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void builds_main_window_with_fake_worker()
    {
        ConfigManager config(QDir::temp().filePath("velora-smoke-config.json"));
        QTranslator translator;
        auto *worker = new FakeDeviceWorker;
        MainWindow window(qApp, &translator, &config, worker);
        QVERIFY(window.plot_widget != nullptr);
        QCOMPARE(window.usb_worker, worker);
    }
};

QTEST_MAIN(TestSmoke)
#include "test_smoke.moc"
