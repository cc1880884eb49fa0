#include "measurement/graph_widget.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>

#include "core/clock.h"
#include "core/graph_support.h"

namespace {
// A trace reduced to the extremes of each pixel column is a chain of segments at most about a
// pixel wide. Filled as boxes of the pen's width, such a segment looks the same as the stroked
// line and costs a fraction of stroking it. On noise every column's box spans nearly the whole
// height, and filling runs row by row; so neighbouring boxes are filled together where they all
// reach (one wide box), and each one alone only above and below that.
class CaptureCurve : public QCPGraph
{
public:
    using QCPGraph::QCPGraph;
    void set_dense(bool dense) { dense_ = dense; }

protected:
    void drawLinePlot(QCPPainter *painter, const QVector<QPointF> &lines) const override
    {
        if (!dense_ || lines.size() < 2 || painter->pen().style() == Qt::NoPen) {
            QCPGraph::drawLinePlot(painter, lines);
            return;
        }
        const QColor colour = painter->pen().color();
        const double half = painter->pen().widthF() / 2.0;
        QVector<QRect> run;
        int common_top = 0;
        int common_bottom = 0;
        auto flush = [&] {
            if (run.size() == 1) {
                painter->fillRect(run.front(), colour);
            } else if (!run.isEmpty()) {
                int left = run.front().left();
                int right = run.front().right();
                for (const QRect &box : run) {
                    left = std::min(left, box.left());
                    right = std::max(right, box.right());
                    if (box.top() < common_top)
                        painter->fillRect(QRect(QPoint(box.left(), box.top()), QPoint(box.right(), common_top - 1)),
                                          colour);
                    if (box.bottom() > common_bottom)
                        painter->fillRect(
                            QRect(QPoint(box.left(), common_bottom + 1), QPoint(box.right(), box.bottom())), colour);
                }
                painter->fillRect(QRect(QPoint(left, common_top), QPoint(right, common_bottom)), colour);
            }
            run.clear();
        };
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QPointF &a = lines[i - 1];
            const QPointF &b = lines[i];
            if (std::abs(b.x() - a.x()) > 1.5) { // a longer step, where the trace is not dense
                flush();
                painter->drawLine(a, b);
                continue;
            }
            // Edges rounded as the raster engine places a stroked line's: a vertical segment
            // comes out exactly the pen's width wide.
            const int left = qRound(std::min(a.x(), b.x()) - half);
            const int right = std::max(left, qRound(std::max(a.x(), b.x()) + half) - 1);
            const int top_edge = qRound(std::min(a.y(), b.y()) - half);
            const int bottom_edge = std::max(top_edge, qRound(std::max(a.y(), b.y()) + half) - 1);
            const QRect box(QPoint(left, top_edge), QPoint(right, bottom_edge));
            const int top = std::max(common_top, box.top());
            const int bottom = std::min(common_bottom, box.bottom());
            // Only a box that touches the run's last one may join: the shared fill must not
            // bridge columns that the run does not cover.
            const bool touches = !run.isEmpty() && box.left() <= run.back().right() + 1;
            if (touches && bottom - top >= MIN_SHARED_ROWS && run.size() < MAX_RUN) {
                run.append(box);
                common_top = top;
                common_bottom = bottom;
                continue;
            }
            // One colour, opaque: the order of the fills does not matter, so a short box (the step
            // between two columns) is filled at once and leaves the run going.
            if (!run.isEmpty() && box.height() < 2 * MIN_SHARED_ROWS) {
                painter->fillRect(box, colour);
                continue;
            }
            flush();
            run.append(box);
            common_top = box.top();
            common_bottom = box.bottom();
        }
        flush();
    }

private:
    static constexpr int MIN_SHARED_ROWS = 8;
    static constexpr qsizetype MAX_RUN = 8;
    bool dense_ = false;
};
} // namespace

