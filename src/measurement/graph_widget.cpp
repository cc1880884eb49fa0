#include "measurement/graph_widget.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "core/clock.h"
#include "core/graph_support.h"
#include "measurement/measurement_log.h"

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
            if (touches && bottom - top >= kMinSharedRows && run.size() < kMaxRun) {
                run.append(box);
                common_top = top;
                common_bottom = bottom;
                continue;
            }
            // One colour, opaque: the order of the fills does not matter, so a short box (the step
            // between two columns) is filled at once and leaves the run going.
            if (!run.isEmpty() && box.height() < 2 * kMinSharedRows) {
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
    static constexpr int kMinSharedRows = 8;
    static constexpr qsizetype kMaxRun = 8;
    bool dense_ = false;
};
} // namespace

QString ScaledAxisTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return QString::number(tick * scale_, 'g', 8);
}

LocalizedAxisItem::LocalizedAxisItem(QCPAxis *axis, QObject *parent)
    : QObject(parent), axis_(axis), ticker_(new ScaledAxisTicker)
{
    axis_->setTicker(ticker_);
    connect(axis_, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, &LocalizedAxisItem::refresh);
}

void LocalizedAxisItem::set_label(const QString &text, const QString &units)
{
    title_ = text;
    unit_ = units;
    refresh();
}

QString LocalizedAxisItem::label_string() const
{
    return axis_title(title_, unit_, axis_->range().lower, axis_->range().upper, russian_units_).text;
}

void LocalizedAxisItem::refresh()
{
    const AxisTitle t = axis_title(title_, unit_, axis_->range().lower, axis_->range().upper, russian_units_);
    ticker_->set_scale(t.tick_scale);
    axis_->setLabel(t.text);
}

namespace {
const QColor kCursorLineColour(120, 120, 120);
const QColor kStatusTextColour(200, 200, 200);
const std::vector<double> kNoSamples;
} // namespace

GraphWidget::GraphWidget(QWidget *parent) : QCustomPlot(parent)
{
    // Three axes of our own kind: time, current (left) and voltage (right, ax2_).
    ax2_ = yAxis2;
    ax3_ = axisRect()->addAxis(QCPAxis::atRight);
    for (QCPAxis *axis : {xAxis, yAxis, ax2_, ax3_})
        axis_items_.insert(axis, new LocalizedAxisItem(axis, this));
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
    axisRect()->setRangeDragAxes({xAxis}, {yAxis, ax2_, ax3_});
    axisRect()->setRangeZoomAxes({xAxis}, {yAxis, ax2_, ax3_});

    yAxis->setVisible(true);
    axis_items_[yAxis]->set_title_source(QT_TR_NOOP("Current"));
    axis_items_[yAxis]->set_label(tr("Current"), QStringLiteral("A"));
    axis_items_[ax2_]->set_title_source(QT_TR_NOOP("Voltage"));
    axis_items_[ax2_]->set_label(tr("Voltage"), QStringLiteral("V"));
    axis_items_[ax3_]->set_title_source(QT_TR_NOOP("Resistance"));
    axis_items_[ax3_]->set_label(tr("Resistance"), QStringLiteral("\u03A9"));
    axis_items_[xAxis]->set_label(tr("Time"), QStringLiteral("s"));
    ax2_->setVisible(false);
    ax3_->setVisible(false);

    // Panning and zooming stay within each view's limits.
    for (QCPAxis *axis : {xAxis, yAxis, ax2_, ax3_})
        connect(axis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
                [this, axis](const QCPRange &) { clamp_to_limits(axis); });
    connect(xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange &) { refresh_drawn_series(); });

    apply_theme();

    cursor_vline_ = new QCPItemStraightLine(this);
    cursor_vline_->setPen(QPen(kCursorLineColour, 1));
    cursor_vline_->setSelectable(false);
    for (QCPItemPosition *p : {cursor_vline_->point1, cursor_vline_->point2})
        p->setAxes(xAxis, yAxis);
    cursor_text_ = new QCPItemText(this);
    cursor_text_->setColor(foreground_color_);
    cursor_text_->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    cursor_text_->setTextAlignment(Qt::AlignLeft);
    cursor_text_->setSelectable(false);
    cursor_text_->position->setAxes(xAxis, yAxis);
    cursor_text_->setClipToAxisRect(true);
    hide_cursor();

    setMouseTracking(true);
    mouse_timer_ = new QTimer(this);
    mouse_timer_->setSingleShot(true);
    connect(mouse_timer_, &QTimer::timeout, this, &GraphWidget::deliver_mouse_position);

    last_update_time_.reset();
    apply_default_view_limits();

    own_store_ = new CaptureStore(this);
    set_store(own_store_);
}

