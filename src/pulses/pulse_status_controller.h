#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>
#include <utility>

#include "core/fault_tooltips.h"
#include "core/pulse_status_record.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

// Owns the pulse test badges at the bottom of the main window's right-hand column: one status
// badge with the state and counters, and above it one red badge per fault key whose tooltip
// explains the fault in the current language and mode. The rules themselves live in
// pulse_status_model and fault_tooltips; this class only puts them on the labels. The fault
// badges sit in an area that scrolls when the window is too low for all of them (a laptop
// screen), so the status badge below them always stays in sight.
class PulseStatusController : public QObject
{
    Q_OBJECT
public:
    // The fault keys in display order.
    static QStringList error_keys();

    explicit PulseStatusController(QObject *parent = nullptr);

    // Adds the area of the fault badges (hidden) and then the status badge to `layout`.
    std::pair<QLabel *, QMap<QString, QLabel *>> create_widgets(QVBoxLayout *layout);
    // Renders a status record; does nothing before create_widgets.
    void refresh(const PulseStatusRecord &status);
    void reset();

    // The fault explanations go deeper in the expert and service modes (TOOLTIP_MODE_*); the
    // next refresh shows them so.
    void set_tooltip_mode(const QString &mode) { tooltip_mode_ = mode; }
    const QString &tooltip_mode() const { return tooltip_mode_; }

    QLabel *status_label() const { return status_label_; }
    QScrollArea *fault_area() const { return fault_area_; }
    const QMap<QString, QLabel *> &error_labels() const { return error_labels_; }

private:
    QString tooltip_mode_ = kTooltipModeNormal;
    QLabel *status_label_ = nullptr;
    QScrollArea *fault_area_ = nullptr;
    QMap<QString, QLabel *> error_labels_;
};