QString ScaledAxisTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return QString::number(tick * scale, 'g', 8);
}

_LocalizedAxisItem::_LocalizedAxisItem(QCPAxis *axis, QObject *parent)
    : QObject(parent), axis(axis), _ticker(new ScaledAxisTicker)
{
    axis->setTicker(_ticker);
    connect(axis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, &_LocalizedAxisItem::refresh);
}

void _LocalizedAxisItem::setLabel(const QString &text, const QString &units)
{
    title = text;
    unit = units;
    refresh();
}

QString _LocalizedAxisItem::labelString() const
{
    return axis_title(title, unit, axis->range().lower, axis->range().upper, russian_units).text;
}

void _LocalizedAxisItem::refresh()
{
    const AxisTitle t = axis_title(title, unit, axis->range().lower, axis->range().upper, russian_units);
    _ticker->scale = t.tick_scale;
    axis->setLabel(t.text);
}

namespace {
const QColor CURSOR_LINE_COLOUR(120, 120, 120);
const QColor STATUS_TEXT_COLOUR(200, 200, 200);
const std::vector<double> NO_SAMPLES;
} // namespace

GraphWidget::GraphWidget(QWidget *parent) : QCustomPlot(parent)
{
    // Three axes of our own kind: time, current (left) and voltage (right, ax2).
    ax2 = yAxis2;
    ax3 = axisRect()->addAxis(QCPAxis::atRight);
    for (QCPAxis *axis : {xAxis, yAxis, ax2, ax3})
        _axis_items.insert(axis, new _LocalizedAxisItem(axis, this));
    xAxis->grid()->setVisible(true);
    yAxis->grid()->setVisible(true);

    legend->setVisible(false); // shown once a series is plotted
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignRight);
    // The legend's corner sits 10 px left of and above the plot's bottom-right corner (the inset
    // layout aligns to the last pixel inside its rectangle, hence 11 on those sides).
    axisRect()->insetLayout()->setAutoMargins(QCP::msNone);
    axisRect()->insetLayout()->setMargins(QMargins(10, 10, 11, 11));
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Wide pens stroke a polyline as one path, which costs seconds on a jagged noisy trace;
    // segment by segment it stays linear in the (already reduced) number of points.
    setPlottingHint(QCP::phFastPolylines, true);

    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    axisRect()->setRangeDragAxes({xAxis}, {yAxis, ax2, ax3});
    axisRect()->setRangeZoomAxes({xAxis}, {yAxis, ax2, ax3});

    yAxis->setVisible(true);
    _axis_items[yAxis]->title_source = QT_TR_NOOP("Current");
    _axis_items[yAxis]->setLabel(tr("Current"), QStringLiteral("A"));
    _axis_items[ax2]->title_source = QT_TR_NOOP("Voltage");
    _axis_items[ax2]->setLabel(tr("Voltage"), QStringLiteral("V"));
    _axis_items[ax3]->title_source = QT_TR_NOOP("Resistance");
    _axis_items[ax3]->setLabel(tr("Resistance"), QStringLiteral("\u03A9"));
    _axis_items[xAxis]->setLabel(tr("Time"), QStringLiteral("s"));
    ax2->setVisible(false);
    ax3->setVisible(false);

    // Panning and zooming stay within each view's limits.
    for (QCPAxis *axis : {xAxis, yAxis, ax2, ax3})
        connect(axis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
                [this, axis](const QCPRange &) { _clamp_to_limits(axis); });
    connect(xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange &) { _refresh_drawn_series(); });

    _apply_theme();

    _cursor_vline = new QCPItemStraightLine(this);
    _cursor_vline->setPen(QPen(CURSOR_LINE_COLOUR, 1));
    _cursor_vline->setSelectable(false);
    for (QCPItemPosition *p : {_cursor_vline->point1, _cursor_vline->point2})
        p->setAxes(xAxis, yAxis);
    _cursor_text = new QCPItemText(this);
    _cursor_text->setColor(_foreground_color);
    _cursor_text->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    _cursor_text->setTextAlignment(Qt::AlignLeft);
    _cursor_text->setSelectable(false);
    _cursor_text->position->setAxes(xAxis, yAxis);
    _cursor_text->setClipToAxisRect(true);
    _hide_cursor();

    setMouseTracking(true);
    _mouse_timer = new QTimer(this);
    _mouse_timer->setSingleShot(true);
    connect(_mouse_timer, &QTimer::timeout, this, &GraphWidget::_deliver_mouse_position);

    _last_update_time.reset();
    _apply_default_view_limits();
}