QCPAxis *GraphWidget::axis_of(CaptureView view) const
{
    switch (view) {
    case CaptureView::Current:
        return yAxis;
    case CaptureView::Resistance:
        return ax3_;
    case CaptureView::Voltage:
        break;
    }
    return ax2_;
}

void GraphWidget::apply_theme()
{
    const QPalette pal =
        qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::palette() : palette();
    const bool dark = pal.color(QPalette::Window).lightness() < 128;
    const QColor background = dark ? QColor(0, 0, 0) : QColor(255, 255, 255);
    foreground_color_ = dark ? QColor(220, 220, 220) : QColor(30, 30, 30);
    setBackground(background);
    for (QCPAxis *axis : {xAxis, yAxis, ax2_, ax3_}) {
        axis->setBasePen(QPen(foreground_color_));
        axis->setTickPen(QPen(foreground_color_));
        axis->setSubTickPen(QPen(foreground_color_));
        axis->setLabelColor(foreground_color_);
        axis->setTickLabelColor(foreground_color_);
    }
    const QColor grid = dark ? QColor(90, 90, 90) : QColor(200, 200, 200);
    for (QCPAxis *axis : {xAxis, yAxis})
        axis->grid()->setPen(QPen(grid, 0, Qt::DotLine));
    legend->setBrush(background);
    legend->setBorderPen(QPen(foreground_color_));
    legend->setTextColor(foreground_color_);
}

void GraphWidget::clamp_to_limits(QCPAxis *axis)
{
    if (clamping_)
        return;
    const AxisLimits limits = axis == xAxis ? x_limits_ : y_limits_.value(axis);
    if (limits.upper <= limits.lower)
        return;
    const Range wanted{axis->range().lower, axis->range().upper};
    const Range r = clamp_range(wanted, limits.lower, limits.upper, limits.min_span, limits.max_span);
    if (r.lower == wanted.lower && r.upper == wanted.upper)
        return;
    clamping_ = true;
    axis->setRange(r.lower, r.upper);
    clamping_ = false;
}

void GraphWidget::set_x_window(const AxisLimits &limits)
{
    x_limits_ = limits;
    xAxis->setRange(limits.lower, limits.upper);
}

void GraphWidget::set_y_limits(QCPAxis *axis, const AxisLimits &limits)
{
    y_limits_.insert(axis, limits);
    axis->setRange(limits.lower, limits.upper);
}

void GraphWidget::apply_default_view_limits()
{
    set_x_window(default_x_limits());
    set_y_limits(yAxis, default_y_limits(CaptureView::Current));
    set_y_limits(ax2_, default_y_limits(CaptureView::Voltage));
    set_y_limits(ax3_, default_y_limits(CaptureView::Resistance));
}

void GraphWidget::set_store(CaptureStore *store)
{
    if (store == store_)
        return;
    if (store_)
        disconnect(store_, nullptr, this, nullptr);
    store_ = store ? store : own_store_;
    connect(store_, &CaptureStore::series_changed, this, &GraphWidget::show_series);
    connect(store_, &CaptureStore::cleared, this, &GraphWidget::show_cleared);
    // Any capture takes a "Data not available" away, even one without data.
    connect(store_, &CaptureStore::capture_taken, this, [this] {
        remove_status_text();
        replot(rpQueuedReplot);
    });
    if (store_ != own_store_)
        // A store that goes first (the session's, while the windows close) leaves the graph on its own.
        connect(store_, &QObject::destroyed, this, [this] {
            store_ = nullptr;
            set_store(own_store_);
        });
    // Whatever the store holds now is what the graph shows.
    remove_all_series();
    last_update_time_.reset();
    for (const QString &key : store_->keys())
        show_series(key);
    replot(rpQueuedReplot);
}

void GraphWidget::update_graph(const DeviceMessage &capture)
{
    store_->take(capture);
    replot(rpQueuedReplot);
}

void GraphWidget::show_cleared(bool no_data)
{
    remove_status_text();
    remove_all_series();
    if (no_data) {
        apply_default_view_limits();
        show_status_text();
    } else {
        last_update_time_.reset();
    }
    replot(rpQueuedReplot);
}

