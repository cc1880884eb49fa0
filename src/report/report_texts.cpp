/*
 * Turns a test set's entries into the words and numbers that the window's table, the printed
 * report and the CSV export share. A compared cell is built from the entry's formatted value, its
 * deviation from entry_deviation and the set's tolerance, so the warning mark, the verdict and the
 * CSV's "Outside tolerance" column all rest on the same inputs. Words go through tr() when asked
 * for, while type and step-mode names are looked up in the "MainWindow" and "StepEditor"
 * translation contexts so they match those screens. For print, non-breaking spaces keep numbers
 * with their units, years keep four digits and long names are cut.
 */
#include "report/report_texts.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "core/measurement_format.h"
#include "core/outside_text.h"
#include "core/pulse_status_model.h"

QString ReportTexts::column_title(Column column)
{
    switch (column) {
    case Name:
        return tr("Injector");
    case Type:
        return tr("Type");
    case Resistance:
        return tr("Resistance");
    case OpeningCurrent:
        return tr("Opening current");
    case OpeningTime:
        return tr("Opening time");
    case PulseTest:
        return tr("Pulse test");
    case Faults:
        return tr("Pulse test faults");
    case Verdict:
        return tr("Verdict");
    // ColumnCount is not a real column; it, like any value outside the enum, gets an empty title.
    case ColumnCount:
        break;
    }
    return QString();
}

QString ReportTexts::default_name_pattern()
{
    return tr("Injector %1");
}

// compared_raw supplies the device's message for the chosen value, and the switch picks that
// value's formatter. When the formatter gives no unit, only the value is returned, so no trailing
// space is left.
QString ReportTexts::value_text(const InjectorEntry &entry, ComparedValue value, const QString &language)
{
    const DeviceMessage &raw = compared_raw(entry, value);
    MeasurementText text;
    switch (value) {
    case ComparedValue::Resistance:
        text = format_resistance(raw, language);
        break;
    case ComparedValue::OpeningCurrent:
        text = format_opening_current(raw, language);
        break;
    case ComparedValue::OpeningTime:
        text = format_opening_time(raw, language);
        break;
    }
    // A value and its unit, like a deviation and its sign, never break apart across lines.
    return text.unit.isEmpty() ? text.value : text.value + QChar(QChar::Nbsp) + text.unit;
}

QString ReportTexts::deviation_text(std::optional<double> deviation)
{
    if (!deviation)
        return QString();
    // An absurd value's deviation can overflow, or run to a dozen digits; it is shown as such.
    if (!std::isfinite(*deviation) || std::abs(*deviation) >= 1e6)
        return tr("out of range");
    // Rounded first, so that -0.04 does not read "-0.0 %".
    double rounded = std::round(*deviation * 10.0) / 10.0;
    if (rounded == 0.0)
        rounded = 0.0;
    // The number is formatted from the absolute value and the sign is chosen apart. For example,
    // 3.14 gives 31.4, which rounds to 31 and reads "+3.1 %"; -2.25 gives -22.5, which rounds away
    // from zero to -23 and reads "−2.3 %"; a value that rounds to zero gets no sign.
    const QString number = QString::number(std::abs(rounded), 'f', 1);
    // The negative sign is the typographic minus, not the ASCII hyphen.
    const QString sign = rounded > 0 ? QStringLiteral("+") : (rounded < 0 ? QString::fromUtf8("−") : QString());
    return sign + number + QChar(QChar::Nbsp) + QLatin1Char('%');
}

QString ReportTexts::type_text(const InjectorEntry &entry)
{
    // injector_type_source_text gives the untranslated text and "MainWindow" is the context it is
    // translated in, so the name reads as the main window shows it.
    return QCoreApplication::translate("MainWindow", injector_type_source_text(entry.measurement.type));
}

QString ReportTexts::pulse_text(const InjectorEntry &entry)
{
    // "Not run" only when the state is "not_started" and both counters are zero; a "not_started"
    // state that still has counts shows them.
    if (entry.pulse.state == QLatin1String("not_started") && entry.pulse.success == 0 && entry.pulse.failed == 0)
        return tr("Not run");
    return tr("%1, passed %2, failed %3")
        .arg(pulse_state_text(entry.pulse.state), QString::number(entry.pulse.success),
             QString::number(entry.pulse.failed));
}

QString ReportTexts::faults_text(const InjectorEntry &entry)
{
    QStringList badges;
    // Keys with a zero count are left out, so an entry whose counts are all zero reads "None". The
    // badges keep the iteration order of entry.pulse.errors.
    for (const auto &[key, count] : entry.pulse.errors)
        if (count > 0)
            badges.append(pulse_error_badge_text(key, count));
    return badges.isEmpty() ? tr("None") : badges.join(QStringLiteral(", "));
}

QString ReportTexts::outside_mark()
{
    // The non-breaking space keeps the mark on the same line as the value it precedes.
    return QStringLiteral("⚠") + QChar(QChar::Nbsp);
}

