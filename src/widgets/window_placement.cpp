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
