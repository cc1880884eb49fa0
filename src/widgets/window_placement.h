#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QScreen;
class QWidget;

// Keeps windows on a visible screen: the main window, the language dialog and the test windows.

// The widget's own screen, else the one under the mouse, else the primary; null without screens.
QScreen *screen_for_widget(QWidget *widget = nullptr);

// Moves the widget to the preferred point (centred when `center` or no point is given), clamped so
// that the whole window lies in the screen's available area where it fits.
void move_widget_within_screen(QWidget *widget, std::optional<QPoint> preferred_top_left = std::nullopt,
                               QScreen *screen = nullptr, bool center = false);

// The point nearest to `top_left` at which a window of `window_size` stays inside the area; a
// window larger than the area goes to the area's top-left corner.
QPoint clamp_top_left(QPoint top_left, QSize window_size, QRect available_geometry);

// Where a window of `size` opens near its host window (`host`: the host's frame, global
// coordinates), inside `area`: at `preferred` when it covers neither the host nor any of `avoid`
// there; else beside the host (right, left, below, above) where the area has room; else where it
// covers the least of `controls` (the host's buttons, badges and menus), then of `avoid`, then of
// the host. A window must never hide the buttons it belongs to.
QPoint place_clear_of(QSize size, QPoint preferred, QRect host, const QList<QRect> &controls, QRect area,
                      const QList<QRect> &avoid = {});
