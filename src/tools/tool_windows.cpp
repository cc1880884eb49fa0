/*
 * Keeps at most one cycle-test window and one AHE window for a host widget. A window opens only
 * when the session reports the instrument connected and either on that window's screen or free to
 * switch to it; a request for a window that is already visible raises it instead. Session signals
 * for screen frames and pulse status go out to whichever windows exist. Each placement goes
 * through place(), which turns the visible registered controls into global rectangles and hands
 * them to place_clear_of together with the host frame, the screen's free area and any rectangles
 * to avoid. The window pointers are QPointer, so a deleted window reads as null.
 */
#include "tools/tool_windows.h"

#include <QScreen>
#include <QWidget>

#include "link/instrument_session.h"
#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"
#include "widgets/window_placement.h"

namespace {
// Pixels between a tool window and the host's edge, or between the two stacked tool windows.
constexpr int kGap = 10;

// Used both right after opening and when a request finds its window already visible.
void raise_and_activate(QWidget *widget)
{
    widget->raise();
    widget->activateWindow();
}
} // namespace

ToolWindows::ToolWindows(InstrumentSession *session, QWidget *host) : QObject(host), session_(session), host_(host)
{
    // Frames that name no screen leave the windows untouched.
    connect(session_, &InstrumentSession::screen_frame, this, [this](const protocol::ScreenUpdate &update) {
        if (update.screen)
            on_screen_changed(*update.screen);
    });
    // The record itself is dropped; the windows get only the running flag.
    connect(session_, &InstrumentSession::pulse_status_changed, this,
            [this](const PulseStatusRecord &, bool running) { on_pulse_status(running); });
}

CycleTestWindow *ToolWindows::cycle_test_window() const
{
    return cycle_test_window_;
}

AheWindow *ToolWindows::ahe_window() const
{
    return ahe_window_;
}

bool ToolWindows::can_request(const QString &screen) const
{
    const ScreenReport &report = session_->screen();
    // Example: connected, active screen "Main", safe_to_switch false gives false for "Cycle Test";
    // with active screen "Cycle Test" the result is true whatever safe_to_switch says.
    return session_->is_connected() && (report.safe_to_switch || report.active_screen == screen);
}

void ToolWindows::request_cycle_test()
{
    if (!can_request(kCycleTestScreen))
        return;
    if (cycle_test_window_) {
        if (cycle_test_window_->isVisible()) {
            raise_and_activate(cycle_test_window_);
            return;
        }
        // Hidden without having finished: of no further use.
        cycle_test_window_->deleteLater();
        // Cleared at once, so a late finished signal from the old window no longer matches the
        // pointer and leaves the new window alone.
        cycle_test_window_ = nullptr;
    }
    open_cycle_test();
}

void ToolWindows::request_ahe()
{
    if (!can_request(kAheScreen))
        return;
    if (ahe_window_) {
        if (ahe_window_->isVisible()) {
            raise_and_activate(ahe_window_);
            return;
        }
        ahe_window_->deleteLater();
        ahe_window_ = nullptr;
    }
    open_ahe();
}

void ToolWindows::open_cycle_test()
{
    auto *window = new CycleTestWindow(session_, host_);
    // Stored before show(), because showing may emit finished or a screen change that reads this
    // pointer.
    cycle_test_window_ = window;
    connect(window, &QDialog::finished, this, &ToolWindows::on_cycle_test_finished);

    const QRect host = host_->frameGeometry();

    window->show();
    // Showing may already have closed it (a screen report naming another screen).
    if (!cycle_test_window_ || !cycle_test_window_->isVisible())
        return;
    raise_and_activate(window);
    // Example: host frame left 100 and width 800 gives right 899; a window 300 wide gets x = 899 +
    // 1 - 300 - 10 = 590, and y is the host's vertical middle.
    place(window, QPoint(host.right() + 1 - window->width() - kGap, host.top() + host.height() / 2), {});
}

