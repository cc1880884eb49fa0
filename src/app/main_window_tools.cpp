#include <QPushButton>

#include "app/main_window.h"
#include "tools/tool_windows.h"

// The cycle-test and AHE windows belong to ToolWindows; the main window offers their buttons.

void MainWindow::update_tool_button_states()
{
    ui_.btn_cycle_test->setEnabled(tool_windows_->can_request(ToolWindows::kCycleTestScreen));
    ui_.btn_ahe->setEnabled(tool_windows_->can_request(ToolWindows::kAheScreen));
}

void MainWindow::request_cycle_test_window()
{
    tool_windows_->request_cycle_test();
}

void MainWindow::request_ahe_window()
{
    tool_windows_->request_ahe();
}
