#include "mirror/window_key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "mirror/keypad.h"

WindowKeyFilter::WindowKeyFilter(QWidget *window, Keypad *keypad) : window_(window), keypad_(keypad)
{
    QCoreApplication::instance()->installEventFilter(this);
}

WindowKeyFilter::~WindowKeyFilter()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool WindowKeyFilter::belongs_to_window(QObject *watched) const
{
    // Key events first reach the platform window object, then the focused widget and its
    // parents; only the widgets count, so each key is handled once. A menu bar that has the
    // keyboard (menus opened with the keyboard) keeps its arrows and Return: what it leaves
    // reaches the window on the way up, as before.
    const auto *widget = qobject_cast<const QWidget *>(watched);
    return widget && widget->window() == window_ && !qobject_cast<const QMenuBar *>(widget);
}

bool WindowKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Asked before the key press: a shortcut never takes a keypad key from the window.
        if (belongs_to_window(watched) && Keypad::is_keypad_key(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        // A key the window takes is kept from the focused widget; any other key goes on as usual
        // (Tab moves the focus, Space presses the focused button) and reaches the window's
        // handling again on its way up the parents, which only notes the time of the press.
        return belongs_to_window(watched) && keypad_->handle_key_press(static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease: {
        const bool taken = keypad_->handle_key_release(static_cast<QKeyEvent *>(event));
        return taken && belongs_to_window(watched);
    }
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked:
    case QEvent::Hide:
        if (watched == window_)
            keypad_->stop_key_repeat();
        return false;
    case QEvent::WindowStateChange:
        if (watched == window_ && window_->isMinimized())
            keypad_->stop_key_repeat();
        return false;
    default:
        return false;
    }
}