void ToolWindows::open_ahe()
{
    auto *window = new AheWindow(session_, host_);
    ahe_window_ = window;
    connect(window, &QDialog::finished, this, &ToolWindows::on_ahe_finished);

    const QRect host = host_->frameGeometry();

    window->show();
    if (!ahe_window_ || !ahe_window_->isVisible())
        return;
    raise_and_activate(window);
    // The AHE window starts at the host's middle, or below a visible cycle-test window with a gap,
    // and must keep off that window's frame.
    int y = host.top() + host.height() / 2;
    QList<QRect> avoid;
    if (cycle_test_window_ && cycle_test_window_->isVisible()) {
        y += cycle_test_window_->height() + kGap;
        avoid.append(cycle_test_window_->frameGeometry());
    }
    place(window, QPoint(host.right() + 1 - window->width() - kGap, y), avoid);
}

void ToolWindows::keep_clear(const QList<QWidget *> &controls)
{
    // The list is replaced, not extended; QPointer lets a control deleted later drop out when
    // place() reads the list.
    controls_.clear();
    for (QWidget *widget : controls)
        controls_.append(widget);
}

void ToolWindows::place_clear_of_controls(QWidget *window)
{
    const QRect host = host_->frameGeometry();
    // Example: host top 50 and height 700 gives bottom 749; a frame 200 high gets y = 749 + 1 -
    // 200 = 550, so its bottom lines up with the host's bottom on the left edge.
    place(window, QPoint(host.left(), host.bottom() + 1 - window->frameGeometry().height()), {});
}

// The prescribed spot when it hides nothing of the host; else beside the host, else where it
// hides the least of the host's controls (a small screen leaves no free spot).
void ToolWindows::place(QWidget *window, QPoint preferred, const QList<QRect> &avoid)
{
    QScreen *screen = screen_for_widget(host_);
    // Without a screen the window stays where it is.
    if (!screen)
        return;
    QList<QRect> controls;
    for (const QPointer<QWidget> &widget : controls_)
        if (widget && widget->isVisible())
            controls.append(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    QSize size = window->frameGeometry().size();
    // A window not yet shown can have an empty frame, so its widget size is used instead.
    if (size.isEmpty())
        size = window->size();
    window->move(place_clear_of(size, preferred, host_->frameGeometry(), controls, screen->availableGeometry(), avoid));
}

// A window that finishes only forgets itself: a late notification from an earlier window must
// not make the host lose the one opened since.
void ToolWindows::on_cycle_test_finished()
{
    const QObject *from = sender();
    // A direct call has no sender and always clears the pointer.
    if (!from || from == cycle_test_window_)
        cycle_test_window_ = nullptr;
}

void ToolWindows::on_ahe_finished()
{
    const QObject *from = sender();
    if (!from || from == ahe_window_)
        ahe_window_ = nullptr;
}

void ToolWindows::on_screen_changed(const QString &screen)
{
    // Each existing window decides for itself whether the new screen closes it.
    if (cycle_test_window_)
        cycle_test_window_->on_parent_screen_changed(screen);
    if (ahe_window_)
        ahe_window_->on_parent_screen_changed(screen);
}

void ToolWindows::on_pulse_status(bool running)
{
    if (cycle_test_window_)
        cycle_test_window_->refresh_ui(running);
    if (ahe_window_)
        ahe_window_->refresh_ui(running);
}

void ToolWindows::retranslate()
{
    if (cycle_test_window_)
        cycle_test_window_->retranslate_ui();
    if (ahe_window_)
        ahe_window_->retranslate_ui();
}

void ToolWindows::follow_host()
{
    const bool cycle_visible = cycle_test_window_ && cycle_test_window_->isVisible();
    if (cycle_visible)
        place(cycle_test_window_, QPoint(host_->x() - cycle_test_window_->width() - kGap, host_->y()), {});
    if (ahe_window_ && ahe_window_->isVisible()) {
        int top = host_->y();
        QList<QRect> avoid;
        if (cycle_visible) {
            // The AHE window goes below a visible cycle-test window and must keep off its frame.
            top += cycle_test_window_->height() + kGap;
            avoid.append(cycle_test_window_->frameGeometry());
        }
        place(ahe_window_, QPoint(host_->x() - ahe_window_->width() - kGap, top), avoid);
    }
}

void ToolWindows::close_all()
{
    // Each window runs its own close handling; its pointer here is cleared through the finished
    // handler when it finishes.
    if (cycle_test_window_)
        cycle_test_window_->close();
    if (ahe_window_)
        ahe_window_->close();
}
