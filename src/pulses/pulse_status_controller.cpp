#include "pulses/pulse_status_controller.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/pulse_status_model.h"

namespace {

constexpr int kBadgeWidth = 300;
// The explanation is long; it stays up for two minutes while the pointer rests on the badge.
constexpr int kTooltipDurationMs = 120000;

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

QStringList PulseStatusController::error_keys()
{
    return pulse_error_keys();
}

PulseStatusController::PulseStatusController(QObject *parent) : QObject(parent) {}

std::pair<QLabel *, QMap<QString, QLabel *>> PulseStatusController::create_widgets(QVBoxLayout *layout)
{
    error_labels_.clear();
    for (const QString &key : error_keys()) {
        auto *badge = new QLabel;
        badge->setObjectName(QStringLiteral("pulse_error_") + key);
        badge->setWordWrap(true);
        badge->setAlignment(Qt::AlignCenter);
        badge->setMouseTracking(true);
        badge->setToolTipDuration(kTooltipDurationMs);
        badge->hide();
        layout->addWidget(badge);
        error_labels_.insert(key, badge);
    }
    status_label_ = new QLabel;
    status_label_->setObjectName(QStringLiteral("pulse_status"));
    status_label_->setWordWrap(true);
    status_label_->setAlignment(Qt::AlignCenter);
    layout->addWidget(status_label_);
    return {status_label_, error_labels_};
}

void PulseStatusController::refresh(const PulseStatusRecord &status)
{
    if (!status_label_)
        return;
    status_label_->setText(pulse_status_badge_text(status));
    set_style_once(status_label_, badge_style(pulse_state_colour(status.state)));
    status_label_->setFixedWidth(kBadgeWidth);

    for (const QString &key : error_keys()) {
        QLabel *badge = error_labels_.value(key);
        if (!badge)
            continue;
        set_style_once(badge, badge_style(QStringLiteral("#c62828")));
        badge->setFixedWidth(kBadgeWidth);
        badge->setAlignment(Qt::AlignCenter);
        const int count = status.error_count(key);
        if (count > 0) {
            const QString text = pulse_error_badge_text(key, count);
            badge->setText(text);
            badge->setToolTip(build_fault_tooltip(key, count, text, tooltip_mode_));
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
