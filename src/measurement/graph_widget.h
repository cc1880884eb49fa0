#pragma once

#include "measurement/qcustomplot_include.h"
#include <QColor>
#include <QMap>
#include <QPointF>
#include <QSharedPointer>
#include <optional>
#include <vector>

#include "core/capture_decoder.h"
#include "core/device_message.h"

class QTimer;

// Tick labels written in the axis' chosen SI prefix (0.002 s on a "Time (ms)" axis reads 2), with
// "." as decimal separator in every language.
class ScaledAxisTicker : public QCPAxisTicker
{
public:
    double scale = 1.0;

protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar format_char, int precision) override;
};

// The title of one axis: "Current (mA)" with the prefix chosen from the visible range, and the
// Cyrillic unit when `russian_units` is set. It keeps the axis' label and tick scale in step with
// its range.
class _LocalizedAxisItem : public QObject
{
    Q_OBJECT
public:
    _LocalizedAxisItem(QCPAxis *axis, QObject *parent);

    // `text` as shown (already translated); `units` the SI unit symbol, may be empty.
    void setLabel(const QString &text, const QString &units);
    QString labelString() const;
    void refresh();

    QCPAxis *axis;
    QString title;
    QString unit;
    bool russian_units = false;
    // Set for the titles the graph gives itself, so they follow a language change.
    const char *title_source = nullptr;

private:
    QSharedPointer<ScaledAxisTicker> _ticker;
};

// The capture graph: current on the left axis, voltages on the right axis ax2, resistance on a
// second right axis ax3, all over one time axis. Each series keeps all its samples for the cursor
// readout, but is drawn reduced to the minimum and maximum per pixel column of the visible range.
class GraphWidget : public QCustomPlot
{
    Q_OBJECT
public:
    explicit GraphWidget(QWidget *parent = nullptr);

    void update_graph(const DeviceMessage &capture);
    // Traces reduced to the extremes of each pixel column are filled as boxes (fast on noise);
    // off, they are stroked like any line. Tests compare the two.
    void set_fill_dense_traces(bool fill);
    void reset_graph();
    void set_language(const QString &language);
    // Axis title through the graph's ordinary axis-label operation: axis is "left", "bottom",
    // "right" (ax2) or "resistance" (ax3); `text` is already translated.
    void setLabel(const QString &axis, const QString &text, const QString &units);

    void remove_series(const QString &key);
    void remove_all_series();

    // The cursor readout for a mouse position in widget pixels (the rate-limited mouse handler
    // delivers here).
    void _on_mouse_moved(const QPointF &pos);
    void _hide_cursor();

    _LocalizedAxisItem *axis_item(QCPAxis *axis) const { return _axis_items.value(axis); }
    AxisLimits view_limits(QCPAxis *value_axis) const { return _y_limits.value(value_axis); }
    AxisLimits x_limits() const { return _x_limits; }
    const std::vector<double> &series_x(const QString &key) const;
    const std::vector<double> &series_y(const QString &key) const;

    static constexpr double RECENT_UPDATE_WINDOW_S = 2.0;
    static constexpr int MOUSE_RATE_PER_S = 60;

    QCPAxis *ax2 = nullptr;
    QCPAxis *ax3 = nullptr;
    QMap<QString, QCPGraph *> _series_curves;
    QMap<QString, QCPAxis *> _series_views;
    QMap<QString, QString> _series_names;
    QCPItemText *_status_text_item = nullptr;
    std::optional<double> _last_update_time; // monotonic seconds; empty at start and after a reset
    QColor _foreground_color;
    QCPItemStraightLine *_cursor_vline = nullptr;
    QCPItemText *_cursor_text = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Samples
    {
        std::vector<double> xs;
        std::vector<double> ys;
        const char *legend_source = "Unknown";
    };

    QCPAxis *_axis_of(CaptureView view) const;
    void _apply_theme();
    void _apply_default_view_limits();
    void _set_x_window(const AxisLimits &limits);
    void _set_y_limits(QCPAxis *axis, const AxisLimits &limits);
    void _clamp_to_limits(QCPAxis *axis);
    void _update_axis_visibility();
    void _show_status_text();
    void _refresh_drawn_series();
    void _refresh_drawn_series(const QString &key);
    void _deliver_mouse_position();

    QMap<QCPAxis *, _LocalizedAxisItem *> _axis_items;
    QMap<QCPAxis *, AxisLimits> _y_limits;
    AxisLimits _x_limits;
    QMap<QString, Samples> _series_samples;
    bool _russian_units = false;
    bool _clamping = false;
    QTimer *_mouse_timer = nullptr;
    QPointF _pending_mouse_pos;
    double _last_mouse_delivery = -1.0;
    int _drawn_columns = 0;
    std::vector<double> _scratch_x, _scratch_y;
    bool _fill_dense_traces = true;
    // Sample vectors of removed series, lent to the next decode so that a new trace reuses
    // memory that is already mapped; at most MAX_SPARE_BUFFERS are kept.
    static constexpr std::size_t MAX_SPARE_BUFFERS = 8;
    std::vector<std::vector<double>> _spare_buffers;
    void _keep_spare(std::vector<double> &&buffer);
    std::vector<double> _take_spare();
};
