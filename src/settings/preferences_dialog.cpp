/*
 * Builds the preferences dialog, fills it with the instrument's settings, and sends back only the
 * values the user changed. A row that does not belong to the access mode is built but hidden.
 * Instrument fields stay disabled, with a waiting text, until a settings report arrives. While the
 * dialog is shown, a 250 ms timer asks again and stores each request id with a stamp from
 * `edits_`. An answer is taken only for an id still in `asked_`, and it sets only the fields the
 * user has not edited since that request left. Save keeps the update channel, sends
 * `changed_settings()` through the session, then hands over to `save_job_server()`, which ends the
 * dialog.
 */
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

// Style put on a number field whose text is not acceptable input; `validate_fields()` clears it
// again once the text is valid.
constexpr const char *kInvalidStyle = "background-color: #CC0000;";

QLabel *bold_label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// `edits_` gets one slot for each entry of `instrument_fields()`, and slots are addressed by that
// list's order.
PreferencesDialog::PreferencesDialog(InstrumentSession *session, ConfigManager *config_manager, SettingsAccess access,
                                     QWidget *parent)
    : QDialog(parent), session_(session), config_manager_(config_manager), edits_(kInstrumentFieldCount)
{
    setWindowTitle(tr("Preferences"));
    setMinimumWidth(300);
    setWindowModality(Qt::ApplicationModal);
    // Service counts as expert as well, so every expert row is also shown in service mode.
    expert_ = access != SettingsAccess::Normal;
    const bool service = access == SettingsAccess::Service;

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    int row = 0;

    // Rows that do not belong to the current mode are made but hidden, so they take no place.
    auto add_row = [&](const QString &text, QWidget *field, bool shown, int column_span = 1) {
        auto *label = new QLabel(text + QStringLiteral(":"), this);
        label->setBuddy(field); // names the field for screen readers
        grid->addWidget(label, row, 0);
        // A `column_span` of 2 lets the brightness slider run under two columns; the spin boxes
        // take one.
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

    // The update channel is shown only to expert and service users; normal users keep whatever
    // channel is stored.
    add_heading(tr("Software Settings"), expert_);
    ui_.combo_update_channel = new QComboBox(this);
    ui_.combo_update_channel->addItem(tr("Release"), QStringLiteral("release"));
    if (expert_)
        ui_.combo_update_channel->addItem(tr("Beta"), QStringLiteral("beta"));
    // In service mode `expert_` is already true, so Beta was added above; the `findData` check
    // keeps it from being listed twice before Alpha is added.
    if (service) {
        if (ui_.combo_update_channel->findData(QStringLiteral("beta")) < 0)
            ui_.combo_update_channel->addItem(tr("Beta"), QStringLiteral("beta"));
        ui_.combo_update_channel->addItem(tr("Alpha"), QStringLiteral("alpha"));
    }
    const QString stored_channel = config_manager_ ? config_manager_->get_update_channel() : QStringLiteral("release");
    // A stored channel the current mode does not list gives -1 from `findData`, which is raised to
    // index 0 (Release). For example, a stored "alpha" opened in Normal mode shows Release.
    ui_.combo_update_channel->setCurrentIndex(std::max(0, ui_.combo_update_channel->findData(stored_channel)));
    add_row(tr("Update Channel"), ui_.combo_update_channel, expert_);

    add_heading(tr("Firmware Settings"), true);
    ui_.slider_brightness = new QSlider(Qt::Horizontal, this);
    // Integer widgets take the field ranges cast to `int`; only calibration rise keeps fractional
    // bounds.
    ui_.slider_brightness->setRange(int(field_range(kBrightness).low), int(field_range(kBrightness).high));
    add_row(tr("Brightness"), ui_.slider_brightness, true, 2);

    ui_.spin_sleep_timer = new QSpinBox(this);
    ui_.spin_sleep_timer->setRange(int(field_range(kSleepTimer).low), int(field_range(kSleepTimer).high));
    add_row(tr("Sleep Timer (min)"), ui_.spin_sleep_timer, true);

    ui_.spin_reference_voltage = new QSpinBox(this);
    ui_.spin_reference_voltage->setRange(int(field_range(kReferenceVoltage).low),
                                         int(field_range(kReferenceVoltage).high));
    add_row(tr("Reference Voltage (mV)"), ui_.spin_reference_voltage, expert_);

    ui_.spin_dcr_calibration = new QSpinBox(this);
    ui_.spin_dcr_calibration->setRange(int(field_range(kDcrCalibration).low), int(field_range(kDcrCalibration).high));
    add_row(tr("DCR Calibration"), ui_.spin_dcr_calibration, expert_);

    ui_.spin_calibration_rise = new QDoubleSpinBox(this);
    ui_.spin_calibration_rise->setDecimals(4);
    ui_.spin_calibration_rise->setSingleStep(0.01);
    ui_.spin_calibration_rise->setRange(field_range(kCalibrationRise).low, field_range(kCalibrationRise).high);
    // Numbers always use "." as decimal separator.
    ui_.spin_calibration_rise->setLocale(QLocale::c());
    add_row(tr("Calibration Rise"), ui_.spin_calibration_rise, expert_);

    ui_.spin_calibration_offset = new QSpinBox(this);
    ui_.spin_calibration_offset->setRange(int(field_range(kCalibrationOffset).low),
                                          int(field_range(kCalibrationOffset).high));
    add_row(tr("Calibration Offset"), ui_.spin_calibration_offset, expert_);

    // Until the instrument reports them, the fields show nobody knows their values yet.
    ui_.lbl_waiting = new QLabel(this);
    ui_.lbl_waiting->setWordWrap(true);
    outer->addWidget(ui_.lbl_waiting);
    add_job_server_rows(outer);
    // Before any answer, every instrument field is disabled and shows the waiting text in place of
    // a number.
    show_waiting();
    // Connecting or disconnecting only changes the waiting message, and only until the first
    // answer; after that the label stays hidden.
    if (session_)
        connect(session_, &InstrumentSession::connection_changed, this, [this] {
            if (!answered_)
                show_waiting();
        });

    auto *buttons = new QDialogButtonBox(this);
    ui_.btn_save = buttons->addButton(QDialogButtonBox::Save);
    ui_.btn_close = buttons->addButton(QDialogButtonBox::Close);
    ui_.btn_save->setText(tr("Save"));
    ui_.btn_close->setText(tr("Close"));
    outer->addWidget(buttons);
    // Save does not close the dialog by itself; `save_job_server()` calls `accept()` once the job
    // server is kept.
    connect(ui_.btn_save, &QPushButton::clicked, this, &PreferencesDialog::save_settings);
    connect(ui_.btn_close, &QPushButton::clicked, this, &QDialog::reject);

    // Values from the instrument are set with signals blocked, so these only see the user's edits.
    connect(ui_.slider_brightness, &QSlider::valueChanged, this,
            [this] { mark_user_change(QString::fromLatin1(kBrightness)); });
    // The brightness slider is connected separately above, because it has no line editor to
    // validate.
    const QList<std::pair<QAbstractSpinBox *, const char *>> spins = {
        {ui_.spin_sleep_timer, kSleepTimer},
        {ui_.spin_reference_voltage, kReferenceVoltage},
        {ui_.spin_dcr_calibration, kDcrCalibration},
        {ui_.spin_calibration_rise, kCalibrationRise},
        {ui_.spin_calibration_offset, kCalibrationOffset},
    };
    for (const auto &[spin, key] : spins) {
        const QString name = QString::fromLatin1(key);
        // An entry being typed that is outside the range changes no value; the editor's text
        // shows it.
        if (auto *editor = spin->findChild<QLineEdit *>())
            connect(editor, &QLineEdit::textChanged, this, &PreferencesDialog::validate_fields);
        // The integer and double spin boxes emit `valueChanged` with different argument types, so
        // each kind needs its own connection.
        if (auto *int_spin = qobject_cast<QSpinBox *>(spin)) {
            connect(int_spin, &QSpinBox::valueChanged, this, [this, name] {
                mark_user_change(name);
                validate_fields();
            });
        } else if (auto *double_spin = qobject_cast<QDoubleSpinBox *>(spin)) {
            connect(double_spin, &QDoubleSpinBox::valueChanged, this, [this, name] {
                mark_user_change(name);
                validate_fields();
            });
        }
    }

    // The timer is only created here; `showEvent` starts it and `closeEvent`/`done` stop it, so
    // requests go out only while the dialog is open.
    settings_timer_ = new QTimer(this);
    settings_timer_->setInterval(250);
    connect(settings_timer_, &QTimer::timeout, this, &PreferencesDialog::request_settings);
    if (session_) {
        connect(session_, &InstrumentSession::settings_answered, this,
                [this](InstrumentSession::RequestId id, const protocol::SettingsReport &report, bool) {
                    on_answered(id, report);
                });
        // A request that ends, with or without an answer, leaves `asked_`; a settings answer with
        // an id no longer in the map is then ignored.
        connect(session_, &InstrumentSession::request_ended, this,
                [this](InstrumentSession::RequestId id, RequestKind, RequestEndReason) { asked_.erase(id); });
    }
    // Every number field is still disabled at this point, so each counts as valid and Save starts
    // enabled.
    validate_fields();
}

void PreferencesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spin box fills in its text only once polished; judged before that, an empty text reads
    // as invalid.
    validate_fields();
    // The first request goes out at once; the timer repeats it every 250 ms until `take_settings`
    // stops it.
    request_settings();
    settings_timer_->start(250);
}

