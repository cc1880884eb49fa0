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
#include "link/instrument_session.h"

namespace {

const char *const KEY_BRIGHTNESS = "brightness";
const char *const KEY_SLEEP_TIMER = "sleep_timer";
const char *const KEY_REFERENCE_VOLTAGE = "reference_voltage";
const char *const KEY_DCR_CALIBRATION = "dcr_calibration";
const char *const KEY_CALIBRATION_RISE = "calibration_rise";
const char *const KEY_CALIBRATION_OFFSET = "calibration_offset";
const char *const SETTING_KEYS[] = {KEY_BRIGHTNESS,      KEY_SLEEP_TIMER,      KEY_REFERENCE_VOLTAGE,
                                    KEY_DCR_CALIBRATION, KEY_CALIBRATION_RISE, KEY_CALIBRATION_OFFSET};
const char *const INVALID_STYLE = "background-color: #CC0000;";

// The instrument sends numbers; a number written as text is read too, anything else is ignored.
std::optional<double> number_of(const DeviceMessage &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double parsed = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(parsed))
            return parsed;
    }
    return std::nullopt;
}

int clamp_truncated(double value, int low, int high)
{
    const double truncated = std::trunc(value);
    if (!(truncated >= low)) // also catches NaN
        return low;
    if (truncated > high)
        return high;
    return static_cast<int>(truncated);
}

// The rise factor is shown with four decimals, so its exact value is a whole number of
// ten-thousandths; going through that number avoids 1.0001 * 1e6 truncating to 1000099.
qint64 rise_to_wire(double factor)
{
    return std::llround(factor * 10000.0) * 100;
}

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

    for (const char *key : SETTING_KEYS)
        current_values.insert(QString::fromLatin1(key), 0.0);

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
    slider_brightness->setRange(0, 255);
    add_row(tr("Brightness"), slider_brightness, true, 2);

    spin_sleep_timer = new QSpinBox(this);
    spin_sleep_timer->setRange(1, 60);
    add_row(tr("Sleep Timer (min)"), spin_sleep_timer, true);

    spin_reference_voltage = new QSpinBox(this);
    spin_reference_voltage->setRange(3150, 3350);
    add_row(tr("Reference Voltage (mV)"), spin_reference_voltage, expert);

    spin_dcr_calibration = new QSpinBox(this);
    spin_dcr_calibration->setRange(0, 2000);
    add_row(tr("DCR Calibration"), spin_dcr_calibration, expert);

    spin_calibration_rise = new QDoubleSpinBox(this);
    spin_calibration_rise->setDecimals(4);
    spin_calibration_rise->setSingleStep(0.01);
    spin_calibration_rise->setRange(0.9, 1.1);
    // Numbers always use "." as decimal separator.
    spin_calibration_rise->setLocale(QLocale::c());
    add_row(tr("Calibration Rise"), spin_calibration_rise, expert);

    spin_calibration_offset = new QSpinBox(this);
    spin_calibration_offset->setRange(0, 100);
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
            [this] { _mark_user_change(QString::fromLatin1(KEY_BRIGHTNESS)); });
    const QList<std::pair<QAbstractSpinBox *, const char *>> spins = {
        {spin_sleep_timer, KEY_SLEEP_TIMER},
        {spin_reference_voltage, KEY_REFERENCE_VOLTAGE},
        {spin_dcr_calibration, KEY_DCR_CALIBRATION},
        {spin_calibration_rise, KEY_CALIBRATION_RISE},
        {spin_calibration_offset, KEY_CALIBRATION_OFFSET},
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
    if (settings.is_object()) {
        for (const char *key : SETTING_KEYS) {
            if (!settings.contains(key))
                continue;
            const auto value = number_of(settings[key]);
            if (!value)
                continue;
            const QString name = QString::fromLatin1(key);
            current_values[name] = *value;
            received_keys.insert(name);
            if (name == QLatin1String(KEY_BRIGHTNESS)) {
                const QSignalBlocker block(slider_brightness);
                slider_brightness->setValue(clamp_truncated(*value, 0, 255));
            } else if (name == QLatin1String(KEY_SLEEP_TIMER)) {
                const QSignalBlocker block(spin_sleep_timer);
                spin_sleep_timer->setValue(clamp_truncated(std::trunc(*value / 60.0), 1, 60));
            } else if (name == QLatin1String(KEY_REFERENCE_VOLTAGE)) {
                const QSignalBlocker block(spin_reference_voltage);
                spin_reference_voltage->setValue(clamp_truncated(*value, 3150, 3350));
            } else if (name == QLatin1String(KEY_DCR_CALIBRATION)) {
                const QSignalBlocker block(spin_dcr_calibration);
                spin_dcr_calibration->setValue(clamp_truncated(*value, 0, 2000));
            } else if (name == QLatin1String(KEY_CALIBRATION_RISE)) {
                const QSignalBlocker block(spin_calibration_rise);
                spin_calibration_rise->setValue(std::clamp(*value / 1000000.0, 0.9, 1.1));
            } else if (name == QLatin1String(KEY_CALIBRATION_OFFSET)) {
                const QSignalBlocker block(spin_calibration_offset);
                spin_calibration_offset->setValue(clamp_truncated(*value, 0, 100));
            }
        }
    }
    // Any settings report, even one with only the logging level, means the instrument answered.
    settings_timer->stop();
    validate_fields();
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
    user_changed_keys.insert(key);
}

DeviceMessage PreferencesDialog::changed_settings() const
{
    DeviceMessage changed = DeviceMessage::object();
    auto consider = [&](const char *key, qint64 value) {
        const QString name = QString::fromLatin1(key);
        if (!received_keys.contains(name) && !user_changed_keys.contains(name))
            return;
        if (static_cast<double>(value) != current_values.value(name))
            changed[key] = value;
    };
    consider(KEY_BRIGHTNESS, slider_brightness->value());
    consider(KEY_SLEEP_TIMER, static_cast<qint64>(spin_sleep_timer->value()) * 60);
    if (expert) {
        consider(KEY_REFERENCE_VOLTAGE, spin_reference_voltage->value());
        consider(KEY_DCR_CALIBRATION, spin_dcr_calibration->value());
        consider(KEY_CALIBRATION_RISE, rise_to_wire(spin_calibration_rise->value()));
        consider(KEY_CALIBRATION_OFFSET, spin_calibration_offset->value());
    }
    return changed;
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
