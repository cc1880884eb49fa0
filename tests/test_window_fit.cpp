// The main window on the two screens a workshop meets: a 1366 x 768 laptop and a 1920 x 1200
// desktop. The offscreen platform is given both screens side by side before the application
// starts, so each case places the window on the screen it is about.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "core/pulse_status_model.h"
#include "link/instrument_session.h"
#include "main_window_fixture.h"
#include "measurement/measurement_panel.h"
#include "pulses/pulse_status_controller.h"
#include "report/report_window.h"
#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"
#include "widgets/window_placement.h"
#include "session_play.h"

namespace {
// Room for a taskbar on a 768-pixel screen.
constexpr int kLaptopHeightLimit = 700;

QScreen *screen_of_size(QSize size)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().size() == size)
            return screen;
    return nullptr;
}

// Every fault the instrument can report, each counted.
DeviceMessage all_faults_status()
{
    DeviceMessage errors = DeviceMessage::object();
    int count = 1;
    for (const QString &key : pulse_error_keys())
        errors[key.toStdString()] = count++;
    return {{"pulse", {{"status", {{"state", "failed"}, {"success", 2}, {"failed", 3}, {"error", errors}}}}}};
}

// Whether `widget` lies wholly inside the window's client area, as laid out now.
bool inside_window(const QWidget *widget, const QWidget *window)
{
    const QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return widget->isVisible() && window->rect().contains(rect);
}
} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screens_are_there()
    {
        QVERIFY(screen_of_size({1366, 768}));
        QVERIFY(screen_of_size({1920, 1200}));
    }

    // Where a window opens near its host: host at (300, 100) 600 x 400 with its controls in its
    // right-hand 150 pixels, a 200 x 150 window, in the area given.
    void placement_rule_data()
    {
        QTest::addColumn<QPoint>("preferred");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        const QRect wide(0, 0, 1920, 1200);
        QTest::newRow("preferred spot off the host") << QPoint(50, 100) << wide << QPoint(50, 100);
        QTest::newRow("over the controls: right of the host") << QPoint(690, 300) << wide << QPoint(910, 100);
        QTest::newRow("no room on the right: left of it")
            << QPoint(690, 300) << QRect(0, 0, 1000, 800) << QPoint(90, 100);
        QTest::newRow("no room beside: below") << QPoint(690, 300) << QRect(300, 0, 600, 800) << QPoint(300, 510);
        QTest::newRow("host fills the area: over the graph, not the controls")
            << QPoint(690, 300) << QRect(300, 100, 600, 400) << QPoint(300, 350);
    }
    void placement_rule()
    {
        QFETCH(QPoint, preferred);
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        const QRect host(300, 100, 600, 400);
        const QRect column(750, 120, 150, 380);
        const QRect menus(300, 100, 600, 20);
        const QList<QRect> controls{column, menus};
        QCOMPARE(place_clear_of(QSize(200, 150), preferred, host, controls, area), expected);
        // A second window avoids the first where it can.
        const QRect first(place_clear_of(QSize(200, 150), preferred, host, controls, area), QSize(200, 150));
        const QRect second(place_clear_of(QSize(200, 150), preferred, host, controls, area, {first}), QSize(200, 150));
        QVERIFY(!second.intersects(first));
        QVERIFY(!second.intersects(column) && !second.intersects(menus));
    }

    void fits_the_screen_with_every_fault_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("service");
        QTest::newRow("laptop, normal mode") << QSize(1366, 768) << false;
        QTest::newRow("laptop, service mode") << QSize(1366, 768) << true;
        QTest::newRow("desktop, normal mode") << QSize(1920, 1200) << false;
        QTest::newRow("desktop, service mode") << QSize(1920, 1200) << true;
    }
    void fits_the_screen_with_every_fault()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, service);
        QScreen *target = screen_of_size(screen);
        QVERIFY(target);

        MainWindowFixture fixture;
        MainWindow &window = *fixture.window;
        window.set_modes(service, service);
        window.session()->deliver(all_faults_status());
        for (QLabel *badge : window.ui().pulse_error_labels)
            QVERIFY(!badge->isHidden());

        qInfo("smallest size %d x %d", window.minimumSizeHint().width(), window.minimumSizeHint().height());
        QVERIFY2(window.minimumSizeHint().height() <= kLaptopHeightLimit,
                 qPrintable(QStringLiteral("smallest height %1").arg(window.minimumSizeHint().height())));
        QVERIFY(window.minimumSizeHint().width() <= 1366);

        // The window as a user would have it: filling the screen's free area, less a taskbar.
        const QRect area = target->geometry().adjusted(0, 0, 0, -48);
        window.setGeometry(area);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(20); // the window may first grow for the badges, within the screen
        window.setGeometry(area);
        QApplication::processEvents();
        QCOMPARE(window.height(), area.height());

        QVERIFY(inside_window(window.ui().lbl_pulse_status, &window));
        QVERIFY(inside_window(window.statusBar(), &window));
        QVERIFY(inside_window(window.ui().lbl_com, &window));
        for (QWidget *button : {window.ui().btn_ahe, window.ui().btn_cycle_test})
            QVERIFY(inside_window(button, &window));
        if (service)
            QVERIFY(inside_window(window.ui().btn_manage_pulses, &window));

        QScrollArea *faults = window.ui().pulse_status->fault_area();
        QVERIFY(inside_window(faults, &window));
        if (screen.height() >= 1200) {
            // A tall screen shows every badge whole, unscrolled, as before.
            QVERIFY(!faults->verticalScrollBar()->isVisible());
            for (QLabel *badge : window.ui().pulse_error_labels)
                QVERIFY(faults->viewport()->rect().contains(
                    QRect(badge->mapTo(faults->viewport(), QPoint(0, 0)), badge->size())));
            QCOMPARE(window.ui().lbl_pulse_status->width(), 300);
        } else {
            // A low one scrolls them, and at least one badge is read whole.
            QVERIFY(faults->viewport()->height() >= window.ui().pulse_error_labels.first()->height());
        }
        // The fault badges stand above the status badge.
        QVERIFY(faults->mapTo(&window, QPoint(0, faults->height())).y() <=
                window.ui().lbl_pulse_status->mapTo(&window, QPoint(0, 0)).y());
    }

    // The report opens beside the screen, keypad and result column and below the menu bar: the
    // next injector is tested and added with the report open.
    void report_opens_beside_the_controls()
    {
        QScreen *target = screen_of_size({1366, 768});
        QVERIFY(target);
        MainWindowFixture fixture;
        MainWindow &window = *fixture.window;
        window.set_test_set_path(fixture.dir.filePath(QStringLiteral("set.json")));
        const QRect area = target->geometry().adjusted(0, 0, 0, -48);
        window.setGeometry(area);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(area);
        QApplication::processEvents();

        window.show_report_window();
        QWidget *report = window.report_window();
        QVERIFY(report);
        QVERIFY(QTest::qWaitForWindowExposed(report));
        const QRect shown = report->frameGeometry();
        QVERIFY2(
            target->availableGeometry().contains(shown),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        const auto global = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        const QWidget *column = window.ui().screen_layout->parentWidget();
        QVERIFY(!shown.intersects(global(column)));
        QVERIFY(!shown.intersects(global(window.menuBar())));
        for (const QWidget *control :
             {static_cast<QWidget *>(window.ui().btn_start), static_cast<QWidget *>(window.ui().lbl_pulse_status),
              static_cast<QWidget *>(window.ui().measurement_panel)})
            QVERIFY(!shown.intersects(global(control)));
        report->close();
    }

    // Opened at its usual size, the window grows when the faults arrive, as far as the screen
    // lets it: on a tall screen every badge shows whole, as before; on a laptop the window stays
    // on the screen and the badges scroll.
    void grows_for_the_faults_within_the_screen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("laptop") << QSize(1366, 768);
        QTest::newRow("desktop") << QSize(1920, 1200);
    }
    void grows_for_the_faults_within_the_screen()
    {
        QFETCH(QSize, screen);
        QScreen *target = screen_of_size(screen);
        QVERIFY(target);
        MainWindowFixture fixture;
        MainWindow &window = *fixture.window;
        window.move(target->availableGeometry().topLeft());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(target->availableGeometry().contains(window.frameGeometry()));
        window.set_modes(true, true);
        window.session()->deliver(all_faults_status());
        QTest::qWait(50);
        QVERIFY(target->availableGeometry().contains(window.frameGeometry()));
        QVERIFY(inside_window(window.statusBar(), &window));
        QVERIFY(inside_window(window.ui().lbl_pulse_status, &window));
        QScrollArea *faults = window.ui().pulse_status->fault_area();
        if (screen.height() >= 1200) {
            QVERIFY(!faults->verticalScrollBar()->isVisible());
            for (QLabel *badge : window.ui().pulse_error_labels)
                QVERIFY(faults->viewport()->rect().contains(
                    QRect(badge->mapTo(faults->viewport(), QPoint(0, 0)), badge->size())));
        }
    }

    // Opened with no size of its own on a laptop screen, the window fits it whole.
    void opens_within_a_laptop_screen()
    {
        QScreen *laptop = screen_of_size({1366, 768});
        QVERIFY(laptop);
        MainWindowFixture fixture;
        MainWindow &window = *fixture.window;
        window.set_modes(true, true);
        window.session()->deliver(all_faults_status());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(laptop->availableGeometry().contains(window.frameGeometry()));
        QVERIFY(inside_window(window.statusBar(), &window));
        QVERIFY(inside_window(window.ui().lbl_pulse_status, &window));
    }

    // The test windows never open over the main window's buttons and badges: beside it where the
    // screen has room, else over the graph.
    void tool_windows_leave_the_controls_free_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("filled"); // the main window fills the screen
        QTest::newRow("laptop, window filling it") << QSize(1366, 768) << true;
        QTest::newRow("desktop, room beside the window") << QSize(1920, 1200) << false;
    }
    void tool_windows_leave_the_controls_free()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, filled);
        QScreen *target = screen_of_size(screen);
        QVERIFY(target);
        MainWindowFixture fixture;
        MainWindow &window = *fixture.window;
        const QRect area = target->availableGeometry();
        if (filled)
            window.setGeometry(area);
        else
            window.setGeometry(QRect(area.topLeft() + QPoint(40, 40), window.minimumSizeHint()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        session_play::connect_link(window.session());
        session_play::report_screen(window.session(), QStringLiteral("main"));
        session_play::report_safe_to_switch(window.session(), true);
        window.update_tool_button_states();
        window.request_cycle_test_window();
        window.request_ahe_window();
        QWidget *cycle = window.cycle_test_window();
        QWidget *ahe = window.ahe_window();
        QVERIFY(cycle && cycle->isVisible());
        QVERIFY(ahe && ahe->isVisible());

        const QWidget *column = window.ui().btn_ahe->parentWidget();
        const QRect controls(column->mapToGlobal(QPoint(0, 0)), column->size());
        const QRect menus(window.menuBar()->mapToGlobal(QPoint(0, 0)), window.menuBar()->size());
        for (const QWidget *tool : {cycle, ahe}) {
            QVERIFY2(!tool->frameGeometry().intersects(controls), tool->metaObject()->className());
            QVERIFY(!tool->frameGeometry().intersects(menus));
            QVERIFY(area.contains(tool->frameGeometry()));
            if (!filled)
                QVERIFY(!tool->frameGeometry().intersects(window.frameGeometry()));
        }
        QVERIFY(!cycle->frameGeometry().intersects(ahe->frameGeometry()));

        // They follow the window, still clear of its controls.
        window.move(window.pos() + QPoint(filled ? 0 : 30, 20));
        QApplication::processEvents();
        const QRect moved(column->mapToGlobal(QPoint(0, 0)), column->size());
        for (const QWidget *tool : {cycle, ahe})
            QVERIFY(!tool->frameGeometry().intersects(moved));
    }
};

int main(int argc, char **argv)
{
#ifdef Q_OS_WIN
    // The platform's options are split at colons, so the path cannot start with a drive letter:
    // a folder under the current one, named relative to it.
    QTemporaryDir dir(QStringLiteral("window_fit-XXXXXX"));
    const QString config = QDir::current().relativeFilePath(dir.filePath(QStringLiteral("screens.json")));
#else
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
#endif
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "desktop", "x": 1366, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_fit.moc"
