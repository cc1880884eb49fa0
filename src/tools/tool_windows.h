#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include "core/device_message.h"
#include "tools/screen_test_window.h"

class AheWindow;
class CycleTestWindow;
class InstrumentSession;
class QRect;
class QWidget;

// The cycle-test and AHE windows of a host window: at most one of each, opened beside the host
// when the instrument may show their screen, kept beside it when it moves, told what the
// instrument reports, and forgotten when they finish. Neither is placed over the host's controls
// where the screen leaves any other room.
class ToolWindows : public QObject
{
    Q_OBJECT
public:
    static inline const QString kCycleTestScreen = QStringLiteral("Cycle Test");
    static inline const QString kAheScreen = QStringLiteral("AHE");

    // The windows are the host's children; `session` and `host` must outlive this object.
    ToolWindows(InstrumentSession *session, QWidget *host);

    // True when the instrument is connected and on `screen` or free to switch to it.
    bool can_request(const QString &screen) const;
    // Raises an open window, or opens one when its screen may be asked for.
    void request_cycle_test();
    void request_ahe();
    CycleTestWindow *cycle_test_window() const;
    AheWindow *ahe_window() const;


    // The parts of the host that a tool window must not hide (its buttons, badges and menus).
    void keep_clear(const QList<QWidget *> &controls);
    // Moves another window of the host (the log) where it hides none of those parts.
    void place_clear_of_controls(QWidget *window);

    void retranslate();
    // Keeps the open windows to the left of the host after it moved (where that hides nothing).
    void follow_host();
    void close_all();

private:
    void open_cycle_test();
    void open_ahe();
    void on_cycle_test_finished();
    void on_ahe_finished();
    void place(QWidget *window, QPoint preferred, const QList<QRect> &avoid);
    // What the instrument reports, passed on to the open windows (their parameters they take
    // from the session themselves).
    void on_screen_changed(const QString &screen);
    void on_pulse_status(bool running);

    InstrumentSession *session_;
    QWidget *host_;
    QList<QPointer<QWidget>> controls_;
    QPointer<CycleTestWindow> cycle_test_window_;
    QPointer<AheWindow> ahe_window_;
};
