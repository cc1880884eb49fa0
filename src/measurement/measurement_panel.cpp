#include "measurement/measurement_panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/main_window.h"
#include "core/config_manager.h"

namespace {
QString configured_language(const MainWindow *main_window)
{
    if (!main_window->config_manager)
        return QStringLiteral("en");
    return main_window->config_manager->get_language().value_or(QStringLiteral("en"));
}

QLabel **row_label(MainWindow *mw, const QString &key, int column)
{
    // column: 0 name, 1 value, 2 unit
    struct Row
    {
        const char *key;
        QLabel **labels[3];
    };
    const Row rows[] = {
        {"type", {&mw->lbl_type_name, &mw->lbl_type_value, &mw->lbl_type_unit}},
        {"resistance", {&mw->lbl_resistance_name, &mw->lbl_resistance_value, &mw->lbl_resistance_unit}},
        {"actuator_current",
         {&mw->lbl_actuator_current_name, &mw->lbl_actuator_current_value, &mw->lbl_actuator_current_unit}},
        {"opening_time", {&mw->lbl_opening_time_name, &mw->lbl_opening_time_value, &mw->lbl_opening_time_unit}},
        {"inductance", {&mw->lbl_inductance_name, &mw->lbl_inductance_value, &mw->lbl_inductance_unit}},
    };
    for (const Row &row : rows)
        if (key == QLatin1String(row.key))
            return row.labels[column];
    return nullptr;
}

void show(QLabel *value_label, QLabel *unit_label, const MeasurementText &text)
{
    if (value_label)
        value_label->setText(text.value);
    if (unit_label)
        unit_label->setText(text.unit);
}
} // namespace

void initialize_measurement_state(MainWindow *main_window)
{
    main_window->last_coil_data = MeasurementState{};
    main_window->measurement_state_ready = true;
}

void setup_measurement_area(MainWindow *main_window)
{
    auto *container = new QWidget;
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    for (const char *key_text : MEASUREMENT_ROW_KEYS) {
        const QString key = QString::fromLatin1(key_text);
        auto *row = new QWidget(container);
        auto *row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(0, 0, 0, 0);
        row_layout->setSpacing(6);
        auto *name = new QLabel(row);
        auto *value = new QLabel(row);
        auto *unit = new QLabel(row);
        unit->setFixedWidth(48);
        unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row_layout->addWidget(name);
        row_layout->addStretch();
        row_layout->addWidget(value);
        row_layout->addWidget(unit);
        layout->addWidget(row);

        *row_label(main_window, key, 0) = name;
        *row_label(main_window, key, 1) = value;
        *row_label(main_window, key, 2) = unit;
        main_window->measurement_name_labels.insert(key, name);
        main_window->measurement_value_labels.insert(key, value);
        main_window->measurement_unit_labels.insert(key, unit);
    }

    // The instrument reports inductance, but the row stays hidden; it is still kept up to date.
    main_window->lbl_inductance_name->hide();
    main_window->lbl_inductance_value->hide();
    main_window->lbl_inductance_unit->hide();

    main_window->measurement_container = container;
    main_window->screen_layout->addWidget(container);
}

void translate_measurement_ui(MainWindow *main_window)
{
    if (!main_window->measurement_state_ready)
        return;
    if (main_window->lbl_type_name) {
        main_window->lbl_type_name->setText(MainWindow::tr("Injector Type"));
        main_window->lbl_resistance_name->setText(MainWindow::tr("Resistance"));
        main_window->lbl_inductance_name->setText(MainWindow::tr("Inductance"));
        main_window->lbl_actuator_current_name->setText(MainWindow::tr("Opening Current"));
        main_window->lbl_opening_time_name->setText(MainWindow::tr("Opening Time"));
    }
    update_measurement_ui_values(main_window);
}

void update_measurement_ui_values(MainWindow *main_window)
{
    if (!main_window->measurement_state_ready)
        return;
    const MeasurementState &state = main_window->last_coil_data;
    const QString language = configured_language(main_window);

    if (main_window->lbl_type_value)
        main_window->lbl_type_value->setText(
            QCoreApplication::translate("MainWindow", injector_type_source_text(state.type)));
    show(main_window->lbl_resistance_value, main_window->lbl_resistance_unit,
         format_resistance(state.resistance, language));
    show(main_window->lbl_inductance_value, main_window->lbl_inductance_unit,
         format_inductance(state.inductance, language));
    show(main_window->lbl_actuator_current_value, main_window->lbl_actuator_current_unit,
         format_opening_current(state.opening_current, language));
    show(main_window->lbl_opening_time_value, main_window->lbl_opening_time_unit,
         format_opening_time(state.opening_time, language));
}

void process_measurement_data(MainWindow *main_window, const DeviceMessage &message)
{
    if (!message.is_object())
        return;
    const auto injector = message.find("injector");
    if (injector == message.end() || !injector->is_object())
        return;
    if (!main_window->measurement_state_ready)
        initialize_measurement_state(main_window);
    for (const char *key : {"resistance", "inductance", "type", "opening current", "opening time"}) {
        const auto value = injector->find(key);
        if (value != injector->end())
            *main_window->last_coil_data.field(key) = *value;
    }
    update_measurement_ui_values(main_window);
}

void clear_measurement_state(MainWindow *main_window)
{
    initialize_measurement_state(main_window);
    update_measurement_ui_values(main_window);
}