QString ReportTexts::verdict_text(const TestSet &set, std::size_t row)
{
    // Becomes true as soon as any of the three values has a deviation, even one within tolerance;
    // only when none has one is the entry "not compared".
    bool compared = false;
    QStringList outside;
    // The columns are walked in table order. For example, if only the resistance is outside at
    // +12.0 %, the text is "outside tolerance: resistance +12.0 %".
    for (const Column column : {Resistance, OpeningCurrent, OpeningTime}) {
        const std::optional<double> deviation = entry_deviation(set, row, compared_of(column));
        compared = compared || deviation.has_value();
        if (!outside_tolerance(deviation, set.tolerance_percent))
            continue;
        QString name;
        switch (column) {
        case Resistance:
            name = tr("resistance");
            break;
        case OpeningCurrent:
            name = tr("opening current");
            break;
        // Only OpeningTime reaches this branch, since the loop lists just the three compared
        // columns.
        default:
            name = tr("opening time");
            break;
        }
        outside.append(name + QLatin1Char(' ') + deviation_text(deviation));
    }
    if (!outside.isEmpty())
        return tr("outside tolerance: %1").arg(outside.join(QStringLiteral(", ")));
    return compared ? tr("within tolerance") : tr("not compared");
}

ComparedValue ReportTexts::compared_of(Column column)
{
    // Any column other than Resistance and OpeningCurrent maps to OpeningTime. The calls shown
    // pass only compared columns, checked with is_compared or by the case labels.
    if (column == Resistance)
        return ComparedValue::Resistance;
    if (column == OpeningCurrent)
        return ComparedValue::OpeningCurrent;
    return ComparedValue::OpeningTime;
}

bool ReportTexts::is_compared(Column column)
{
    return column == Resistance || column == OpeningCurrent || column == OpeningTime;
}

QString ReportTexts::cell_text(const TestSet &set, std::size_t row, Column column, const QString &language)
{
    // at() throws std::out_of_range for a row past the entries rather than reading outside them.
    const InjectorEntry &entry = set.entries.at(row);
    switch (column) {
    case Name:
        return entry.name;
    case Type:
        return type_text(entry);
    case Resistance:
    case OpeningCurrent:
    case OpeningTime: {
        const QString value = value_text(entry, compared_of(column), language);
        const std::optional<double> deviation = entry_deviation(set, row, compared_of(column));
        if (!deviation)
            return value;
        const QString mark = outside_tolerance(deviation, set.tolerance_percent) ? outside_mark() : QString();
        // A value outside the tolerance reads, for example, "⚠ 1.52 Ω (+12.0 %)". The mark carries
        // its own non-breaking space, so there is no space before the value.
        return QStringLiteral("%1%2 (%3)").arg(mark, value, deviation_text(deviation));
    }
    case PulseTest:
        return pulse_text(entry);
    case Faults:
        return faults_text(entry);
    case Verdict:
        return verdict_text(set, row);
    case ColumnCount:
        break;
    }
    return QString();
}

QString ReportTexts::mode_text(int mode)
{
    // The stored mode is mapped to a single channel before the names are looked up, and both
    // measure modes read "Debug". An unknown mode shows the raw number it was given, not the
    // mapped one.
    switch (to_single_channel_mode(mode)) {
    case kHighVoltagePwm:
        return QCoreApplication::translate("StepEditor", "60 V PWM");
    case kHighVoltageBoostCurrent:
        return QCoreApplication::translate("StepEditor", "60 V Boost");
    case kHighVoltageConstantCurrent:
        return QCoreApplication::translate("StepEditor", "60 V Constant Current");
    case kHighVoltageLinearSlope:
        return QCoreApplication::translate("StepEditor", "60 V Slope");
    case kLowVoltagePwm:
        return QCoreApplication::translate("StepEditor", "14 V PWM");
    case kLowVoltageBoostCurrent:
        return QCoreApplication::translate("StepEditor", "14 V Boost");
    case kLowVoltageConstantCurrent:
        return QCoreApplication::translate("StepEditor", "14 V Constant Current");
    case kLowVoltageLinearSlope:
        return QCoreApplication::translate("StepEditor", "14 V Slope");
    case kMeasureHighVoltage:
    case kMeasureLowVoltage:
        return QCoreApplication::translate("StepEditor", "Debug");
    default:
        break;
    }
    return tr("Mode %1").arg(mode);
}

QString ReportTexts::step_text(int index, const EditorStep &step, const QString &language)
{
    const QChar space(QChar::Nbsp);
    // PWM steps show their duty from step.pwm in percent; the others show step.current in amperes,
    // with the language's form of the unit from format_unit.
    const QString setting = is_pwm_mode(step.mode)
                                ? QString::number(step.pwm, 'f', kPwmDecimals) + space + QLatin1Char('%')
                                : QString::number(step.current, 'f', kCurrentDecimals) + space +
                                      format_unit(QStringLiteral("A"), QString(), language);
    // The index counts from 0 and is shown from 1. The length is printed as a bare whole number
    // before "μs".
    return tr("Step %1: %2, %3 μs, %4")
        .arg(QString::number(index + 1), mode_text(step.mode), QString::number(step.length), setting);
}

