#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/csv_table.h"
#include "core/test_set.h"

// The words and numbers of a test set as the window, the printed report and the table's CSV
// show them, so the three always agree. Texts follow the language active when they are asked
// for; values use the units and prefixes of the measurement panel.
class ReportTexts
{
    Q_DECLARE_TR_FUNCTIONS(ReportTexts)
public:
    enum Column
    {
        Name,
        Type,
        Resistance,
        OpeningCurrent,
        OpeningTime,
        PulseTest,
        Faults,
        Verdict,
        ColumnCount
    };

    static QString column_title(Column column);
    // "Injector %1": the default name of a new entry.
    static QString default_name_pattern();

    // A compared value as the panel shows it ("1.52 Ω"), "-" when unknown.
    static QString value_text(const InjectorEntry &entry, ComparedValue value, const QString &language);
    // "+3.1 %" (never a locale's comma); empty when there is no deviation.
    static QString deviation_text(std::optional<double> deviation);
    static QString type_text(const InjectorEntry &entry);
    // "Passed: 95, failed: 5" with the state.
    static QString pulse_text(const InjectorEntry &entry);
    // The fault badges as shown, each with its count: "Short circuit, Open circuit (3)".
    static QString faults_text(const InjectorEntry &entry);
    // The entry's verdict in words: "within tolerance", or "outside tolerance: " and each value
    // outside with its deviation; "not compared" when no value has a deviation.
    static QString verdict_text(const TestSet &set, std::size_t row);
    // The mark before a value outside the tolerance, so that a black-and-white print shows it.
    static QString outside_mark();
    // One cell of the table; the compared values carry their deviation, and the mark when outside.
    static QString cell_text(const TestSet &set, std::size_t row, Column column, const QString &language);
    static ComparedValue compared_of(Column column);
    static bool is_compared(Column column);

    // "Step 1: 14 V Boost, 500 µs, 2.00 A".
    static QString step_text(int index, const EditorStep &step, const QString &language);
    static QString mode_text(int mode);
    // The instrument line: serial number, firmware and hardware.
    static QString instrument_text(const InstrumentIdentity &instrument);
    // A name as the legend and the report's table show it: cut with an ellipsis past
    // kShortNameLength characters (a name typed here has at most kMaxNameLength; one from a file
    // may have any length). The details show it whole.
    static QString short_name(const QString &name);
    static constexpr int kShortNameLength = 32;
    static constexpr int kMaxNameLength = 60;
    static QString date_text(const QDateTime &time, const QString &language);

    // The table as CSV: names and words as texts; values as numbers in the instrument's units
    // (mΩ, mA, µs) with their deviations, so a spreadsheet can compute with them.
    static QByteArray table_csv(const TestSet &set, const QString &language, const CsvStyle &style = {});
};
