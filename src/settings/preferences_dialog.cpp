#include "settings/preferences_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/config_manager.h"
#include "core/instrument_settings.h"
#include "link/instrument_session.h"

namespace {

using namespace instrument_settings;

const char *const INVALID_STYLE = "background-color: #CC0000;";

QLabel *bold_label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

PreferencesDialog::PreferencesDialog(InstrumentSession *session, ConfigManager *config_manager, SettingsAccess access,
                                     QWidget *parent)
    : QDialog(parent), session_(session), config_manager_(config_manager)
{
    setWindowTitle(tr("Preferences"));
    setMinimumWidth(300);
    setWindowModality(Qt::ApplicationModal);
    expert = access != SettingsAccess::Normal;
    const bool service = access == SettingsAccess::Service;

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    int row = 0;

    // Rows that do not belong to the current mode are made but hidden, so they take no place.
    auto add_row = [&](const QString &text, QWidget *field, bool shown, int column_span = 1) {
        auto *label = new QLabel(text + QStringLiteral(":"), this);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, column_span);
        label->setVisible(shown);
        field->setVisible(shown);
        ++row;
    };
    auto add_heading = [&](const QString &text, bool shown) {
        auto *label = bold_label(text, this);
        grid->addWidget(label, row, 0, 1, 3);
        label->setVisible(shown);
        ++row;
    };

    add_heading(tr("Software Settings"), expert);
    combo_update_channel = new QComboBox(this);
    combo_update_channel->addItem(QStringLiteral("Release"), QStringLiteral("release"));
    if (expert)
        combo_update_channel->addItem(QStringLiteral("Beta"), QStringLiteral("beta"));
    if (service) {
        if (combo_update_channel->findData(QStringLiteral("beta")) < 0)
            combo_update_channel->addItem(QStringLiteral("Beta"), QStringLiteral("beta"));
        combo_update_channel->addItem(QStringLiteral("Alpha"), QStringLiteral("alpha"));
    }
    const QString stored_channel = config_manager_ ? config_manager_->get_update_channel() : QStringLiteral("release");
    combo_update_channel->setCurrentIndex(std::max(0, combo_update_channel->findData(stored_channel)));
    add_row(tr("Update Channel"), combo_update_channel, expert);

    add_heading(tr("Firmware Settings"), true);
    slider_brightness = new QSlider(Qt::Horizontal, this);
    slider_brightness->setRange(int(field_range(kBrightness).low), int(field_range(kBrightness).high));
    add_row(tr("Brightness"), slider_brightness, true, 2);

    spin_sleep_timer = new QSpinBox(this);
    spin_sleep_timer->setRange(int(field_range(kSleepTimer).low), int(field_range(kSleepTimer).high));
    add_row(tr("Sleep Timer (min)"), spin_sleep_timer, true);

    spin_reference_voltage = new QSpinBox(this);
    spin_reference_voltage->setRange(int(field_range(kReferenceVoltage).low), int(field_range(kReferenceVoltage).high));
    add_row(tr("Reference Voltage (mV)"), spin_reference_voltage, expert);

    spin_dcr_calibration = new QSpinBox(this);
    spin_dcr_calibration->setRange(int(field_range(kDcrCalibration).low), int(field_range(kDcrCalibration).high));
    add_row(tr("DCR Calibration"), spin_dcr_calibration, expert);

    spin_calibration_rise = new QDoubleSpinBox(this);
    spin_calibration_rise->setDecimals(4);
    spin_calibration_rise->setSingleStep(0.01);
    spin_calibration_rise->setRange(field_range(kCalibrationRise).low, field_range(kCalibrationRise).high);
    // Numbers always use "." as decimal separator.
    spin_calibration_rise->setLocale(QLocale::c());
    add_row(tr("Calibration Rise"), spin_calibration_rise, expert);

    spin_calibration_offset = new QSpinBox(this);
    spin_calibration_offset->setRange(int(field_range(kCalibrationOffset).low),
                                      int(field_range(kCalibrationOffset).high));
    add_row(tr("Calibration Offset"), spin_calibration_offset, expert);

