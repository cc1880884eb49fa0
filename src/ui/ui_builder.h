#pragma once

#include <QObject>

class MainWindow;

// Builds the menus, status bar and right-hand column of the main window and renews their texts.
class UiBuilder : public QObject
{
    Q_OBJECT
public:
    explicit UiBuilder(MainWindow *main_window);
    void setup_ui();
    void retranslate_ui();
    void update_mode_ui();
    MainWindow *mw;
};