QString ReportTexts::short_name(const QString &name)
{
    // size() counts UTF-16 code units. A 40-unit name keeps its first 31 units plus the ellipsis,
    // 32 in all.
    if (name.size() <= kShortNameLength)
        return name;
    qsizetype keep = kShortNameLength - 1;
    // If the last unit kept is a high surrogate, it is dropped as well so that a surrogate pair is
    // not split, and the name then shows 30 units plus the ellipsis.
    if (name.at(keep - 1).isHighSurrogate())
        --keep; // never half a character
    return name.left(keep) + QChar(0x2026);
}

QString ReportTexts::instrument_text(const InstrumentIdentity &instrument)
{
    // An empty field prints "-" so that the line keeps all three parts.
    const auto known = [](const QString &text) { return text.isEmpty() ? QStringLiteral("-") : isolated(text); };
    return tr("Serial number %1, firmware %2, hardware %3")
        .arg(known(instrument.serial_number), known(instrument.firmware), known(instrument.hardware));
}

QString ReportTexts::date_text(const QDateTime &time, const QString &language)
{
    if (!time.isValid())
        return QStringLiteral("-");
    // All four digits of the year in every language: "17.12.26" could be any century. English
    // names the month, so a page printed on either side of the Atlantic reads one way.
    const QLocale locale(language);
    // English uses one fixed pattern with the month's name. The other languages use the locale's
    // short format, which may have a two-digit year such as "dd.MM.yy HH:mm".
    QString format = language == QLatin1String("en") ? QStringLiteral("d MMM yyyy HH:mm")
                                                     : locale.dateTimeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    // The stored time is shown in the computer's local time.
    return locale.toString(time.toLocalTime(), format);
}

QByteArray ReportTexts::table_csv(const TestSet &set, const QString &language, const CsvStyle &style)
{
    // 14 columns: each compared value's header carries its unit with a prefix (milliohm,
    // milliampere, microsecond), and a deviation column follows it. The rows below must append
    // their cells in the same order.
    const QList<CsvCell> header = {
        column_title(Name),
        column_title(Type),
        QStringLiteral("%1 (%2)").arg(column_title(Resistance),
                                      format_unit(QStringLiteral("\u03A9"), QStringLiteral("m"), language)),
        tr("%1 deviation (%)").arg(column_title(Resistance)),
        QStringLiteral("%1 (%2)").arg(column_title(OpeningCurrent),
                                      format_unit(QStringLiteral("A"), QStringLiteral("m"), language)),
        tr("%1 deviation (%)").arg(column_title(OpeningCurrent)),
        QStringLiteral("%1 (%2)").arg(column_title(OpeningTime),
                                      format_unit(QStringLiteral("s"), QStringLiteral("\u03BC"), language)),
        tr("%1 deviation (%)").arg(column_title(OpeningTime)),
        tr("Outside tolerance"),
        column_title(PulseTest),
        tr("Passed"),
        tr("Failed"),
        column_title(Faults),
        tr("Time")};
    QList<QList<CsvCell>> rows;
    for (std::size_t i = 0; i < set.entries.size(); ++i) {
        const InjectorEntry &e = set.entries[i];
        QList<CsvCell> row = {e.name, type_text(e)};
        for (const ComparedValue v :
             {ComparedValue::Resistance, ComparedValue::OpeningCurrent, ComparedValue::OpeningTime}) {
            const auto number = measurement_number(compared_raw(e, v));
            // An unknown value or deviation is left as an empty cell, not a zero, so a spreadsheet
            // does not count it.
            row.append(number ? CsvCell(*number) : CsvCell());
            const auto deviation = entry_deviation(set, i, v);
            // Deviations are rounded to two decimals, so 3.14159 becomes 3.14; the table's text
            // shows one.
            row.append(deviation ? CsvCell(std::round(*deviation * 100.0) / 100.0) : CsvCell());
        }
        row.append(entry_outside_tolerance(set, i) ? tr("yes") : tr("no"));
        // Only the state's words go here; the pass and fail counts follow as number cells of their
        // own.
        row.append(pulse_state_text(e.pulse.state));
        row.append(CsvCell(double(e.pulse.success)));
        row.append(CsvCell(double(e.pulse.failed)));
        row.append(faults_text(e));
        // Times are written in UTC as ISO 8601 whatever the language, and an invalid time gives an
        // empty cell.
        row.append(e.time.isValid() ? e.time.toUTC().toString(Qt::ISODate) : QString());
        rows.append(row);
    }
    return csv_document(header, rows, style);
}
