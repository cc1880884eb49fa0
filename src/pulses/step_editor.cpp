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
const char *BLUE_BUTTON = "QPushButton { color: rgb(0, 100, 200); font-weight: bold; }";
const char *RED_BUTTON = "QPushButton { color: rgb(200, 0, 0); font-weight: bold; }";

QPushButton *title_button(const QString &text, const char *style, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFixedSize(24, 24);
    // Inside a dialog, Enter in a field must not press a step button.
    b->setAutoDefault(false);
    b->setStyleSheet(QString::fromLatin1(style));
    return b;
}
} // namespace

StepEditor::StepEditor(int index, bool allow_debug, QWidget *parent)
    : QFrame(parent), index_(index), allow_debug_(allow_debug)
{
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(250);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    form_ = new QFormLayout(this);
    form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *title_row = new QHBoxLayout();
    lbl_title = new QLabel(this);
    btn_left = title_button(QStringLiteral("←"), BLUE_BUTTON, this);
    btn_right = title_button(QStringLiteral("→"), BLUE_BUTTON, this);
    btn_delete = title_button(QStringLiteral("✕"), RED_BUTTON, this);
    title_row->addWidget(lbl_title);
    title_row->addStretch();
    title_row->addWidget(btn_left);
    title_row->addWidget(btn_right);
    title_row->addWidget(btn_delete);
    form_->addRow(title_row);

    lbl_time = new QLabel(this);
    spin_time = new QSpinBox(this);
    spin_time->setRange(1, MAX_STEP_TIME_US);
    spin_time->setValue(100);
    form_->addRow(lbl_time, spin_time);

    lbl_mode = new QLabel(this);
    combo_mode = new QComboBox(this);
    form_->addRow(lbl_mode, combo_mode);

    lbl_pwm = new QLabel(this);
    spin_pwm = new QDoubleSpinBox(this);
    spin_pwm->setRange(0.0, MAX_PWM_PERCENT);
    spin_pwm->setDecimals(PWM_DECIMALS);
    spin_pwm->setSingleStep(1.0);
    form_->addRow(lbl_pwm, spin_pwm);

    lbl_current = new QLabel(this);
    spin_current = new QDoubleSpinBox(this);
    spin_current->setRange(0.0, MAX_CURRENT_A);
    spin_current->setDecimals(CURRENT_DECIMALS);
    spin_current->setSingleStep(0.1);
    form_->addRow(lbl_current, spin_current);

    lbl_kept = new QLabel(this);
    lbl_kept->setWordWrap(true);
    lbl_kept->setStyleSheet(QStringLiteral("QLabel { color: rgb(200, 0, 0); }"));
    form_->addRow(lbl_kept);

    // The window reads numbers with "." whatever the system's language.
    const QLocale c_locale = QLocale::c();
    spin_time->setLocale(c_locale);
    spin_pwm->setLocale(c_locale);
    spin_current->setLocale(c_locale);

    _rebuild_mode_list();
    retranslate_ui();

    connect(spin_time, &QSpinBox::valueChanged, this, &StepEditor::changed);
    connect(combo_mode, &QComboBox::currentIndexChanged, this, &StepEditor::changed);
    connect(spin_pwm, &QDoubleSpinBox::valueChanged, this, &StepEditor::changed);
    connect(spin_current, &QDoubleSpinBox::valueChanged, this, &StepEditor::changed);
    connect(combo_mode, &QComboBox::currentIndexChanged, this, &StepEditor::_update_visibility);
    connect(btn_left, &QPushButton::clicked, this, [this] { Q_EMIT move_requested(index_, index_ - 1); });
    connect(btn_right, &QPushButton::clicked, this, [this] { Q_EMIT move_requested(index_, index_ + 1); });
    connect(btn_delete, &QPushButton::clicked, this, [this] { Q_EMIT delete_requested(index_); });
    _update_visibility();
}

