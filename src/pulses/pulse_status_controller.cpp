#include "pulses/pulse_status_controller.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "core/pulse_status_model.h"

namespace {

constexpr int BADGE_WIDTH = 300;
// The explanation is long; it stays up for two minutes while the pointer rests on the badge.
constexpr int TOOLTIP_DURATION_MS = 120000;

QString badge_style(const QString &colour)
{
    return QStringLiteral("QLabel { background-color: %1; color: white; padding: 2px 6px; border-radius: 3px; }")
        .arg(colour);
}

// Re-applying an unchanged style sheet re-polishes the label; status payloads arrive often.
void set_style_once(QLabel *label, const QString &style)
{
    if (label->styleSheet() != style)
        label->setStyleSheet(style);
}

} // namespace

QStringList PulseStatusController::ERROR_KEYS()
{
    return pulse_error_keys();
}

PulseStatusController::PulseStatusController(MainWindow *main_window) : QObject(main_window), main_window(main_window)
{
}

std::pair<QLabel *, QMap<QString, QLabel *>> PulseStatusController::create_widgets(QVBoxLayout *layout)
{
    error_labels.clear();
    for (const QString &key : ERROR_KEYS()) {
        auto *badge = new QLabel;
        badge->setObjectName(QStringLiteral("pulse_error_") + key);
        badge->setWordWrap(true);
        badge->setAlignment(Qt::AlignCenter);
        badge->setMouseTracking(true);
        badge->setToolTipDuration(TOOLTIP_DURATION_MS);
        badge->hide();
        layout->addWidget(badge);
        error_labels.insert(key, badge);
    }
    status_label = new QLabel;
    status_label->setObjectName(QStringLiteral("pulse_status"));
    status_label->setWordWrap(true);
    status_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(status_label);
    return {status_label, error_labels};
}

void PulseStatusController::refresh(const PulseStatusRecord &status)
{
    if (!status_label)
        return;
    status_label->setText(pulse_status_badge_text(status));
    set_style_once(status_label, badge_style(pulse_state_colour(status.state)));
    status_label->setFixedWidth(BADGE_WIDTH);

    const QString mode = _tooltip_mode();
    for (const QString &key : ERROR_KEYS()) {
        QLabel *badge = error_labels.value(key);
        if (!badge)
            continue;
        set_style_once(badge, badge_style(QStringLiteral("#c62828")));
        badge->setFixedWidth(BADGE_WIDTH);
        badge->setAlignment(Qt::AlignCenter);
        const int count = status.error_count(key);
        if (count > 0) {
            const QString text = pulse_error_badge_text(key, count);
            badge->setText(text);
            badge->setToolTip(_build_tooltip(key, count, text, mode));
            badge->show();
        } else {
            badge->hide();
            badge->setToolTip(QString());
        }
    }
}

void PulseStatusController::reset()
{
    refresh(PulseStatusRecord());
}

QString PulseStatusController::_build_tooltip(const QString &error_key, int count, const QString &label,
                                              const QString &mode) const
{
    return build_fault_tooltip(error_key, count, label, mode.isEmpty() ? _tooltip_mode() : mode);
}

QString PulseStatusController::_tooltip_mode() const
{
    if (!main_window)
        return TOOLTIP_MODE_NORMAL;
    if (main_window->service_mode)
        return TOOLTIP_MODE_SERVICE;
    if (main_window->expert_mode)
        return TOOLTIP_MODE_EXPERT;
    return TOOLTIP_MODE_NORMAL;
}

QMap<QString, TooltipSpec> PulseStatusController::_tooltip_specs()
{
    return fault_tooltip_specs();
}

std::pair<QString, QStringList> PulseStatusController::_tooltip_format_and_parts(const TooltipSpec &entry,
                                                                                 const QString &mode)
{
    return tooltip_format_and_parts(entry, mode);
}

QString PulseStatusController::_shift_format_placeholders(const QString &format, int offset)
{
    return shift_format_placeholders(format, offset);
}