    auto *buttons = new QDialogButtonBox(this);
    btn_save = buttons->addButton(QDialogButtonBox::Save);
    btn_close = buttons->addButton(QDialogButtonBox::Close);
    btn_save->setText(tr("Save"));
    btn_close->setText(tr("Close"));
    outer->addWidget(buttons);
    connect(btn_save, &QPushButton::clicked, this, &PreferencesDialog::save_settings);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);

    // Values from the instrument are set with signals blocked, so these only see the user's edits.
    connect(slider_brightness, &QSlider::valueChanged, this,
            [this] { _mark_user_change(QString::fromLatin1(kBrightness)); });
    const QList<std::pair<QAbstractSpinBox *, const char *>> spins = {
        {spin_sleep_timer, kSleepTimer},
        {spin_reference_voltage, kReferenceVoltage},
        {spin_dcr_calibration, kDcrCalibration},
        {spin_calibration_rise, kCalibrationRise},
        {spin_calibration_offset, kCalibrationOffset},
    };
    for (const auto &[spin, key] : spins) {
        const QString name = QString::fromLatin1(key);
        // An entry being typed that is outside the range changes no value; the editor's text
        // shows it.
        if (auto *editor = spin->findChild<QLineEdit *>())
            connect(editor, &QLineEdit::textChanged, this, &PreferencesDialog::validate_fields);
        if (auto *int_spin = qobject_cast<QSpinBox *>(spin)) {
            connect(int_spin, &QSpinBox::valueChanged, this, [this, name] {
                _mark_user_change(name);
                validate_fields();
            });
        } else if (auto *double_spin = qobject_cast<QDoubleSpinBox *>(spin)) {
            connect(double_spin, &QDoubleSpinBox::valueChanged, this, [this, name] {
                _mark_user_change(name);
                validate_fields();
            });
        }
    }

    settings_timer = new QTimer(this);
    settings_timer->setInterval(250);
    connect(settings_timer, &QTimer::timeout, this, &PreferencesDialog::request_settings);
    validate_fields();
}

void PreferencesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    request_settings();
    settings_timer->start(250);
}

void PreferencesDialog::closeEvent(QCloseEvent *event)
{
    settings_timer->stop();
    QDialog::closeEvent(event);
}

void PreferencesDialog::done(int result)
{
    settings_timer->stop();
    QDialog::done(result);
}

void PreferencesDialog::request_settings()
{
    if (session_)
        session_->send(DeviceMessage{{"settings", "get"}});
}

void PreferencesDialog::update_settings(const DeviceMessage &settings)
{
    for (const QString &name : baseline_.take_report(settings)) {
        const double shown = to_field(name, baseline_.reported.value(name));
        // Set with signals blocked, so the fields' signals only see the user's edits.
        if (name == QLatin1String(kBrightness)) {
            const QSignalBlocker block(slider_brightness);
            slider_brightness->setValue(static_cast<int>(shown));
        } else if (name == QLatin1String(kCalibrationRise)) {
            const QSignalBlocker block(spin_calibration_rise);
            spin_calibration_rise->setValue(shown);
        } else if (QSpinBox *spin = _spin_for(name)) {
            const QSignalBlocker block(spin);
            spin->setValue(static_cast<int>(shown));
        }
    }
    // Any settings report, even one with only the logging level, means the instrument answered.
    settings_timer->stop();
    validate_fields();
}

QSpinBox *PreferencesDialog::_spin_for(const QString &key) const
{
    if (key == QLatin1String(kSleepTimer))
        return spin_sleep_timer;
    if (key == QLatin1String(kReferenceVoltage))
        return spin_reference_voltage;
    if (key == QLatin1String(kDcrCalibration))
        return spin_dcr_calibration;
    if (key == QLatin1String(kCalibrationOffset))
        return spin_calibration_offset;
    return nullptr;
}

QList<QWidget *> PreferencesDialog::_number_fields() const
{
    QList<QWidget *> fields{spin_sleep_timer};
    if (expert)
        fields << spin_reference_voltage << spin_dcr_calibration << spin_calibration_rise << spin_calibration_offset;
    return fields;
}

void PreferencesDialog::validate_fields()
{
    bool all_valid = true;
    for (QWidget *field : _number_fields()) {
        const bool valid = static_cast<QAbstractSpinBox *>(field)->hasAcceptableInput();
        field->setStyleSheet(valid ? QString() : QString::fromLatin1(INVALID_STYLE));
        all_valid = all_valid && valid;
    }
    btn_save->setEnabled(all_valid);
}

void PreferencesDialog::_mark_user_change(const QString &key)
{
    baseline_.edited.insert(key);
}

DeviceMessage PreferencesDialog::changed_settings() const
{
    QList<QPair<QString, double>> fields{{kBrightness, slider_brightness->value()},
                                         {kSleepTimer, spin_sleep_timer->value()}};
    if (expert)
        fields += {{kReferenceVoltage, spin_reference_voltage->value()},
                   {kDcrCalibration, spin_dcr_calibration->value()},
                   {kCalibrationRise, spin_calibration_rise->value()},
                   {kCalibrationOffset, spin_calibration_offset->value()}};
    return baseline_.changes(fields);
}

void PreferencesDialog::save_settings()
{
    if (expert && config_manager_)
        config_manager_->set_update_channel(combo_update_channel->currentData().toString());
    const DeviceMessage changed = changed_settings();
    if (!changed.empty() && session_)
        session_->send(DeviceMessage{{"settings", changed}});
    accept();
}