EditorStep StepEditor::to_ui_dict() const
{
    if (kept_)
        return *kept_;
    EditorStep s;
    s.mode = combo_mode->currentData().toInt();
    s.length = spin_time->value();
    s.pwm = spin_pwm->value();
    s.current = spin_current->value();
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
    const int mode = _to_single_channel_mode(step.mode);
    int idx = combo_mode->findData(mode);
    if (idx < 0)
        idx = combo_mode->findData(LOW_VOLTAGE_CONSTANT_CURRENT);
    if (idx < 0)
        idx = 0;
    combo_mode->setCurrentIndex(idx);
    spin_time->setValue(std::clamp(step.length, 1, MAX_STEP_TIME_US));
    spin_pwm->setValue(step.pwm);
    spin_current->setValue(step.current);
    _update_visibility();
}

void StepEditor::retranslate_ui()
{
    lbl_title->setText(tr("Step") + QLatin1Char(' ') + QString::number(index_ + 1));
    btn_left->setToolTip(tr("Move step left"));
    btn_right->setToolTip(tr("Move step right"));
    btn_delete->setToolTip(tr("Delete this step"));
    lbl_time->setText(tr("Time (μs)"));
    lbl_mode->setText(tr("Mode"));
    lbl_pwm->setText(tr("PWM (%)"));
    lbl_current->setText(tr("Current (A)"));
    _update_kept_text();
    _rebuild_mode_list();
    _update_visibility();
}

void StepEditor::set_interactive_enabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{btn_left, btn_right, btn_delete})
        w->setEnabled(enabled);
    // A kept step can be moved or deleted, not edited.
    for (QWidget *w : std::initializer_list<QWidget *>{spin_time, combo_mode, spin_pwm, spin_current})
        w->setEnabled(enabled && !kept_);
}

void StepEditor::commit_pending_edits()
{
    spin_time->interpretText();
    spin_pwm->interpretText();
    spin_current->interpretText();
}

void StepEditor::_rebuild_mode_list()
{
    const QVariant remembered = combo_mode->currentData();
    const QSignalBlocker block(combo_mode);
    combo_mode->clear();
    combo_mode->addItem(tr("60 V PWM"), HIGH_VOLTAGE_PWM);
    combo_mode->addItem(tr("60 V Boost"), HIGH_VOLTAGE_BOOST_CURRENT);
    combo_mode->addItem(tr("60 V Constant Current"), HIGH_VOLTAGE_CONSTANT_CURRENT);
    combo_mode->addItem(tr("60 V Slope"), HIGH_VOLTAGE_LINEAR_SLOPE);
    combo_mode->addItem(tr("14 V PWM"), LOW_VOLTAGE_PWM);
    combo_mode->addItem(tr("14 V Boost"), LOW_VOLTAGE_BOOST_CURRENT);
    combo_mode->addItem(tr("14 V Constant Current"), LOW_VOLTAGE_CONSTANT_CURRENT);
    combo_mode->addItem(tr("14 V Slope"), LOW_VOLTAGE_LINEAR_SLOPE);
    if (allow_debug_)
        combo_mode->addItem(tr("Debug"), MEASURE_HIGH_VOLTAGE);
    if (remembered.isValid()) {
        const int idx = combo_mode->findData(remembered);
        if (idx >= 0)
            combo_mode->setCurrentIndex(idx);
    }
}

void StepEditor::_update_visibility()
{
    const bool pwm = _is_pwm_mode(combo_mode->currentData().toInt());
    const bool editable = !kept_;
    form_->setRowVisible(spin_time, editable);
    form_->setRowVisible(combo_mode, editable);
    form_->setRowVisible(spin_pwm, editable && pwm);
    form_->setRowVisible(spin_current, editable && !pwm);
    form_->setRowVisible(lbl_kept, !editable);
    _update_kept_text();
}

void StepEditor::_update_kept_text()
{
    if (!kept_) {
        lbl_kept->clear();
        return;
    }
    lbl_kept->setText(tr("This step cannot be edited here and is kept as it is.") + QLatin1Char('\n') +
                      tr("Mode %1, %2 μs").arg(kept_->mode).arg(kept_->length));
}
