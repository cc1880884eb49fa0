/*
 * Builds one label row per key (name, stretch, value, fixed-width unit) and fills the rows from
 * the stored MeasurementState. show_measurement keeps the state, and refresh re-formats every
 * value in the language the callback returns at that moment. Because of that, retranslate only has
 * to renew the row names before refreshing. Rows are found by a linear search over the short key
 * list.
 */
#include "measurement/measurement_panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/measurement_format.h"

namespace {
// Row keys in display order.
constexpr const char *kRowKeys[] = {"type", "resistance", "actuator_current", "opening_time", "inductance"};

// The panel's texts belong to the main window's, where translators find them.
QString main_window_text(const char *source)
{
    return QCoreApplication::translate("MainWindow", source);
}

void show_text(QLabel *value_label, QLabel *unit_label, const MeasurementText &text)
{
    value_label->setText(text.value);
    unit_label->setText(text.unit);
}
} // namespace

MeasurementPanel::MeasurementPanel(std::function<QString()> language, QWidget *parent)
    : QWidget(parent), language_(std::move(language))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    for (const char *key : kRowKeys) {
        auto *line = new QWidget(this);
        auto *line_layout = new QHBoxLayout(line);
        line_layout->setContentsMargins(0, 0, 0, 0);
        line_layout->setSpacing(6);
        // The fixed 48-pixel unit column makes every value end at the same x, since the stretch
        // pushes value and unit to the right.
        Row labels{new QLabel(line), new QLabel(line), new QLabel(line)};
        labels.unit->setFixedWidth(48);
        labels.unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line_layout->addWidget(labels.name);
        line_layout->addStretch();
        line_layout->addWidget(labels.value);
        line_layout->addWidget(labels.unit);
        layout->addWidget(line);
        rows_.append({QString::fromLatin1(key), labels});
    }

    // The instrument reports inductance, but the row stays hidden; it is still kept up to date.
    const Row inductance = row("inductance");
    for (QLabel *label : {inductance.name, inductance.value, inductance.unit})
        label->hide();
}

MeasurementPanel::Row MeasurementPanel::row(const char *key) const
{
    // Callers dereference the result, so key must be one of kRowKeys; an unknown key yields a Row
    // of null labels.
    for (const auto &[row_key, labels] : rows_)
        if (row_key == QLatin1String(key))
            return labels;
    return {};
}

QLabel *MeasurementPanel::label(const QString &row_key, Column column) const
{
    // Returns null when no row has the key, for callers outside the panel.
    for (const auto &[key, labels] : rows_) {
        if (key != row_key)
            continue;
        switch (column) {
        case Column::Name:
            return labels.name;
        case Column::Value:
            return labels.value;
        case Column::Unit:
            return labels.unit;
        }
    }
    return nullptr;
}

void MeasurementPanel::show_measurement(const MeasurementState &state)
{
    // The state is copied so a later refresh or retranslate can re-format it in another language.
    state_ = state;
    refresh();
}

void MeasurementPanel::retranslate()
{
    // Names use the same MainWindow context as main_window_text; the refresh that follows switches
    // the values to the new language along with them.
    row("type").name->setText(QCoreApplication::translate("MainWindow", "Injector Type"));
    row("resistance").name->setText(QCoreApplication::translate("MainWindow", "Resistance"));
    row("inductance").name->setText(QCoreApplication::translate("MainWindow", "Inductance"));
    row("actuator_current").name->setText(QCoreApplication::translate("MainWindow", "Opening Current"));
    row("opening_time").name->setText(QCoreApplication::translate("MainWindow", "Opening Time"));
    refresh();
}

void MeasurementPanel::refresh()
{
    // Without a language callback, values fall back to English formatting.
    const QString language = language_ ? language_() : QStringLiteral("en");
    // The type's source text is translated in the MainWindow context, like the row names.
    row("type").value->setText(main_window_text(injector_type_source_text(state_.type)));
    show_text(row("resistance").value, row("resistance").unit, format_resistance(state_.resistance, language));
    show_text(row("inductance").value, row("inductance").unit, format_inductance(state_.inductance, language));
    show_text(row("actuator_current").value, row("actuator_current").unit,
              format_opening_current(state_.opening_current, language));
    show_text(row("opening_time").value, row("opening_time").unit, format_opening_time(state_.opening_time, language));
}
