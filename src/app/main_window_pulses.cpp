/*
 * Keeps at most one pulse library window. request_manage_pulses_window raises a visible window,
 * and schedules a hidden one for deletion before opening a new one. open_manage_pulses_window
 * gives the window a host that reads service_mode_ at call time and can reset the graph, and it
 * records each program the window reports as run in last_pulse_program_.
 */
#include <QPushButton>

#include "app/main_window.h"
#include "pulses/manage_pulses_window.h"

// The main window holds at most one pulse library window: it raises an open one, creates one on
// demand and forgets it when it finishes.

void MainWindow::request_manage_pulses_window()
{
    if (manage_pulses_window_) {
        if (manage_pulses_window_->isVisible()) {
            manage_pulses_window_->raise();
            manage_pulses_window_->activateWindow();
            return;
        }
        // deleteLater defers the deletion until control returns to the event loop, so the old
        // window is not destroyed while its events may still be pending.
        manage_pulses_window_->deleteLater();
    }
    manage_pulses_window_ = nullptr;
    open_manage_pulses_window({});
}

void MainWindow::open_manage_pulses_window(const QStringList &names)
{
    if (manage_pulses_window_) {
        manage_pulses_window_->raise();
        manage_pulses_window_->activateWindow();
        return;
    }
    const PulseWindowHost host{[this] { return service_mode_; }, [this] { reset_graph(); }};
    auto *window = new ManagePulsesWindow(session_, host, names, this);
    manage_pulses_window_ = window;
    // On finishing, the window is scheduled for deletion and the pointer is cleared, so the next
    // request builds a new window.
    connect(window, &QDialog::finished, this, &MainWindow::on_manage_pulses_closed);
    connect(window, &ManagePulsesWindow::pulse_program_ran, this,
            [this](const QString &name, const QList<EditorStep> &steps) { last_pulse_program_ = PulseProgram{name, steps}; });
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::on_manage_pulses_closed(int)
{
    if (manage_pulses_window_)
        manage_pulses_window_->deleteLater();
    manage_pulses_window_ = nullptr;
}