void PreferencesDialog::closeEvent(QCloseEvent *event)
{
    // This and `done()` both stop the timer, so no request is sent after the dialog is closed,
    // accepted or rejected.
    settings_timer_->stop();
    QDialog::closeEvent(event);
}

void PreferencesDialog::done(int result)
{
    settings_timer_->stop();
    QDialog::done(result);
}

void PreferencesDialog::request_settings()
{
    // Asked again every 250 ms until the first answer: the answers to the earlier requests that
    // come after it find the fields the user has changed since and leave them.
    if (session_)
        asked_[session_->request(RequestKind::Settings, DeviceMessage{{"settings", "get"}})] = edits_.stamp();
}

void PreferencesDialog::on_answered(InstrumentSession::RequestId id, const protocol::SettingsReport &report)
{
    const auto asked = asked_.find(id);
    // The answer is to a request this dialog never made, or to one that already ended, so it is
    // not taken.
    if (asked == asked_.end())
        return;
    const FieldEdits::Stamp since = asked->second;
    asked_.erase(asked);
    // `settable_by_answer(since)` decides, field by field and in `instrument_fields()` order,
    // whether this answer may set the value; fields edited after `since` are kept.
    take_settings(report, edits_.settable_by_answer(since));
}

QList<std::pair<QWidget *, QString>> PreferencesDialog::instrument_fields() const
{
    // The order here is the index used by `edits_`, by the `settable` vector and by
    // `kInstrumentFieldCount`; changing it changes all three.
    return {{ui_.slider_brightness, QString::fromLatin1(kBrightness)},
            {ui_.spin_sleep_timer, QString::fromLatin1(kSleepTimer)},
            {ui_.spin_reference_voltage, QString::fromLatin1(kReferenceVoltage)},
            {ui_.spin_dcr_calibration, QString::fromLatin1(kDcrCalibration)},
            {ui_.spin_calibration_rise, QString::fromLatin1(kCalibrationRise)},
            {ui_.spin_calibration_offset, QString::fromLatin1(kCalibrationOffset)}};
}

