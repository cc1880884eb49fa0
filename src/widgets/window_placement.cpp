#include "widgets/window_placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

QScreen *screen_for_widget(QWidget *widget)
{
    // A widget whose native window is gone reports no screen of its own.
    if (widget && widget->windowHandle())
        if (QScreen *own = widget->screen())
            return own;
    if (QScreen *under_cursor = QGuiApplication::screenAt(QCursor::pos()))
        return under_cursor;
    return QGuiApplication::primaryScreen();
}

QPoint clamp_top_left(QPoint top_left, QSize window_size, QRect available_geometry)
{
    const int max_x = available_geometry.left() + std::max(0, available_geometry.width() - window_size.width());
    const int max_y = available_geometry.top() + std::max(0, available_geometry.height() - window_size.height());
    const int x = std::min(std::max(top_left.x(), available_geometry.left()), max_x);
    const int y = std::min(std::max(top_left.y(), available_geometry.top()), max_y);
    return {x, y};
}

void move_widget_within_screen(QWidget *widget, std::optional<QPoint> preferred_top_left, QScreen *screen, bool center)
{
    if (!widget)
        return;
    if (!screen)
        screen = screen_for_widget(widget);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QSize size = widget->frameGeometry().size();
    if (size.width() <= 0 || size.height() <= 0)
        size = widget->size();
    if (center || !preferred_top_left) {
        // Integer halves of a non-negative surplus, so the division rounds down.
        preferred_top_left = QPoint(area.left() + std::max(0, area.width() - size.width()) / 2,
                                    area.top() + std::max(0, area.height() - size.height()) / 2);
    }
    widget->move(clamp_top_left(*preferred_top_left, size, area));
}

namespace {
qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}
} // namespace

QPoint place_clear_of(QSize size, QPoint preferred, QRect host, const QList<QRect> &controls, QRect area,
                      const QList<QRect> &avoid)
{
    constexpr int kGap = 10;
    QList<QPoint> wanted = {
        preferred,
        {host.right() + 1 + kGap, host.top()},            // right of the host
        {host.left() - kGap - size.width(), host.top()},  // left of it
        {host.left(), host.bottom() + 1 + kGap},          // below
        {host.left(), host.top() - kGap - size.height()}, // above
        // Over the host, as far from its controls as the area lets it be.
        {host.left(), host.top()},
        {host.left(), host.bottom() + 1 - size.height()},
        {host.right() + 1 - size.width(), host.top()},
        {host.right() + 1 - size.width(), host.bottom() + 1 - size.height()},
    };
    // The corners of the area (a host larger than the screen leaves room only there).
    wanted << area.topLeft() << QPoint(area.left(), area.bottom() + 1 - size.height())
           << QPoint(area.right() + 1 - size.width(), area.top())
           << QPoint(area.right() + 1 - size.width(), area.bottom() + 1 - size.height());
    // Just below or above one of the things to keep free, at the host's and at the area's left.
    for (const QList<QRect> *rects : {&controls, &avoid})
        for (const QRect &rect : *rects)
            for (const int x : {host.left(), area.left()})
                wanted << QPoint(x, rect.bottom() + 1 + kGap) << QPoint(x, rect.top() - kGap - size.height());
    struct Cost
    {
        qint64 controls = 0;
        qint64 others = 0;
        qint64 host = 0;
        auto operator<=>(const Cost &) const = default;
    };
    QPoint best;
    std::optional<Cost> best_cost;
    for (int i = 0; i < wanted.size(); ++i) {
        const QPoint top_left = clamp_top_left(wanted[i], size, area);
        const QRect rect(top_left, size);
        Cost cost{0, 0, overlap(rect, host)};
        for (const QRect &control : controls)
            cost.controls += overlap(rect, control);
        for (const QRect &other : avoid)
            cost.others += overlap(rect, other);
        if (cost == Cost{})
            return top_left; // the first spot that hides nothing, in the order above
        if (!best_cost || cost < *best_cost) {
            best_cost = cost;
            best = top_left;
        }
    }
    return best;
}
