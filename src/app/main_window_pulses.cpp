#include <QPushButton>

#include "app/main_window.h"
#include "pulses/manage_pulses_window.h"

// The main window holds at most one pulse library window: it raises an open one, creates one on
// demand and forgets it when it finishes.

void MainWindow::request_manage_pulses_window()
{
    if (manage_pulses_window) {
        if (manage_pulses_window->isVisible()) {
            manage_pulses_window->raise();
            manage_pulses_window->activateWindow();
            return;
        }
        manage_pulses_window->deleteLater();
    }
    manage_pulses_window = nullptr;
    _open_manage_pulses_window({});
}

void MainWindow::_open_manage_pulses_window(const QStringList &names)
{
    if (manage_pulses_window) {
        manage_pulses_window->raise();
        manage_pulses_window->activateWindow();
        return;
    }
    auto *window = new ManagePulsesWindow(this, usb_worker, names);
    manage_pulses_window = window;
    connect(window, &QDialog::finished, this, &MainWindow::_on_manage_pulses_closed);
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::_on_manage_pulses_closed(int)
{
    if (manage_pulses_window)
        manage_pulses_window->deleteLater();
    manage_pulses_window = nullptr;
}

void MainWindow::update_manage_pulses_button_state()
{
    if (btn_manage_pulses)
        btn_manage_pulses->setEnabled(true);
}