void GraphWidget::show_series(const QString &key)
{
    const CaptureStore::Series *series = store_->series(key);
    if (!series)
        return;
    remove_status_text();
    remove_series(key);
    QCPAxis *view = axis_of(series->style.view);

    const double now = clock_source::monotonic_seconds();
    const bool recent = last_update_time_ && now - *last_update_time_ < kRecentUpdateWindowS;

    // Within the recent-update window only growth is applied, so the voltage trace that follows
    // a current trace of the same capture does not shrink the shared time axis.
    if (!recent || series->x.upper > xAxis->range().upper)
        set_x_window(series->x);
    if (!recent || series->y.upper > view->range().upper || series->y.lower < view->range().lower)
        set_y_limits(view, series->y);

    QCPGraph *curve = new CaptureCurve(xAxis, view); // registers itself with the plot
    QColor colour(series->style.colour.red, series->style.colour.green, series->style.colour.blue);
    // White on the light theme's white would hide the trace and its legend swatch.
    if (colour == QColor(Qt::white) && foreground_color_.lightness() < 128)
        colour = foreground_color_;
    curve->setPen(QPen(colour, 2));
    curve->setLineStyle(QCPGraph::lsLine);
    const QString name = tr(series->style.legend_source);
    curve->setName(name);
    series_curves_.insert(key, curve);
    series_views_.insert(key, view);
    series_names_.insert(key, name);
    refresh_drawn_series(key);
    update_axis_visibility();
    last_update_time_ = now;
    replot(rpQueuedReplot);
}

void GraphWidget::remove_status_text()
{
    if (status_text_item_) {
        removeItem(status_text_item_);
        status_text_item_ = nullptr;
    }
}

void GraphWidget::set_fill_dense_traces(bool fill)
{
    fill_dense_traces_ = fill;
    refresh_drawn_series();
    replot(rpQueuedReplot);
}

void GraphWidget::remove_series(const QString &key)
{
    QCPGraph *curve = series_curves_.take(key);
    series_views_.remove(key);
    series_names_.remove(key);
    if (curve)
        removeGraph(curve); // also takes its row out of the legend
    update_axis_visibility();
    if (key == QLatin1String("current"))
        hide_cursor();
}

void GraphWidget::remove_all_series()
{
    const QStringList keys = series_curves_.keys();
    for (const QString &key : keys)
        remove_series(key);
    update_axis_visibility();
    hide_cursor();
}

void GraphWidget::reset_graph()
{
    store_->clear();
}

void GraphWidget::update_axis_visibility()
{
    bool voltage = false;
    bool resistance = false;
    for (QCPAxis *axis : std::as_const(series_views_)) {
        voltage = voltage || axis == ax2_;
        resistance = resistance || axis == ax3_;
    }
    ax2_->setVisible(voltage);
    ax3_->setVisible(resistance);
    // An empty legend would draw as a bare frame in the corner.
    legend->setVisible(!series_curves_.isEmpty());
}

void GraphWidget::show_status_text()
{
    status_text_item_ = new QCPItemText(this);
    status_text_item_->position->setAxes(xAxis, yAxis);
    status_text_item_->position->setCoords(0.5 * kDefaultXMaxS, 0.5 * kDefaultCurrentMaxA);
    status_text_item_->setPositionAlignment(Qt::AlignCenter);
    status_text_item_->setColor(kStatusTextColour);
    status_text_item_->setText(tr("Data not available"));
    status_text_item_->setSelectable(false);
}

void GraphWidget::set_language(const QString &language)
{
    russian_units_ = language == QLatin1String("ru");
    for (LocalizedAxisItem *item : std::as_const(axis_items_)) {
        item->set_russian_units(russian_units_);
        if (item->title_source())
            item->set_title(tr(item->title_source()));
        item->refresh();
    }
    for (auto it = series_curves_.cbegin(); it != series_curves_.cend(); ++it) {
        const CaptureStore::Series *series = store_->series(it.key());
        if (!series)
            continue;
        const QString name = tr(series->style.legend_source);
        series_names_.insert(it.key(), name);
        it.value()->setName(name);
    }
    if (status_text_item_)
        status_text_item_->setText(tr("Data not available"));
    replot(rpQueuedReplot);
}

void GraphWidget::setLabel(const QString &axis, const QString &text, const QString &units)
{
    QCPAxis *target = xAxis;
    if (axis == QLatin1String("left"))
        target = yAxis;
    else if (axis == QLatin1String("right"))
        target = ax2_;
    else if (axis == QLatin1String("resistance"))
        target = ax3_;
    LocalizedAxisItem *item = axis_items_.value(target);
    item->set_title_source(nullptr);
    item->set_label(text, units);
    replot(rpQueuedReplot);
}

std::vector<TraceSeries> GraphWidget::shown_traces() const
{
    return store_->traces();
}

const std::vector<double> &GraphWidget::series_x(const QString &key) const
{
    const CaptureStore::Series *series = store_->series(key);
    return series ? series->xs : kNoSamples;
}

const std::vector<double> &GraphWidget::series_y(const QString &key) const
{
    const CaptureStore::Series *series = store_->series(key);
    return series ? series->ys : kNoSamples;
}

void GraphWidget::refresh_drawn_series()
{
    for (auto it = series_curves_.cbegin(); it != series_curves_.cend(); ++it)
        refresh_drawn_series(it.key());
}