QCPAxis *GraphWidget::_axis_of(CaptureView view) const
{
    switch (view) {
    case CaptureView::Current:
        return yAxis;
    case CaptureView::Resistance:
        return ax3;
    case CaptureView::Voltage:
        break;
    }
    return ax2;
}

void GraphWidget::_apply_theme()
{
    const QPalette pal =
        qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::palette() : palette();
    const bool dark = pal.color(QPalette::Window).lightness() < 128;
    const QColor background = dark ? QColor(0, 0, 0) : QColor(255, 255, 255);
    _foreground_color = dark ? QColor(220, 220, 220) : QColor(30, 30, 30);
    setBackground(background);
    for (QCPAxis *axis : {xAxis, yAxis, ax2, ax3}) {
        axis->setBasePen(QPen(_foreground_color));
        axis->setTickPen(QPen(_foreground_color));
        axis->setSubTickPen(QPen(_foreground_color));
        axis->setLabelColor(_foreground_color);
        axis->setTickLabelColor(_foreground_color);
    }
    const QColor grid = dark ? QColor(90, 90, 90) : QColor(200, 200, 200);
    for (QCPAxis *axis : {xAxis, yAxis})
        axis->grid()->setPen(QPen(grid, 0, Qt::DotLine));
    legend->setBrush(background);
    legend->setBorderPen(QPen(_foreground_color));
    legend->setTextColor(_foreground_color);
}

void GraphWidget::_clamp_to_limits(QCPAxis *axis)
{
    if (_clamping)
        return;
    const AxisLimits limits = axis == xAxis ? _x_limits : _y_limits.value(axis);
    if (limits.upper <= limits.lower)
        return;
    const Range wanted{axis->range().lower, axis->range().upper};
    const Range r = clamp_range(wanted, limits.lower, limits.upper, limits.min_span, limits.max_span);
    if (r.lower == wanted.lower && r.upper == wanted.upper)
        return;
    _clamping = true;
    axis->setRange(r.lower, r.upper);
    _clamping = false;
}

void GraphWidget::_set_x_window(const AxisLimits &limits)
{
    _x_limits = limits;
    xAxis->setRange(limits.lower, limits.upper);
}

void GraphWidget::_set_y_limits(QCPAxis *axis, const AxisLimits &limits)
{
    _y_limits.insert(axis, limits);
    axis->setRange(limits.lower, limits.upper);
}

void GraphWidget::_apply_default_view_limits()
{
    _set_x_window(default_x_limits());
    _set_y_limits(yAxis, default_y_limits(CaptureView::Current));
    _set_y_limits(ax2, default_y_limits(CaptureView::Voltage));
    _set_y_limits(ax3, default_y_limits(CaptureView::Resistance));
}

