#include "mirror/window_key_filter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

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

WindowKeyFilter::ReturnOwner WindowKeyFilter::return_owner(const QKeyEvent *event)
{
    const int key = event->key();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || (event->modifiers() & ~Qt::KeypadModifier))
        return ReturnOwner::Keypad;
    // START runs a pulse test on whatever is connected, so a Return meant for a focused control
    // must never send it: the button is pressed, the field or list keeps its own meaning.
    const QWidget *focus = QApplication::focusWidget();
    if (qobject_cast<const QAbstractButton *>(focus))
        return ReturnOwner::FocusedButton;
    if (qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus) ||
        qobject_cast<const QComboBox *>(focus) || qobject_cast<const QAbstractItemView *>(focus) ||
        qobject_cast<const QTextEdit *>(focus) || qobject_cast<const QPlainTextEdit *>(focus))
        return ReturnOwner::FocusedField;
    return ReturnOwner::Keypad;
}

bool WindowKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Asked before the key press: a shortcut never takes a keypad key from the window.
        const auto *key_event = static_cast<QKeyEvent *>(event);
        if (belongs_to_window(watched) && Keypad::is_keypad_key(key_event) &&
            return_owner(key_event) == ReturnOwner::Keypad) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        // A key the window takes is kept from the focused widget; any other key goes on as usual
        // (Tab moves the focus, Space presses the focused button) and reaches the window's
        // handling again on its way up the parents, which only notes the time of the press.
        auto *key_event = static_cast<QKeyEvent *>(event);
        if (!belongs_to_window(watched))
            return false;
        switch (return_owner(key_event)) {
        case ReturnOwner::FocusedButton:
            // A push button outside a dialog ignores Return; here it presses the button as Space does.
            if (!key_event->isAutoRepeat())
                static_cast<QAbstractButton *>(QApplication::focusWidget())->animateClick();
            return true;
        case ReturnOwner::FocusedField:
            return false;
        case ReturnOwner::Keypad:
            break;
        }
        return keypad_->handle_key_press(key_event);
    }
    case QEvent::KeyRelease: {
        auto *key_event = static_cast<QKeyEvent *>(event);
        if (return_owner(key_event) == ReturnOwner::FocusedField)
            return false;
        const bool taken = keypad_->handle_key_release(key_event);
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
