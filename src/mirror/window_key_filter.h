#pragma once

#include <QObject>

class Keypad;
class QKeyEvent;
class QWidget;

// Brings the keypad keys to the keypad of a window whichever of its widgets has the keyboard focus.
// Qt hands a key to the focused widget first, and a focused push button or the graph takes the
// arrows for its own focus moves, so the window itself never saw them. Watching the application's
// events lets the window take its keys first, also from widgets made after it was built.
//
// Only events of the window's own widgets are looked at: keys in the other windows (dialogs,
// tool windows, message boxes, menus) are left alone, except that a release anywhere ends a held
// arrow, as the key may be let go over another window. The filter also ends a held arrow when
// the window is deactivated, hidden, minimised or blocked by a modal window: its release would
// never reach the window then.
//
// Return and Enter are the keypad's START only while no push button, field or list has the focus:
// a focused button is pressed by them, a field or list keeps them.
class WindowKeyFilter : public QObject
{
    Q_OBJECT
public:
    // Installs itself on the application; removed again when destroyed.
    WindowKeyFilter(QWidget *window, Keypad *keypad);
    ~WindowKeyFilter() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Who a Return or Enter press belongs to; every other key belongs to the keypad.
    enum class ReturnOwner
    {
        Keypad,
        FocusedButton,
        FocusedField
    };
    static ReturnOwner return_owner(const QKeyEvent *event);
    bool belongs_to_window(QObject *watched) const;

    QWidget *window_;
    Keypad *keypad_;
};
