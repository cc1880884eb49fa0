/*
 * Builds a framed form for one pulse step, with a title row of move and delete buttons and rows
 * for time, mode, duty and current, and converts between those fields and an EditorStep.
 * from_ui_dict fills the fields. For a step that editor_can_show rejects, it also keeps the step
 * aside in kept_ and swaps the fields for a read-only note. to_ui_dict returns that kept step
 * unchanged, or otherwise builds one from the fields. retranslate_ui resets every text, then
 * re-measures the label column and the frame's width.
 */
#include "pulses/step_editor.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

namespace {
constexpr const char *kBlueButton = "QPushButton { color: rgb(0, 100, 200); font-weight: bold; }";
constexpr const char *kRedButton = "QPushButton { color: rgb(200, 0, 0); font-weight: bold; }";

QPushButton *title_button(const QString &text, const char *style, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFixedSize(24, 24);
    // Inside a dialog, Enter in a field must not press a step button.
    b->setAutoDefault(false);
    b->setStyleSheet(QString::fromLatin1(style));
    return b;
}
constexpr int kMinimumWidth = 250;
} // namespace

StepEditor::StepEditor(int index, bool allow_debug, QWidget *parent)
    : QFrame(parent), index_(index), allow_debug_(allow_debug)
{
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(kMinimumWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    form_ = new QFormLayout(this);
    form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *title_row = new QHBoxLayout();
    ui_.lbl_title = new QLabel(this);
    ui_.btn_left = title_button(QStringLiteral("←"), kBlueButton, this);
    ui_.btn_right = title_button(QStringLiteral("→"), kBlueButton, this);
    ui_.btn_delete = title_button(QStringLiteral("✕"), kRedButton, this);
    title_row->addWidget(ui_.lbl_title);
    title_row->addStretch();
    title_row->addWidget(ui_.btn_left);
    title_row->addWidget(ui_.btn_right);
    title_row->addWidget(ui_.btn_delete);
    form_->addRow(title_row);

    ui_.lbl_time = new QLabel(this);
    ui_.spin_time = new QSpinBox(this);
    // Time runs from 1 µs up to kMaxStepTimeUs and starts at 100 until a step is loaded.
    ui_.spin_time->setRange(1, kMaxStepTimeUs);
    ui_.spin_time->setValue(100);
    form_->addRow(ui_.lbl_time, ui_.spin_time);

    ui_.lbl_mode = new QLabel(this);
    ui_.combo_mode = new QComboBox(this);
    // Wide enough for its longest mode in every language ("60 V Constant Current" is long).
    ui_.combo_mode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    form_->addRow(ui_.lbl_mode, ui_.combo_mode);

    ui_.lbl_pwm = new QLabel(this);
    ui_.spin_pwm = new QDoubleSpinBox(this);
    ui_.spin_pwm->setRange(0.0, kMaxPwmPercent);
    ui_.spin_pwm->setDecimals(kPwmDecimals);
    ui_.spin_pwm->setSingleStep(1.0);
    form_->addRow(ui_.lbl_pwm, ui_.spin_pwm);

    ui_.lbl_current = new QLabel(this);
    ui_.spin_current = new QDoubleSpinBox(this);
    ui_.spin_current->setRange(0.0, kMaxCurrentA);
    ui_.spin_current->setDecimals(kCurrentDecimals);
    ui_.spin_current->setSingleStep(0.1);
    form_->addRow(ui_.lbl_current, ui_.spin_current);

    ui_.lbl_kept = new QLabel(this);
    ui_.lbl_kept->setWordWrap(true);
    ui_.lbl_kept->setStyleSheet(QStringLiteral("QLabel { color: rgb(200, 0, 0); }"));
    form_->addRow(ui_.lbl_kept);

    // The labels name their fields for screen readers.
    ui_.lbl_time->setBuddy(ui_.spin_time);
    ui_.lbl_mode->setBuddy(ui_.combo_mode);
    ui_.lbl_pwm->setBuddy(ui_.spin_pwm);
    ui_.lbl_current->setBuddy(ui_.spin_current);

    // The window reads numbers with "." whatever the system's language.
    const QLocale c_locale = QLocale::c();
    ui_.spin_time->setLocale(c_locale);
    ui_.spin_pwm->setLocale(c_locale);
    ui_.spin_current->setLocale(c_locale);

    // The first build has no remembered mode, so the list starts at its first entry.
    rebuild_mode_list();
    retranslate_ui();

    // Every field change emits changed, including changes made by from_ui_dict, whose setters are
    // not blocked.
    connect(ui_.spin_time, &QSpinBox::valueChanged, this, &StepEditor::changed);
    connect(ui_.combo_mode, &QComboBox::currentIndexChanged, this, &StepEditor::changed);
    connect(ui_.spin_pwm, &QDoubleSpinBox::valueChanged, this, &StepEditor::changed);
    connect(ui_.spin_current, &QDoubleSpinBox::valueChanged, this, &StepEditor::changed);
    connect(ui_.combo_mode, &QComboBox::currentIndexChanged, this, &StepEditor::update_visibility);
    // Target indexes are the neighbours, index − 1 and index + 1, unchecked here; the receiver
    // decides what to do with them.
    connect(ui_.btn_left, &QPushButton::clicked, this, [this] { Q_EMIT move_requested(index_, index_ - 1); });
    connect(ui_.btn_right, &QPushButton::clicked, this, [this] { Q_EMIT move_requested(index_, index_ + 1); });
    connect(ui_.btn_delete, &QPushButton::clicked, this, [this] { Q_EMIT delete_requested(index_); });
    update_visibility();
}

EditorStep StepEditor::to_ui_dict() const
{
    // A kept step is returned exactly as loaded; the hidden fields never reach it.
    if (kept_)
        return *kept_;
    EditorStep s;
    s.mode = ui_.combo_mode->currentData().toInt();
    s.length = ui_.spin_time->value();
    s.pwm = ui_.spin_pwm->value();
    s.current = ui_.spin_current->value();
    return s;
}

void StepEditor::from_ui_dict(const EditorStep &step)
{
    // A step this editor cannot show is not forced into the nearest thing it can show: that
    // would change the step just by looking at it. It is shown read-only and kept as it is.
    if (!editor_can_show(step, allow_debug_))
        kept_ = step;
    else
        kept_.reset();
    // The mode is mapped to its single-channel form. If the list lacks it, the editor falls back
    // to 14 V Constant Current, then to the first entry.
    const int mode = to_single_channel_mode(step.mode);
    int idx = ui_.combo_mode->findData(mode);
    if (idx < 0)
        idx = ui_.combo_mode->findData(kLowVoltageConstantCurrent);
    if (idx < 0)
        idx = 0;
    ui_.combo_mode->setCurrentIndex(idx);
    // Time is clamped into the spin box's range, so a length of 0 shows as 1. The duty and current
    // spin boxes clamp values outside their own ranges.
    ui_.spin_time->setValue(std::clamp(step.length, 1, kMaxStepTimeUs));
    ui_.spin_pwm->setValue(step.pwm);
    ui_.spin_current->setValue(step.current);
    // Called here too because kept_ may change while the mode index does not, which would emit no
    // signal.
    update_visibility();
}

void StepEditor::retranslate_ui()
{
    ui_.lbl_title->setText(tr("Step") + QLatin1Char(' ') + QString::number(index_ + 1));
    ui_.btn_left->setToolTip(tr("Move step left"));
    ui_.btn_right->setToolTip(tr("Move step right"));
    ui_.btn_delete->setToolTip(tr("Delete this step"));
    ui_.lbl_time->setText(tr("Time (μs)"));
    ui_.lbl_mode->setText(tr("Mode"));
    ui_.lbl_pwm->setText(tr("PWM (%)"));
    ui_.lbl_current->setText(tr("Current (A)"));
    // Texts are set before the label column and width are measured. The mode list is rebuilt with
    // the new names and keeps its selection.
    hold_label_column();
    update_kept_text();
    rebuild_mode_list();
    update_visibility();
    fit_width();
}

// The mode decides which rows show. Were the label column only as wide as the shown labels, a
// step switched to a wider label ("Current (A)") would take that room from the mode list and cut
// its text; so the column is as wide as the widest label, shown or not.
void StepEditor::hold_label_column()
{
    const std::initializer_list<QLabel *> labels{ui_.lbl_time, ui_.lbl_mode, ui_.lbl_pwm, ui_.lbl_current};
    int widest = 0;
    for (QLabel *label : labels) {
        label->setMinimumWidth(0);
        widest = std::max(widest, label->sizeHint().width());
    }
    for (QLabel *label : labels)
        label->setMinimumWidth(widest);
}

// All editors keep one width, but never less than their texts need in the current language.
void StepEditor::fit_width()
{
    // The layout is invalidated so that minimumSizeHint reflects the newly set texts; the frame is
    // 250 px unless those texts need more.
    form_->invalidate();
    setFixedWidth(std::max(kMinimumWidth, minimumSizeHint().width()));
}

void StepEditor::set_interactive_enabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui_.btn_left, ui_.btn_right, ui_.btn_delete})
        w->setEnabled(enabled);
    // A kept step can be moved or deleted, not edited.
    for (QWidget *w : std::initializer_list<QWidget *>{ui_.spin_time, ui_.combo_mode, ui_.spin_pwm, ui_.spin_current})
        w->setEnabled(enabled && !kept_);
}