void GraphWidget::update_graph(const DeviceMessage &capture)
{
    if (_status_text_item) {
        removeItem(_status_text_item);
        _status_text_item = nullptr;
    }

    std::vector<double> xs_buffer = _take_spare();
    DecodedCapture decoded = decode_capture(capture, std::move(xs_buffer), _take_spare());
    if (decoded.no_data) {
        remove_all_series();
        _apply_default_view_limits();
        _show_status_text();
        replot(rpQueuedReplot);
        return;
    }
    if (!decoded.has_data) {
        replot(rpQueuedReplot);
        return;
    }

    const QString key = decoded.style.key;
    remove_series(key);
    QCPAxis *view = _axis_of(decoded.style.view);

    const double now = clock_source::monotonic_seconds();
    const bool recent = _last_update_time && now - *_last_update_time < RECENT_UPDATE_WINDOW_S;

    // Within the recent-update window only growth is applied, so the voltage trace that follows
    // a current trace of the same capture does not shrink the shared time axis.
    if (!recent || decoded.x.upper > xAxis->range().upper)
        _set_x_window(decoded.x);
    if (!recent || decoded.y.upper > view->range().upper || decoded.y.lower < view->range().lower)
        _set_y_limits(view, decoded.y);

    QCPGraph *curve = new CaptureCurve(xAxis, view); // registers itself with the plot
    curve->setPen(QPen(QColor(decoded.style.colour.red, decoded.style.colour.green, decoded.style.colour.blue), 2));
    curve->setLineStyle(QCPGraph::lsLine);
    const QString name = tr(decoded.style.legend_source);
    curve->setName(name);
    _series_curves.insert(key, curve);
    _series_views.insert(key, view);
    _series_names.insert(key, name);
    // Moved, not copied: a long trace is several megabytes.
    _series_samples[key] = Samples{std::move(decoded.xs), std::move(decoded.ys), decoded.style.legend_source};
    _refresh_drawn_series(key);
    _update_axis_visibility();
    _last_update_time = now;
    replot(rpQueuedReplot);
}

void GraphWidget::set_fill_dense_traces(bool fill)
{
    _fill_dense_traces = fill;
    _refresh_drawn_series();
    replot(rpQueuedReplot);
}

void GraphWidget::remove_series(const QString &key)
{
    QCPGraph *curve = _series_curves.take(key);
    _series_views.remove(key);
    _series_names.remove(key);
    if (const auto samples = _series_samples.find(key); samples != _series_samples.end()) {
        _keep_spare(std::move(samples->xs));
        _keep_spare(std::move(samples->ys));
        _series_samples.erase(samples);
    }
    if (curve)
        removeGraph(curve); // also takes its row out of the legend
    _update_axis_visibility();
    if (key == QLatin1String("current"))
        _hide_cursor();
}

void GraphWidget::_keep_spare(std::vector<double> &&buffer)
{
    if (buffer.capacity() == 0)
        return;
    buffer.clear();
    if (_spare_buffers.size() < MAX_SPARE_BUFFERS) {
        _spare_buffers.push_back(std::move(buffer));
        return;
    }
    // Full: the smallest one makes room for a larger one.
    auto smallest = std::min_element(_spare_buffers.begin(), _spare_buffers.end(),
                                     [](const auto &a, const auto &b) { return a.capacity() < b.capacity(); });
    if (smallest->capacity() < buffer.capacity())
        *smallest = std::move(buffer);
}

std::vector<double> GraphWidget::_take_spare()
{
    if (_spare_buffers.empty())
        return {};
    auto largest = std::max_element(_spare_buffers.begin(), _spare_buffers.end(),
                                    [](const auto &a, const auto &b) { return a.capacity() < b.capacity(); });
    std::vector<double> buffer = std::move(*largest);
    _spare_buffers.erase(largest);
    return buffer;
}

void GraphWidget::remove_all_series()
{
    const QStringList keys = _series_curves.keys();
    for (const QString &key : keys)
        remove_series(key);
    _update_axis_visibility();
    _hide_cursor();
}

void GraphWidget::reset_graph()
{
    if (_status_text_item) {
        removeItem(_status_text_item);
        _status_text_item = nullptr;
    }
    remove_all_series();
    _last_update_time.reset();
    replot(rpQueuedReplot);
}