// A field the instrument has not reported is disabled and says so in place of a number; a value
// made up here would read as the instrument's.
void PreferencesDialog::show_waiting()
{
    const bool answered = answered_;
    // Before the first answer a field reads "waiting…"; after an answer that left it out, it reads
    // "not reported".
    const QString field_text = answered ? tr("not reported") : tr("waiting…");
    for (const auto &[field, key] : instrument_fields()) {
        // A field the instrument has reported keeps its value and stays enabled.
        if (baseline_.received.contains(key))
            continue;
        // The slider is only disabled; it has no place for a special text.
        field->setEnabled(false);
        if (auto *spin = qobject_cast<QSpinBox *>(field)) {
            const QSignalBlocker block(spin);
            // A spin box shows its special value text only while its value equals its minimum, so
            // the value is set to the minimum first.
            spin->setValue(spin->minimum());
            spin->setSpecialValueText(field_text);
        } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(field)) {
            const QSignalBlocker block(spin);
            spin->setValue(spin->minimum());
            spin->setSpecialValueText(field_text);
        }
    }
    // Once an answer is in, the label is hidden for good; before that, its text says whether the
    // instrument is connected.
    if (answered)
        ui_.lbl_waiting->setVisible(false);
    else if (session_ && session_->is_connected())
        ui_.lbl_waiting->setText(tr("Waiting for the instrument to report its settings…"));
    else
        ui_.lbl_waiting->setText(tr("The instrument is not connected: its settings are shown once it is."));
}

void PreferencesDialog::update_settings(const protocol::SettingsReport &report)
{
    // Every field is marked settable, so this report overwrites even the values the user has
    // edited.
    take_settings(report, std::vector<bool>(kInstrumentFieldCount, true));
}