void StepEditor::commit_pending_edits()
{
    // interpretText turns text that was typed but not yet confirmed into the value, emitting
    // changed for any field that differs, before the step is read.
    ui_.spin_time->interpretText();
    ui_.spin_pwm->interpretText();
    ui_.spin_current->interpretText();
}

void StepEditor::rebuild_mode_list()
{
    const QVariant remembered = ui_.combo_mode->currentData();
    // Signals are blocked, so clearing and refilling the list neither emits changed nor runs
    // update_visibility on a half-built list.
    const QSignalBlocker block(ui_.combo_mode);
    ui_.combo_mode->clear();
    ui_.combo_mode->addItem(tr("60 V PWM"), kHighVoltagePwm);
    ui_.combo_mode->addItem(tr("60 V Boost"), kHighVoltageBoostCurrent);
    ui_.combo_mode->addItem(tr("60 V Constant Current"), kHighVoltageConstantCurrent);
    ui_.combo_mode->addItem(tr("60 V Slope"), kHighVoltageLinearSlope);
    ui_.combo_mode->addItem(tr("14 V PWM"), kLowVoltagePwm);
    ui_.combo_mode->addItem(tr("14 V Boost"), kLowVoltageBoostCurrent);
    ui_.combo_mode->addItem(tr("14 V Constant Current"), kLowVoltageConstantCurrent);
    ui_.combo_mode->addItem(tr("14 V Slope"), kLowVoltageLinearSlope);
    // The Debug entry exists only with allow_debug and stands for kMeasureHighVoltage.
    if (allow_debug_)
        ui_.combo_mode->addItem(tr("Debug"), kMeasureHighVoltage);
    // If the remembered mode is not in the new list, the list stays at its first entry, with no
    // signal.
    if (remembered.isValid()) {
        const int idx = ui_.combo_mode->findData(remembered);
        if (idx >= 0)
            ui_.combo_mode->setCurrentIndex(idx);
    }
}

void StepEditor::update_visibility()
{
    const bool pwm = is_pwm_mode(ui_.combo_mode->currentData().toInt());
    const bool editable = !kept_;
    // For a kept step all field rows hide and only the note shows. Otherwise the duty row shows
    // for PWM modes and the current row for all other modes.
    form_->setRowVisible(ui_.spin_time, editable);
    form_->setRowVisible(ui_.combo_mode, editable);
    form_->setRowVisible(ui_.spin_pwm, editable && pwm);
    form_->setRowVisible(ui_.spin_current, editable && !pwm);
    form_->setRowVisible(ui_.lbl_kept, !editable);
    update_kept_text();
}

void StepEditor::update_kept_text()
{
    if (!kept_) {
        ui_.lbl_kept->clear();
        return;
    }
    // The note gives the kept step's raw mode number and length.
    ui_.lbl_kept->setText(tr("This step cannot be edited here and is kept as it is.") + QLatin1Char('\n') +
                          tr("Mode %1, %2 μs").arg(kept_->mode).arg(kept_->length));
}