void GraphWidget::_update_axis_visibility()
{
    bool voltage = false;
    bool resistance = false;
    for (QCPAxis *axis : std::as_const(_series_views)) {
        voltage = voltage || axis == ax2;
        resistance = resistance || axis == ax3;
    }
    ax2->setVisible(voltage);
    ax3->setVisible(resistance);
    // An empty legend would draw as a bare frame in the corner.
    legend->setVisible(!_series_curves.isEmpty());
}

void GraphWidget::_show_status_text()
{
    _status_text_item = new QCPItemText(this);
    _status_text_item->position->setAxes(xAxis, yAxis);
    _status_text_item->position->setCoords(0.5 * DEFAULT_X_MAX_S, 0.5 * DEFAULT_CURRENT_MAX_A);
    _status_text_item->setPositionAlignment(Qt::AlignCenter);
    _status_text_item->setColor(STATUS_TEXT_COLOUR);
    _status_text_item->setText(tr("Data not available"));
    _status_text_item->setSelectable(false);
}

void GraphWidget::set_language(const QString &language)
{
    _russian_units = language == QLatin1String("ru");
    for (_LocalizedAxisItem *item : std::as_const(_axis_items)) {
        item->russian_units = _russian_units;
        if (item->title_source)
            item->title = tr(item->title_source);
        item->refresh();
    }
    for (auto it = _series_samples.cbegin(); it != _series_samples.cend(); ++it) {
        const QString name = tr(it->legend_source);
        _series_names.insert(it.key(), name);
        if (QCPGraph *curve = _series_curves.value(it.key()))
            curve->setName(name);
    }
    if (_status_text_item)
        _status_text_item->setText(tr("Data not available"));
    replot(rpQueuedReplot);
}

void GraphWidget::setLabel(const QString &axis, const QString &text, const QString &units)
{
    QCPAxis *target = xAxis;
    if (axis == QLatin1String("left"))
        target = yAxis;
    else if (axis == QLatin1String("right"))
        target = ax2;
    else if (axis == QLatin1String("resistance"))
        target = ax3;
    _LocalizedAxisItem *item = _axis_items.value(target);
    item->title_source = nullptr;
    item->setLabel(text, units);
    replot(rpQueuedReplot);
}

const std::vector<double> &GraphWidget::series_x(const QString &key) const
{
    const auto it = _series_samples.constFind(key);
    return it == _series_samples.cend() ? NO_SAMPLES : it->xs;
}

const std::vector<double> &GraphWidget::series_y(const QString &key) const
{
    const auto it = _series_samples.constFind(key);
    return it == _series_samples.cend() ? NO_SAMPLES : it->ys;
}

void GraphWidget::_refresh_drawn_series()
{
    for (auto it = _series_curves.cbegin(); it != _series_curves.cend(); ++it)
        _refresh_drawn_series(it.key());
}

void GraphWidget::_refresh_drawn_series(const QString &key)
{
    QCPGraph *curve = _series_curves.value(key);
    const auto samples = _series_samples.constFind(key);
    if (!curve || samples == _series_samples.cend())
        return;
    // The widget's width bounds the plot area's, so no pixel column holds more than one pair.
    _drawn_columns = std::max(width(), 1);
    reduce_min_max(samples->xs, samples->ys, xAxis->range().lower, xAxis->range().upper, _drawn_columns, _scratch_x,
                   _scratch_y);
    // A reduced trace is a dense band of near-vertical strokes; antialiasing them costs more than
    // a frame and shows nothing more, so only traces drawn sample by sample are smoothed.
    const bool reduced =
        _scratch_x.size() < samples->xs.size() && _scratch_x.size() >= static_cast<std::size_t>(_drawn_columns);
    curve->setAntialiased(!reduced);
    if (auto *capture_curve = dynamic_cast<CaptureCurve *>(curve))
        capture_curve->set_dense(reduced && _fill_dense_traces);
    QSharedPointer<QCPGraphDataContainer> container = curve->data();
    QVector<QCPGraphData> points;
    points.reserve(static_cast<qsizetype>(_scratch_x.size()));
    for (std::size_t i = 0; i < _scratch_x.size(); ++i)
        points.append(QCPGraphData(_scratch_x[i], _scratch_y[i]));
    container->set(points, true);
}