void PreferencesDialog::take_settings(const protocol::SettingsReport &report, const std::vector<bool> &settable)
{
    const auto fields = instrument_fields();
    // For each name taken from the report, `to_field` converts the reported value into the unit
    // the widget shows.
    for (const QString &name : baseline_.take_report(report.values)) {
        const double shown = to_field(name, baseline_.reported.value(name));
        bool may_set = true;
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].second != name)
                continue;
            may_set = settable[static_cast<std::size_t>(i)];
            // The field is enabled and its waiting text cleared even when the user's edit is kept,
            // because the instrument has now reported it.
            fields[i].first->setEnabled(true);
            if (auto *spin = qobject_cast<QAbstractSpinBox *>(fields[i].first))
                spin->setSpecialValueText(QString());
        }
        // The user's own value stays; Save compares it with what was reported now.
        if (!may_set)
            continue;
        // Set with signals blocked, so the fields' signals only see the user's edits.
        if (name == QLatin1String(kBrightness)) {
            const QSignalBlocker block(ui_.slider_brightness);
            ui_.slider_brightness->setValue(static_cast<int>(shown));
        } else if (name == QLatin1String(kCalibrationRise)) {
            const QSignalBlocker block(ui_.spin_calibration_rise);
            ui_.spin_calibration_rise->setValue(shown);
        } else if (QSpinBox *spin = spin_for(name)) {
            const QSignalBlocker block(spin);
            spin->setValue(static_cast<int>(shown));
        }
    }
    // Any settings report, even one with only the logging level, means the instrument answered.
    settings_timer_->stop();
    edits_.answer_taken();
    answered_ = true;
    // Calling this with `answered_` now true marks the unreported fields "not reported" and hides
    // the label.
    show_waiting();
    // Newly enabled fields now count in validation, so the state of Save is worked out again.
    validate_fields();
}

// Returns null for brightness and calibration rise, which `take_settings` handles by name before
// calling this.
QSpinBox *PreferencesDialog::spin_for(const QString &key) const
{
    if (key == QLatin1String(kSleepTimer))
        return ui_.spin_sleep_timer;
    if (key == QLatin1String(kReferenceVoltage))
        return ui_.spin_reference_voltage;
    if (key == QLatin1String(kDcrCalibration))
        return ui_.spin_dcr_calibration;
    if (key == QLatin1String(kCalibrationOffset))
        return ui_.spin_calibration_offset;
    return nullptr;
}

QList<QWidget *> PreferencesDialog::number_fields() const
{
    // The brightness slider is left out because it cannot hold an unacceptable value; the expert
    // fields are checked only when they are shown.
    QList<QWidget *> fields{ui_.spin_sleep_timer};
    if (expert_)
        fields << ui_.spin_reference_voltage << ui_.spin_dcr_calibration << ui_.spin_calibration_rise
               << ui_.spin_calibration_offset;
    return fields;
}

void PreferencesDialog::validate_fields()
{
    bool all_valid = true;
    for (QWidget *field : number_fields()) {
        // A field still waiting for the instrument cannot be edited and is sent nowhere.
        const bool valid = !field->isEnabled() || static_cast<QAbstractSpinBox *>(field)->hasAcceptableInput();
        field->setStyleSheet(valid ? QString() : QString::fromLatin1(kInvalidStyle));
        all_valid = all_valid && valid;
    }
    ui_.btn_save->setEnabled(all_valid);
}

void PreferencesDialog::mark_user_change(const QString &key)
{
    // The edit is recorded twice: `baseline_` uses it when Save compares values, and `edits_` uses
    // it to keep later answers from overwriting the field.
    baseline_.edited.insert(key);
    const auto fields = instrument_fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].second == key)
            edits_.edited(i);
}

DeviceMessage PreferencesDialog::changed_settings() const
{
    QList<QPair<QString, double>> fields{{kBrightness, ui_.slider_brightness->value()},
                                         {kSleepTimer, ui_.spin_sleep_timer->value()}};
    // Hidden expert fields are never compared, so a normal user's Save cannot send calibration
    // values.
    if (expert_)
        fields += {{kReferenceVoltage, ui_.spin_reference_voltage->value()},
                   {kDcrCalibration, ui_.spin_dcr_calibration->value()},
                   {kCalibrationRise, ui_.spin_calibration_rise->value()},
                   {kCalibrationOffset, ui_.spin_calibration_offset->value()}};
    // `baseline_.changes` compares these values with the reported ones and gives the settings
    // object to send.
    return baseline_.changes(fields);
}

void PreferencesDialog::save_settings()
{
    if (expert_ && config_manager_)
        config_manager_->set_update_channel(ui_.combo_update_channel->currentData().toString());
    const DeviceMessage changed = changed_settings();
    // Nothing goes to the instrument when no value changed or there is no session.
    if (!changed.empty() && session_)
        session_->send(DeviceMessage{{"settings", changed}});
    // The job server is kept last; it ends the dialog at once, or after the keyring has answered.
    save_job_server();
}
