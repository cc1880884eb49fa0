/*
 * Builds the fault badges and the status badge into a given layout, then fills them from status
 * records. create_widgets must run first. It makes a hidden scroll area with one hidden label per
 * fault key, then the status label, and keeps pointers to all of them. refresh then sets texts,
 * styles and tooltips, and shows just the badges whose count is above zero. FaultArea's size hints
 * let the layout give the badges their full height when there is room, and shrink to one badge
 * when there is not.
 */
#include "pulses/pulse_status_controller.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/pulse_status_model.h"

namespace {

constexpr int kBadgeWidth = 300;
// The explanation is long; it stays up for two minutes while the pointer rests on the badge.
constexpr int kTooltipDurationMs = 120000;

// Asks for the whole height of its badges, so a window with room shows them all unscrolled, but
// gets by with one badge's height when the window is low.
class FaultArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    // Asks for the content's height at the full badge width, inside the frame.
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return {kBadgeWidth, content_height(kBadgeWidth - frame) + frame};
    }
    QSize minimumSizeHint() const override
    {
        const int frame = 2 * frameWidth();
        // When the area is squeezed, a vertical scroll bar appears and takes width. Each badge is
        // therefore measured at the narrower width it would then have, where it wraps into more
        // lines.
        const int beside_bar = kBadgeWidth - frame - verticalScrollBar()->sizeHint().width();
        int tallest = 0;
        if (const QWidget *content = widget())
            for (const QLabel *badge : content->findChildren<QLabel *>())
                if (!badge->isHidden())
                    tallest = std::max(tallest, badge->heightForWidth(beside_bar));
        // The minimum is the tallest visible badge, but no more than the whole content needs.
        return {kBadgeWidth, std::min(content_height(kBadgeWidth - frame), tallest) + frame};
    }

private:
    int content_height(int width) const
    {
        const QWidget *content = widget();
        if (!content)
            return 0;
        return content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    }
};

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
    fault_area_ = new FaultArea;
    fault_area_->setObjectName(QStringLiteral("pulse_fault_area"));
    fault_area_->setFrameShape(QFrame::NoFrame);
    fault_area_->setWidgetResizable(true);
    fault_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fault_area_->setFixedWidth(kBadgeWidth);
    // Never taller than its badges: the space left over belongs to the column's stretch above.
    fault_area_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    auto *content = new QWidget;
    auto *fault_layout = new QVBoxLayout(content);
    fault_layout->setContentsMargins(0, 0, 0, 0);
    // Badges are spaced like the column they sit in.
    fault_layout->setSpacing(layout->spacing());
    fault_area_->setWidget(content);
    fault_area_->hide();
    layout->addWidget(fault_area_);
    for (const QString &key : error_keys()) {
        auto *badge = new QLabel;
        badge->setObjectName(QStringLiteral("pulse_error_") + key);
        badge->setWordWrap(true);
        badge->setAlignment(Qt::AlignCenter);
        badge->setMouseTracking(true);
        badge->setToolTipDuration(kTooltipDurationMs);
        badge->hide();
        fault_layout->addWidget(badge);
        error_labels_.insert(key, badge);
    }
    status_label_ = new QLabel;
    status_label_->setObjectName(QStringLiteral("pulse_status"));
    status_label_->setWordWrap(true);
    status_label_->setAlignment(Qt::AlignCenter);
    layout->addWidget(status_label_);
    // Returns the status label and a copy of the key-to-badge map.
    return {status_label_, error_labels_};
}

void PulseStatusController::refresh(const PulseStatusRecord &status)
{
    if (!status_label_)
        return;
    status_label_->setText(pulse_status_badge_text(status));
    set_style_once(status_label_, pulse_badge_style(pulse_state_colour(status.state)));
    status_label_->setFixedWidth(kBadgeWidth);

    bool any_fault = false;
    for (const QString &key : error_keys()) {
        QLabel *badge = error_labels_.value(key);
        if (!badge)
            continue;
        // Style and alignment are set again on every refresh; set_style_once keeps an unchanged
        // style from re-polishing the label.
        set_style_once(badge, pulse_badge_style(QStringLiteral("#c62828")));
        badge->setAlignment(Qt::AlignCenter);
        const int count = status.error_count(key);
        if (count > 0) {
            const QString text = pulse_error_badge_text(key, count);
            badge->setText(text);
            badge->setToolTip(build_fault_tooltip(key, count, text, tooltip_mode_));
            badge->show();
        } else {
            badge->hide();
            // A hidden badge drops its tooltip so it keeps no stale explanation.
            badge->setToolTip(QString());
        }
        any_fault = any_fault || count > 0;
    }
    // The area shows only while some badge has a count. updateGeometry makes the layout ask for
    // its size hints again now that badges were shown or hidden.
    fault_area_->setVisible(any_fault);
    fault_area_->updateGeometry();
}

void PulseStatusController::reset()
{
    refresh(PulseStatusRecord());
}
