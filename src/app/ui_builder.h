#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class MainWindow;
class QPushButton;

// Builds the menus, status bar and right-hand column of the main window, renews their texts on
// a language change and shows the controls of the hidden modes. Every widget it makes is a field
// of the main window, where the other areas reach it.
class UiBuilder : public QObject
{
    Q_OBJECT
public:
    explicit UiBuilder(MainWindow *main_window);
    void setup_ui();
    void retranslate_ui();
    void update_mode_ui();
    MainWindow *mw;

private:
    void _build_menus();
    void _build_status_bar();
    void _build_screen_area();
    void _build_controls();
    QPushButton *_keypad_button(const QString &text, const QString &command, QSize size);
};
