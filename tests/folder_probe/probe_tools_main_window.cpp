// Must not compile: a tool window reaches the instrument through the session, never through the
// main window, so the tools library cannot see the main window's header.
#include "app/main_window.h"

int folder_probe_tools_main_window()
{
    return sizeof(MainWindow);
}
