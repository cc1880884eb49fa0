#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>
#include <utility>

#include "core/fault_tooltips.h"
#include "core/pulse_status_record.h"

class MainWindow;
class QLabel;
class QVBoxLayout;

// Owns the pulse test badges at the bottom of the main window's right-hand column: one status
// badge with the state and counters, and above it one red badge per fault key whose tooltip
// explains the fault in the current language and mode. The rules themselves live in
// pulse_status_model and fault_tooltips; this class only puts them on the labels.
class PulseStatusController : public QObject
{
    Q_OBJECT
public:
    // The fault keys in display order.
    static QStringList ERROR_KEYS();

    // `main_window` may be null (tooltip previews); tooltips then use the normal mode.
    explicit PulseStatusController(MainWindow *main_window);

    // Adds the fault badges (hidden) and then the status badge to `layout`.
    std::pair<QLabel *, QMap<QString, QLabel *>> create_widgets(QVBoxLayout *layout);
    // Renders a status record; does nothing before create_widgets.
    void refresh(const PulseStatusRecord &status);
    void reset();

    QString _build_tooltip(const QString &error_key, int count, const QString &label,
                           const QString &mode = QString()) const;
    QString _tooltip_mode() const;
    static QMap<QString, TooltipSpec> _tooltip_specs();
    static std::pair<QString, QStringList> _tooltip_format_and_parts(const TooltipSpec &entry, const QString &mode);
    static QString _shift_format_placeholders(const QString &format, int offset);

    MainWindow *main_window;
    QLabel *status_label = nullptr;
    QMap<QString, QLabel *> error_labels;
};
