#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "core/device_message.h"
#include "core/measurement_state.h"

class QLabel;

// The last measurement of the connected injector, one row each for its type, resistance, opening
// current and opening time (and inductance, kept up to date but not shown). The session keeps the
// measurement; the panel shows the one it was last given, formatted in the language asked for at
// the moment of showing.
class MeasurementPanel : public QWidget
{
    Q_OBJECT
public:
    enum class Column
    {
        Name,
        Value,
        Unit
    };

    // `language` gives the configured language code ("en", "et", "ru").
    explicit MeasurementPanel(std::function<QString()> language, QWidget *parent = nullptr);

    void show_measurement(const MeasurementState &state);
    // Renews the row names and the values in the current language.
    void retranslate();
    // Shows the values again, in the language configured now.
    void refresh();

    const MeasurementState &shown() const { return state_; }
    // One of the rows' labels by row key ("type", "resistance", "actuator_current",
    // "opening_time", "inductance"); null for an unknown key.
    QLabel *label(const QString &row_key, Column column) const;

private:
    struct Row
    {
        QLabel *name = nullptr;
        QLabel *value = nullptr;
        QLabel *unit = nullptr;
    };

    Row row(const char *key) const;

    std::function<QString()> language_;
    MeasurementState state_;
    QList<std::pair<QString, Row>> rows_;
};