void GraphWidget::resizeEvent(QResizeEvent *event)
{
    QCustomPlot::resizeEvent(event);
    if (width() != _drawn_columns)
        _refresh_drawn_series();
}

void GraphWidget::mouseMoveEvent(QMouseEvent *event)
{
    QCustomPlot::mouseMoveEvent(event);
    // At most 60 readouts a second, always for the latest position.
    _pending_mouse_pos = event->position();
    if (_mouse_timer->isActive())
        return;
    const double interval = 1.0 / MOUSE_RATE_PER_S;
    const double now = clock_source::monotonic_seconds();
    const double wait = _last_mouse_delivery < 0.0 ? 0.0 : interval - (now - _last_mouse_delivery);
    if (wait <= 0.0)
        _deliver_mouse_position();
    else
        _mouse_timer->start(static_cast<int>(std::ceil(wait * 1000.0)));
}

void GraphWidget::_deliver_mouse_position()
{
    _last_mouse_delivery = clock_source::monotonic_seconds();
    _on_mouse_moved(_pending_mouse_pos);
    replot(rpQueuedReplot);
}

void GraphWidget::_hide_cursor()
{
    _cursor_text->setText(QString());
    _cursor_text->setVisible(false);
    _cursor_vline->setVisible(false);
}

void GraphWidget::_on_mouse_moved(const QPointF &pos)
{
    const auto current = _series_samples.constFind(QStringLiteral("current"));
    if (current == _series_samples.cend() || current->xs.empty() || !axisRect()->rect().contains(pos.toPoint())) {
        _hide_cursor();
        return;
    }
    const double mx = xAxis->pixelToCoord(pos.x());
    const double my = yAxis->pixelToCoord(pos.y());

    const std::size_t i = nearest_sample_index(current->xs, mx);
    const double t = current->xs[i];
    _cursor_vline->point1->setCoords(t, 0.0);
    _cursor_vline->point2->setCoords(t, 1.0);

    QString text;
    const Samples *voltage = nullptr;
    for (const char *key : {"voltage", "battery"}) {
        const auto it = _series_samples.constFind(QString::fromLatin1(key));
        if (it != _series_samples.cend() && !it->xs.empty()) {
            voltage = &*it;
            break;
        }
    }
    const QString time_text = format_engineering(t, QStringLiteral("s"), _russian_units);
    const QString current_text = format_engineering(current->ys[i], QStringLiteral("A"), _russian_units);
    if (voltage) {
        const double v = voltage->ys[nearest_sample_index(voltage->xs, mx)];
        text = QStringLiteral("%1=%2\n%3=%4\n%5=%6")
                   .arg(tr("Time"), time_text, tr("Current"), current_text, tr("Voltage"),
                        format_engineering(v, QStringLiteral("V"), _russian_units));
    } else {
        text = QStringLiteral("%1=%2\n%3=%4").arg(tr("Time"), time_text, tr("Current"), current_text);
    }

    const QCPRange xr = xAxis->range();
    const QCPRange yr = yAxis->range();
    const CursorPlacement place = place_cursor_text(mx, my, xr.lower, xr.upper, yr.lower, yr.upper);
    const Qt::Alignment horizontal = place.anchor_x == 1 ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment vertical = place.anchor_y == 1 ? Qt::AlignBottom : Qt::AlignTop;
    _cursor_text->setPositionAlignment(horizontal | vertical);
    _cursor_text->position->setCoords(place.x, place.y);
    _cursor_text->setText(text);
    _cursor_text->setVisible(true);
    _cursor_vline->setVisible(true);
}
