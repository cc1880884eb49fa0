#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "link/instrument_session.h"
#include "offline_config.h"
#include "pulses/manage_pulses_window.h"
#include "pulses/step_editor.h"
#include "scripted_prompts.h"
#include "sim/pulse_test_shim_worker.h"

// The pulse library window against the in-memory instrument, end to end through the real window.
class TestPulseLibraryShim : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void list_fetch_edit_rename_save_run_delete()
    {
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        ConfigManager config(dir.filePath(QStringLiteral("config.json")));
        mark_update_checks_done(config);
        QTranslator translator;
        auto *shim = new PulseTestShimWorker;
        MainWindow mw(&translator, &config, shim);
        mw.set_modes(true, true);

        // The session takes the shim's connection, screen reports and pulse payloads itself.
        if (!shim->is_running())
            shim->start();
        QTRY_COMPARE(mw.session()->screen().active_screen, QStringLiteral("USB Mode"));

        mw.request_manage_pulses_window();
        ManagePulsesWindow *w = mw.manage_pulses_window();
        QVERIFY(w);
        QTRY_COMPARE(w->library()->order(), (QStringList{"pulse 1", "pulse 2"}));
        QTRY_VERIFY(!w->is_device_load_busy() && w->library()->pulses()["pulse 2"].loaded_from_device);
        // The step with the instrument's "boost" member keeps it, as it came.
        QList<EditorStep> first = w->library()->pulses()["pulse 1"].steps;
        QCOMPARE(first.value(0).original, DeviceMessage::parse(R"({"mode":2,"length":200,"boost":6000})"));
        first[0].original = DeviceMessage();
        QCOMPARE(first, (QList<EditorStep>{EditorStep{2, 200, 0.0, 0.0}, EditorStep{1, 300, 0.0, 2.5}}));
        QCOMPARE(w->library()->pulses()["pulse 2"].steps,
                 (QList<EditorStep>{EditorStep{0, 400, 32767.0 / 625.0, 0.0}}));

        // Edit and rename "pulse 1", then save it under its new name.
        w->select_pulse_by_name(QStringLiteral("pulse 1"));
        w->ui().step_editors.value(0)->ui().spin_time->setValue(250);
        w->ui().edit_name->setText(QStringLiteral("alpha"));
        w->rename_current_pulse();
        QVERIFY(w->ui().btn_save->isEnabled());
        w->ui().btn_save->click();
        QTRY_VERIFY(!w->library()->pulses().value(QStringLiteral("alpha")).is_modified);
        QCOMPARE(w->library()->order(), (QStringList{"alpha", "pulse 2"}));
        QVERIFY(!shim->library().contains("pulse 1"));
        QCOMPARE(shim->library()["alpha"]["steps"][0]["length"], 250);

        // Looking at and running "pulse 2" leaves it as the instrument has it.
        w->select_pulse_by_name(QStringLiteral("pulse 2"));
        w->ui().spin_ppm->setValue(120);
        w->update_buttons();
        QVERIFY(w->ui().btn_run->isEnabled());
        w->ui().btn_run->click();
        QVERIFY(!w->library()->pulses()["pulse 2"].is_modified);
        QCOMPARE(w->library()->pulses()["pulse 2"].steps[0].pwm, 32767.0 / 625.0);

        // Delete "alpha": gone here once the instrument confirms.
        w->select_pulse_by_name(QStringLiteral("alpha"));
        w->ui().btn_delete->click();
        QTRY_COMPARE(w->library()->order(), QStringList{"pulse 2"});
        QVERIFY(!shim->library().contains("alpha"));
        QVERIFY(prompts.shown.isEmpty());

        // A fresh list after reopening shows the instrument's library.
        w->ui().btn_cancel->click();
        QVERIFY(!mw.manage_pulses_window());
        mw.request_manage_pulses_window();
        QTRY_VERIFY(mw.manage_pulses_window() &&
                    mw.manage_pulses_window()->library()->order() == QStringList{"pulse 2"});
        shim->stop();
    }
};

QTEST_MAIN(TestPulseLibraryShim)
#include "test_pulse_library_shim.moc"
