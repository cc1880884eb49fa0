#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>

#include "app/main_window_ui.h"

class QMainWindow;

// Builds the main window's layout, menus, status bar and right-hand column, and renews their
// fixed texts on a language change. It only makes widgets; the window connects them.
class UiBuilder
{
    Q_DECLARE_TR_FUNCTIONS(UiBuilder)
public:
    // `language` gives the configured language code, read whenever values are shown.
    static MainWindowUi build(QMainWindow *window, const std::function<QString()> &language);
    static void retranslate(QMainWindow *window, const MainWindowUi &ui, const QString &language);
    // Shows the controls of the hidden modes that are on.
    static void show_modes(const MainWindowUi &ui, bool expert_mode, bool service_mode);
};
