#pragma once

#include "measurement/qcustomplot_include.h"
#include <QColor>
#include <QMap>
#include <QPointF>
#include <QSharedPointer>
#include <optional>
#include <vector>

#include "core/capture_decoder.h"
#include "core/capture_store.h"
#include "core/device_message.h"
#include "core/test_set.h"

class QTimer;

// Tick labels written in the axis' chosen SI prefix (0.002 s on a "Time (ms)" axis reads 2), with
// "." as decimal separator in every language.
class ScaledAxisTicker : public QCPAxisTicker
{
public:
    void set_scale(double scale) { scale_ = scale; }

protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar format_char, int precision) override;

private:
    double scale_ = 1.0;
};

// The title of one axis: "Current (mA)" with the prefix chosen from the visible range, and the
// Cyrillic unit when `russian_units` is set. It keeps the axis' label and tick scale in step with
// its range.
class LocalizedAxisItem : public QObject
{
    Q_OBJECT
public:
    LocalizedAxisItem(QCPAxis *axis, QObject *parent);

    // `text` as shown (already translated); `units` the SI unit symbol, may be empty.
    void set_label(const QString &text, const QString &units);
    QString label_string() const;
    void refresh();

    // The next refresh writes the title with this text, keeping the unit.
    void set_title(const QString &text) { title_ = text; }
    void set_russian_units(bool russian) { russian_units_ = russian; }
    // Set for the titles the graph gives itself, so they follow a language change.
    const char *title_source() const { return title_source_; }
    void set_title_source(const char *source) { title_source_ = source; }

private:
    QCPAxis *axis_;
    QString title_;
    QString unit_;
    bool russian_units_ = false;
    const char *title_source_ = nullptr;
    QSharedPointer<ScaledAxisTicker> ticker_;
};

// The capture graph: current on the left axis, voltages on the right axis ax2, resistance on a
// second right axis ax3, all over one time axis. It shows what a CaptureStore holds (its own, or
// the session's), reading every sample there for the cursor readout, but draws each series
// reduced to the minimum and maximum per pixel column of the visible range.
class GraphWidget : public QCustomPlot
{
    Q_OBJECT
public:
    explicit GraphWidget(QWidget *parent = nullptr);

    // The store whose series the graph shows; null returns to the graph's own.
    void set_store(CaptureStore *store);
    CaptureStore *store() const { return store_; }
    // Hands a capture to the store shown.
    void update_graph(const DeviceMessage &capture);
    // Traces reduced to the extremes of each pixel column are filled as boxes (fast on noise);
    // off, they are stroked like any line. Tests compare the two.
    void set_fill_dense_traces(bool fill);
    // Clears the store shown.
    void reset_graph();
    void set_language(const QString &language);
    // Axis title through the graph's ordinary axis-label operation: axis is "left", "bottom",
    // "right" (ax2) or "resistance" (ax3); `text` is already translated.
    void setLabel(const QString &axis, const QString &text, const QString &units);


    // The cursor readout for a mouse position in widget pixels (the rate-limited mouse handler
    // delivers here).
    void on_mouse_moved(const QPointF &pos);
    void hide_cursor();

    LocalizedAxisItem *axis_item(QCPAxis *axis) const { return axis_items_.value(axis); }
    AxisLimits view_limits(QCPAxis *value_axis) const { return y_limits_.value(value_axis); }
    AxisLimits x_limits() const { return x_limits_; }
    const std::vector<double> &series_x(const QString &key) const;
    const std::vector<double> &series_y(const QString &key) const;
    // The series as shown, in key order: kind, unit symbol and every sample.
    std::vector<TraceSeries> shown_traces() const;
    // The legend text of a series in the current language.
    QString series_title(const QString &key) const { return series_names_.value(key); }

    static constexpr double kRecentUpdateWindowS = 2.0;
    static constexpr int kMouseRatePerS = 60;

    // What the window shows, for tests and benchmarks.
    QCPAxis *voltage_axis() const { return ax2_; }
    QCPAxis *resistance_axis() const { return ax3_; }
    QCPGraph *curve(const QString &key) const { return series_curves_.value(key); }
    bool has_curves() const { return !series_curves_.isEmpty(); }
    QCPItemText *status_text() const { return status_text_item_; }
    QCPItemStraightLine *cursor_line() const { return cursor_vline_; }
    QCPItemText *cursor_label() const { return cursor_text_; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void show_series(const QString &key);
    void show_cleared(bool no_data);
    void remove_series(const QString &key);
    void remove_all_series();
    void remove_status_text();

    QCPAxis *axis_of(CaptureView view) const;
    void apply_theme();
    void apply_default_view_limits();
    void set_x_window(const AxisLimits &limits);
    void set_y_limits(QCPAxis *axis, const AxisLimits &limits);
    void clamp_to_limits(QCPAxis *axis);
    void update_axis_visibility();
    void show_status_text();
    void refresh_drawn_series();
    void refresh_drawn_series(const QString &key);
    void deliver_mouse_position();

    QCPAxis *ax2_ = nullptr;
    QCPAxis *ax3_ = nullptr;
    QMap<QString, QCPGraph *> series_curves_;
    QMap<QString, QCPAxis *> series_views_;
    QMap<QString, QString> series_names_;
    QCPItemText *status_text_item_ = nullptr;
    std::optional<double> last_update_time_; // monotonic seconds; empty at start and after a reset
    QColor foreground_color_;
    QCPItemStraightLine *cursor_vline_ = nullptr;
    QCPItemText *cursor_text_ = nullptr;

    QMap<QCPAxis *, LocalizedAxisItem *> axis_items_;
    QMap<QCPAxis *, AxisLimits> y_limits_;
    AxisLimits x_limits_;
    CaptureStore *own_store_ = nullptr;
    CaptureStore *store_ = nullptr;
    bool russian_units_ = false;
    bool clamping_ = false;
    QTimer *mouse_timer_ = nullptr;
    QPointF pending_mouse_pos_;
    double last_mouse_delivery_ = -1.0;
    int drawn_columns_ = 0;
    std::vector<double> scratch_x_, scratch_y_;
    bool fill_dense_traces_ = true;
};
