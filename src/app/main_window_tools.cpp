#include "app/main_window.h"

#include <QPushButton>

#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"
#include "widgets/window_placement.h"

namespace {

const QString CYCLE_TEST_SCREEN = QStringLiteral("Cycle Test");
const QString AHE_SCREEN = QStringLiteral("AHE");

bool can_request_screen(const MainWindow &window, const QString &screen)
{
    return window.is_connected() && (window.SafeToSwitchScreen || window.ActiveScreen == screen);
}

// The test windows read the screen and the pulse status as this window keeps them.
InstrumentScreenState screen_state_of(const MainWindow *window)
{
    return {[window] { return window->ActiveScreen; }, [window] { return window->SafeToSwitchScreen; },
            [window] { return window->last_pulse_status; }};
}

void raise_and_activate(QWidget *widget)
{
    widget->raise();
    widget->activateWindow();
}

} // namespace

bool MainWindow::_can_request_cycle_test_screen() const
{
    return can_request_screen(*this, CYCLE_TEST_SCREEN);
}

bool MainWindow::_can_request_ahe_screen() const
{
    return can_request_screen(*this, AHE_SCREEN);
}

void MainWindow::update_cycle_test_button_state()
{
    if (btn_cycle_test)
        btn_cycle_test->setEnabled(_can_request_cycle_test_screen());
}

void MainWindow::update_ahe_button_state()
{
    if (btn_ahe)
        btn_ahe->setEnabled(_can_request_ahe_screen());
}

void MainWindow::request_cycle_test_window()
{
    if (!_can_request_cycle_test_screen())
        return;
    if (cycle_test_window) {
        if (cycle_test_window->isVisible()) {
            raise_and_activate(cycle_test_window);
            return;
        }
        // Hidden without having finished: of no further use.
        cycle_test_window->deleteLater();
        cycle_test_window = nullptr;
    }
    _open_cycle_test_window();
}

void MainWindow::request_ahe_window()
{
    if (!_can_request_ahe_screen())
        return;
    if (ahe_window) {
        if (ahe_window->isVisible()) {
            raise_and_activate(ahe_window);
            return;
        }
        ahe_window->deleteLater();
        ahe_window = nullptr;
    }
    _open_ahe_window();
}

void MainWindow::_open_cycle_test_window()
{
    if (cycle_test_window) {
        raise_and_activate(cycle_test_window);
        return;
    }
    auto *window = new CycleTestWindow(session_, screen_state_of(this), this);
    cycle_test_window = window;
    connect(window, &QDialog::finished, this, &MainWindow::_on_cycle_test_closed);

    const QPoint origin = pos();
    const int main_width = width();
    const int main_height = height();
    QScreen *screen = screen_for_widget(this);

    window->show();
    // Showing may already have closed it (a screen report naming another screen).
    if (!cycle_test_window || !cycle_test_window->isVisible())
        return;
    raise_and_activate(window);
    move_widget_within_screen(
        window, QPoint(origin.x() + main_width - window->width() - 10, origin.y() + main_height / 2), screen);
}

void MainWindow::_open_ahe_window()
{
    if (ahe_window) {
        raise_and_activate(ahe_window);
        return;
    }
    auto *window = new AheWindow(session_, screen_state_of(this), this);
    ahe_window = window;
    connect(window, &QDialog::finished, this, &MainWindow::_on_ahe_closed);

    const QPoint origin = pos();
    const int main_width = width();
    const int main_height = height();
    QScreen *screen = screen_for_widget(this);

    window->show();
    if (!ahe_window || !ahe_window->isVisible())
        return;
    raise_and_activate(window);
    int y = origin.y() + main_height / 2;
    if (cycle_test_window && cycle_test_window->isVisible())
        y += cycle_test_window->height() + 10;
    move_widget_within_screen(window, QPoint(origin.x() + main_width - window->width() - 10, y), screen);
}

// A window that finishes only forgets itself: a late notification from an earlier window must
// not make the main window lose the one opened since.
void MainWindow::_on_cycle_test_closed(int)
{
    const QObject *from = sender();
    if (!from || from == cycle_test_window)
        cycle_test_window = nullptr;
}

void MainWindow::_on_ahe_closed(int)
{
    const QObject *from = sender();
    if (!from || from == ahe_window)
        ahe_window = nullptr;
}
