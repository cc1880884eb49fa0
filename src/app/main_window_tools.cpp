#include "app/main_window.h"

#include <QPushButton>

#include "link/instrument_session.h"
#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"
#include "widgets/window_placement.h"

namespace {

const QString kCycleTestScreen = QStringLiteral("Cycle Test");
const QString kAheScreen = QStringLiteral("AHE");

// The test windows read the screen as the session keeps it and the pulse status as this window
// keeps it.
InstrumentScreenState screen_state_of(const MainWindow *window)
{
    const InstrumentSession *session = window->session();
    return {[session] { return session->screen().active_screen; },
            [session] { return session->screen().safe_to_switch; }, [window] { return window->pulse_status(); }};
}

void raise_and_activate(QWidget *widget)
{
    widget->raise();
    widget->activateWindow();
}

} // namespace

bool MainWindow::can_request_screen(const QString &screen) const
{
    const ScreenReport &report = session_->screen();
    return is_connected() && (report.safe_to_switch || report.active_screen == screen);
}

void MainWindow::update_cycle_test_button_state()
{
    ui_.btn_cycle_test->setEnabled(can_request_screen(kCycleTestScreen));
}

void MainWindow::update_ahe_button_state()
{
    ui_.btn_ahe->setEnabled(can_request_screen(kAheScreen));
}

void MainWindow::update_tool_button_states()
{
    update_cycle_test_button_state();
    update_ahe_button_state();
}

void MainWindow::request_cycle_test_window()
{
    if (!can_request_screen(kCycleTestScreen))
        return;
    if (cycle_test_window_) {
        if (cycle_test_window_->isVisible()) {
            raise_and_activate(cycle_test_window_);
            return;
        }
        // Hidden without having finished: of no further use.
        cycle_test_window_->deleteLater();
        cycle_test_window_ = nullptr;
    }
    open_cycle_test_window();
}

void MainWindow::request_ahe_window()
{
    if (!can_request_screen(kAheScreen))
        return;
    if (ahe_window_) {
        if (ahe_window_->isVisible()) {
            raise_and_activate(ahe_window_);
            return;
        }
        ahe_window_->deleteLater();
        ahe_window_ = nullptr;
    }
    open_ahe_window();
}

void MainWindow::open_cycle_test_window()
{
    if (cycle_test_window_) {
        raise_and_activate(cycle_test_window_);
        return;
    }
    auto *window = new CycleTestWindow(session_, screen_state_of(this), this);
    cycle_test_window_ = window;
    connect(window, &QDialog::finished, this, &MainWindow::on_cycle_test_closed);

    const QPoint origin = pos();
    const int main_width = width();
    const int main_height = height();
    QScreen *screen = screen_for_widget(this);

    window->show();
    // Showing may already have closed it (a screen report naming another screen).
    if (!cycle_test_window_ || !cycle_test_window_->isVisible())
        return;
    raise_and_activate(window);
    move_widget_within_screen(
        window, QPoint(origin.x() + main_width - window->width() - 10, origin.y() + main_height / 2), screen);
}

void MainWindow::open_ahe_window()
{
    if (ahe_window_) {
        raise_and_activate(ahe_window_);
        return;
    }
    auto *window = new AheWindow(session_, screen_state_of(this), this);
    ahe_window_ = window;
    connect(window, &QDialog::finished, this, &MainWindow::on_ahe_closed);

    const QPoint origin = pos();
    const int main_width = width();
    const int main_height = height();
    QScreen *screen = screen_for_widget(this);

    window->show();
    if (!ahe_window_ || !ahe_window_->isVisible())
        return;
    raise_and_activate(window);
    int y = origin.y() + main_height / 2;
    if (cycle_test_window_ && cycle_test_window_->isVisible())
        y += cycle_test_window_->height() + 10;
    move_widget_within_screen(window, QPoint(origin.x() + main_width - window->width() - 10, y), screen);
}

// A window that finishes only forgets itself: a late notification from an earlier window must
// not make the main window lose the one opened since.
void MainWindow::on_cycle_test_closed(int)
{
    const QObject *from = sender();
    if (!from || from == cycle_test_window_)
        cycle_test_window_ = nullptr;
}

void MainWindow::on_ahe_closed(int)
{
    const QObject *from = sender();
    if (!from || from == ahe_window_)
        ahe_window_ = nullptr;
}