void GraphWidget::refresh_drawn_series(const QString &key)
{
    QCPGraph *curve = series_curves_.value(key);
    const CaptureStore::Series *samples = store_->series(key);
    if (!curve || !samples)
        return;
    // The widget's width bounds the plot area's, so no pixel column holds more than one pair.
    drawn_columns_ = std::max(width(), 1);
    reduce_min_max(samples->xs, samples->ys, xAxis->range().lower, xAxis->range().upper, drawn_columns_, scratch_x_,
                   scratch_y_);
    // A reduced trace is a dense band of near-vertical strokes; antialiasing them costs more than
    // a frame and shows nothing more, so only traces drawn sample by sample are smoothed.
    const bool reduced =
        scratch_x_.size() < samples->xs.size() && scratch_x_.size() >= static_cast<std::size_t>(drawn_columns_);
    curve->setAntialiased(!reduced);
    if (auto *capture_curve = dynamic_cast<CaptureCurve *>(curve))
        capture_curve->set_dense(reduced && fill_dense_traces_);
    QSharedPointer<QCPGraphDataContainer> container = curve->data();
    QVector<QCPGraphData> points;
    points.reserve(static_cast<qsizetype>(scratch_x_.size()));
    for (std::size_t i = 0; i < scratch_x_.size(); ++i)
        points.append(QCPGraphData(scratch_x_[i], scratch_y_[i]));
    container->set(points, true);
}

void GraphWidget::resizeEvent(QResizeEvent *event)
{
    QCustomPlot::resizeEvent(event);
    if (width() != drawn_columns_)
        refresh_drawn_series();
}

void GraphWidget::mouseMoveEvent(QMouseEvent *event)
{
    QCustomPlot::mouseMoveEvent(event);
    // At most 60 readouts a second, always for the latest position.
    pending_mouse_pos_ = event->position();
    if (mouse_timer_->isActive())
        return;
    const double interval = 1.0 / kMouseRatePerS;
    const double now = clock_source::monotonic_seconds();
    const double wait = last_mouse_delivery_ < 0.0 ? 0.0 : interval - (now - last_mouse_delivery_);
    if (wait <= 0.0)
        deliver_mouse_position();
    else
        mouse_timer_->start(static_cast<int>(std::ceil(wait * 1000.0)));
}

void GraphWidget::deliver_mouse_position()
{
    last_mouse_delivery_ = clock_source::monotonic_seconds();
    on_mouse_moved(pending_mouse_pos_);
    replot(rpQueuedReplot);
}

void GraphWidget::hide_cursor()
{
    cursor_text_->setText(QString());
    cursor_text_->setVisible(false);
    cursor_vline_->setVisible(false);
}

void GraphWidget::on_mouse_moved(const QPointF &pos)
{
    const CaptureStore::Series *current = store_->series(QStringLiteral("current"));
    if (!current || current->xs.empty() || !axisRect()->rect().contains(pos.toPoint())) {
        hide_cursor();
        return;
    }
    const double mx = xAxis->pixelToCoord(pos.x());
    const double my = yAxis->pixelToCoord(pos.y());

    const std::size_t i = nearest_sample_index(current->xs, mx);
    const double t = current->xs[i];
    cursor_vline_->point1->setCoords(t, 0.0);
    cursor_vline_->point2->setCoords(t, 1.0);

    QString text;
    const CaptureStore::Series *voltage = nullptr;
    for (const char *key : {"voltage", "battery"}) {
        const CaptureStore::Series *series = store_->series(QString::fromLatin1(key));
        if (series && !series->xs.empty()) {
            voltage = series;
            break;
        }
    }
    const QString time_text = format_engineering(t, QStringLiteral("s"), russian_units_);
    const QString current_text = format_engineering(current->ys[i], QStringLiteral("A"), russian_units_);
    if (voltage) {
        const double v = voltage->ys[nearest_sample_index(voltage->xs, mx)];
        text = QStringLiteral("%1=%2\n%3=%4\n%5=%6")
                   .arg(tr("Time"), time_text, tr("Current"), current_text, tr("Voltage"),
                        format_engineering(v, QStringLiteral("V"), russian_units_));
    } else {
        text = QStringLiteral("%1=%2\n%3=%4").arg(tr("Time"), time_text, tr("Current"), current_text);
    }

    const QCPRange xr = xAxis->range();
    const QCPRange yr = yAxis->range();
    const CursorPlacement place = place_cursor_text(mx, my, xr.lower, xr.upper, yr.lower, yr.upper);
    const Qt::Alignment horizontal = place.anchor_x == 1 ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment vertical = place.anchor_y == 1 ? Qt::AlignBottom : Qt::AlignTop;
    cursor_text_->setPositionAlignment(horizontal | vertical);
    cursor_text_->position->setCoords(place.x, place.y);
    cursor_text_->setText(text);
    cursor_text_->setVisible(true);
    cursor_vline_->setVisible(true);
}
