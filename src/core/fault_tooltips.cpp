/*
 * Builds the HTML tooltips for the instrument's fault badges. fault_tooltip_specs maps each fault
 * key to a TooltipSpec: a brace-numbered format and the translated texts that fill it, plus expert
 * and service sections, each numbered from {0}. tooltip_format_and_parts joins the sections the
 * mode asks for. It renumbers the later sections with shift_format_placeholders, so that every
 * placeholder indexes one argument list. build_fault_tooltip fills {label} and {count} inside each
 * part, then fills the joined format, with the escaped label as argument {0}.
 */
#include "core/fault_tooltips.h"

#include <QCoreApplication>

#include "core/py_format.h"

namespace {

// A positional placeholder as the formats write it: field(3) gives {3}.
QString field(int index)
{
    return QStringLiteral("{%1}").arg(index);
}

QString list_items(int first, qsizetype count)
{
    // One list item per placeholder, numbered on from first: list_items(3, 2) gives
    // <li>{3}</li><li>{4}</li>.
    QString out;
    for (qsizetype i = 0; i < count; ++i)
        out += QStringLiteral("<li>") + field(first + int(i)) + QStringLiteral("</li>");
    return out;
}

// Normal section, list form: description, causes heading, causes, solutions heading, solutions.
void set_list_form(TooltipSpec &spec, const QString &description, const QStringList &causes,
                   const QStringList &solutions)
{
    // The description is {1}, the causes heading {2} and the causes start at {3}, so with three
    // causes the solutions heading is {6} and the solutions start at {7}.
    const int solutions_heading = 3 + int(causes.size());
    // {0} is left free for the badge label, which build_fault_tooltip puts in front of these
    // parts.
    spec.format = QStringLiteral("<b>{0}</b><br/><br/>{1}<br/><br/><b>{2}</b><ul>") + list_items(3, causes.size()) +
                  QStringLiteral("</ul><b>") + field(solutions_heading) + QStringLiteral("</b><ul>") +
                  list_items(solutions_heading + 1, solutions.size()) + QStringLiteral("</ul>");
    // The order of parts must follow the numbering of the format: description, causes heading,
    // causes, solutions heading, solutions.
    spec.parts = QStringList{description, QCoreApplication::translate("PulseStatusController", "Possible causes")} +
                 causes + QStringList{QCoreApplication::translate("PulseStatusController", "Possible solutions")} +
                 solutions;
}

// Normal section, paragraph form: description, solutions heading, the one solution.
void set_paragraph_form(TooltipSpec &spec, const QString &description, const QString &solution)
{
    // Same numbering as the list form: {0} label, {1} description, {2} heading, {3} the solution.
    spec.format = QStringLiteral("<b>{0}</b><br/><br/>{1}<br/><br/><b>{2}</b><br/><br/>{3}");
    spec.parts = {description, QCoreApplication::translate("PulseStatusController", "Possible solutions"), solution};
}

std::pair<QString, QStringList> heading_list(const QString &heading, const QStringList &items)
{
    // Numbered from {0} on its own; tooltip_format_and_parts shifts it behind the sections before
    // it.
    return {QStringLiteral("<b>{0}</b><ul>") + list_items(1, items.size()) + QStringLiteral("</ul>"),
            QStringList{heading} + items};
}

void set_expert(TooltipSpec &spec, const QStringList &items)
{
    // std::tie assigns the pair's format and parts to the spec's expert members together.
    std::tie(spec.expert_format, spec.expert_parts) =
        heading_list(QCoreApplication::translate("PulseStatusController", "Expert mode"), items);
}

void set_service(TooltipSpec &spec, const QStringList &items)
{
    std::tie(spec.dev_format, spec.dev_parts) =
        heading_list(QCoreApplication::translate("PulseStatusController", "Service mode"), items);
}

QString combine_section(const std::optional<QString> &format, const QStringList &parts, int &offset,
                        QStringList &all_parts, bool first)
{
    // An absent section format adds no text, but its parts are still appended and counted, so
    // later numbering stays in step with all_parts.
    const QString text = format.value_or(QString());
    all_parts += parts;
    // The first section is not shifted, because its {0} is the label argument and its parts
    // already start at {1}; in a later section, {0} becomes the index of its own first part.
    const QString shifted = first ? text : shift_format_placeholders(text, offset);
    // offset ends as the argument index that the next section's {0} must take.
    offset += int(parts.size());
    return shifted;
}

} // namespace

QMap<QString, TooltipSpec> fault_tooltip_specs()
{
    QMap<QString, TooltipSpec> specs;

    // Each call translates anew with the language installed at that moment; texts shared by
    // several faults are translated once per call.
    const QString ppm_too_high = QCoreApplication::translate("PulseStatusController", "Pulses per minute is too high.");
    const QString pulse_too_long = QCoreApplication::translate("PulseStatusController", "Pulse length is too long.");
    const QString lower_ppm = QCoreApplication::translate("PulseStatusController", "Lower the pulses per minute.");
    const QString shorten_pulse = QCoreApplication::translate("PulseStatusController", "Shorten the pulse length.");
    const QString bad_cable = QCoreApplication::translate("PulseStatusController", "Improperly connected cable.");
    const QString foreign_objects =
        QCoreApplication::translate("PulseStatusController", "Foreign objects or liquids on the connector.");
    const QString broken_injector = QCoreApplication::translate("PulseStatusController", "Broken injector.");
    const QString check_connector =
        QCoreApplication::translate("PulseStatusController", "Check cable and connector for foreign objects.");
    const QString check_cable = QCoreApplication::translate(
        "PulseStatusController", "Check that the cable is properly connected to the injector.");
    const QString update_firmware =
        QCoreApplication::translate("PulseStatusController", "Update firmware to the latest version.");
    const QString verify_60v = QCoreApplication::translate(
        "PulseStatusController", "Run diagnostics to verify 60 V power supply functionality.");
    const QString verify_14v = QCoreApplication::translate(
        "PulseStatusController", "Run diagnostics to verify 14 V power supply functionality.");
    const QString disable_supply_detection =
        QCoreApplication::translate("PulseStatusController", "Disable power supply fault detection.");
    const QString update_everything =
        QCoreApplication::translate("PulseStatusController", "Update software and firmware to the latest version.");

    {
        // specs[key] inserts a default TooltipSpec, which the set_ helpers then fill.
        TooltipSpec &spec = specs[QStringLiteral("60V")];
        set_list_form(spec,
                      QCoreApplication::translate("PulseStatusController",
                                                  "60 V power supply wasn't able to reach target voltage between "
                                                  "test pulses."),
                      {ppm_too_high, pulse_too_long,
                       QCoreApplication::translate("PulseStatusController", "Unsuitable test pulse for the injector.")},
                      {lower_ppm, shorten_pulse});
        // For 60V the normal section uses arguments 1 to 8, so once joined the expert heading
        // becomes {9}, its item {10}, and the service heading {11}.
        set_expert(spec, {disable_supply_detection});
        set_service(spec, {verify_60v});
    }
    {
        TooltipSpec &spec = specs[QStringLiteral("14V")];
        set_list_form(spec,
                      QCoreApplication::translate("PulseStatusController",
                                                  "14 V power supply wasn't able to reach target voltage between "
                                                  "test pulses."),
                      {ppm_too_high, pulse_too_long,
                       QCoreApplication::translate("PulseStatusController", "Unsuitable test pulse for the injector.")},
                      {lower_ppm, shorten_pulse});
        set_expert(spec, {disable_supply_detection});
        set_service(spec, {verify_14v});
    }
    // Causes shared by the two start-up faults, S60V and S14V.
    const QStringList start_fault_causes = {
        QCoreApplication::translate("PulseStatusController", "Electronics fault."),
        QCoreApplication::translate("PulseStatusController", "Firmware limitation.")};
    {
        TooltipSpec &spec = specs[QStringLiteral("S60V")];
        set_list_form(spec,
                      QCoreApplication::translate("PulseStatusController",
                                                  "60 V power supply wasn't able to reach target voltage in time "
                                                  "during test setup."),
                      start_fault_causes, {update_firmware});
        // Without set_expert the expert section adds nothing, so expert mode shows only the normal
        // text and service mode adds this after it.
        set_service(spec, {verify_60v});
    }
    {
        TooltipSpec &spec = specs[QStringLiteral("S14V")];
        set_list_form(spec,
                      QCoreApplication::translate("PulseStatusController",
                                                  "14 V power supply wasn't able to reach target voltage in time "
                                                  "during test setup."),
                      start_fault_causes, {update_firmware});
        set_service(spec, {verify_14v});
    }
    {
        TooltipSpec &spec = specs[QStringLiteral("P14V")];
        set_list_form(
            spec,
            QCoreApplication::translate("PulseStatusController", "14 V power supply wasn't able to hold output power."),
            {QCoreApplication::translate("PulseStatusController", "Test equipment's limitation."), broken_injector},
            {QCoreApplication::translate("PulseStatusController", "Lower hold current."),
             QCoreApplication::translate("PulseStatusController", "Lower pulse length."),
             QCoreApplication::translate("PulseStatusController", "Lower pulses per minute.")});
        set_service(spec, {verify_14v});
    }
    {
        // Three causes and two solutions: the normal section runs to {8}, the expert section takes
        // {9} and {10}, and the six service parts below become {11} to {16}.
        TooltipSpec &spec = specs[QStringLiteral("short")];
        set_list_form(spec,
                      QCoreApplication::translate("PulseStatusController", "Short circuit detected on the injector."),
                      {bad_cable, foreign_objects, broken_injector}, {check_connector, check_cable});
        set_expert(spec, {QCoreApplication::translate("PulseStatusController",
                                                      "Disable short circuit detection after verifying that the "
                                                      "injector's resistance is within a valid range.")});
        // Written by hand because it nests lists, which heading_list cannot: {1} and {3} introduce
        // the sub-lists {2} and {4}, {5}.
        spec.dev_format = QStringLiteral(
            "<b>{0}</b><ul><li>{1}</li><ul><li>{2}</li></ul><li>{3}</li><ul><li>{4}</li><li>{5}</li></ul></ul>");
        // Six parts, {0} to {5}, in the order the format above numbers them.
        spec.dev_parts = {
            QCoreApplication::translate("PulseStatusController", "Service mode"),
            QCoreApplication::translate("PulseStatusController", "Remove injector from the device and rerun the "
                                                                 "test. If \"Open Circuit\" error is reported:"),
            broken_injector,
            QCoreApplication::translate("PulseStatusController", "If \"Short Circuit\" error is reported:"),
            QCoreApplication::translate("PulseStatusController", "Broken cable."),
            QCoreApplication::translate("PulseStatusController", "Broken electronics.")};
    }
    {
        TooltipSpec &spec = specs[QStringLiteral("OCP")];
        set_list_form(
            spec, QCoreApplication::translate("PulseStatusController", "Overcurrent detected during PWM step."),
            {bad_cable, foreign_objects,
             QCoreApplication::translate("PulseStatusController", "Injector has lower resistance than expected."),
             broken_injector},
            {check_connector, check_cable});
        // OCP has an expert section but no service section, so service mode shows the same as
        // expert mode.
        set_expert(spec,
                   {QCoreApplication::translate("PulseStatusController", "Increase current limit for PWM steps.")});
    }
    {
        TooltipSpec &spec = specs[QStringLiteral("target")];
        set_list_form(
            spec,
            QCoreApplication::translate("PulseStatusController",
                                        "Target current wasn't reached during one of the pulse steps."),
            {bad_cable, foreign_objects,
             QCoreApplication::translate("PulseStatusController",
                                         "Too high boost or pulse current for the test/injector."),
             broken_injector},
            {check_connector, check_cable,
             QCoreApplication::translate("PulseStatusController", "Verify injector resistance and inductance."),
             QCoreApplication::translate("PulseStatusController", "Lower boost and/or pulse current for the test.")});
    }
    {
        // Seven causes put the solutions heading at {10} and the solutions at {11} to {17}.
        TooltipSpec &spec = specs[QStringLiteral("bad_config")];
        set_list_form(
            spec,
            QCoreApplication::translate("PulseStatusController",
                                        "Pulse configuration isn't supported by the firmware."),
            {QCoreApplication::translate("PulseStatusController", "Pulses per minute is too low or too high."),
             QCoreApplication::translate("PulseStatusController", "Pulse count is too low or too high."),
             QCoreApplication::translate("PulseStatusController", "Pulse length is too short or too long."),
             QCoreApplication::translate("PulseStatusController", "Boost current is too low or too high."),
             QCoreApplication::translate("PulseStatusController", "Pulse current is too low or too high."),
             QCoreApplication::translate("PulseStatusController", "Incompatible firmware version."),
             QCoreApplication::translate("PulseStatusController", "Corrupted pulse test data.")},
            {QCoreApplication::translate("PulseStatusController", "Increase or decrease the pulses per minute."),
             QCoreApplication::translate("PulseStatusController", "Increase or decrease the pulse count."),
             QCoreApplication::translate("PulseStatusController", "Increase or decrease the pulse length."),
             QCoreApplication::translate("PulseStatusController", "Increase or decrease the boost current."),
             QCoreApplication::translate("PulseStatusController", "Increase or decrease the pulse current."),
             update_firmware,
             QCoreApplication::translate("PulseStatusController",
                                         "Disconnect and reconnect USB and check pulse test data.")});
        // Two expert items, so the expert section spans {0} to {2} before shifting.
        set_expert(spec,
                   {QCoreApplication::translate("PulseStatusController",
                                                "One of the configured test steps aren't supported by the firmware."),
                    QCoreApplication::translate("PulseStatusController", "Too few or too many test steps.")});
    }
    {
        TooltipSpec &spec = specs[QStringLiteral("HiZ")];
        set_list_form(
            spec, QCoreApplication::translate("PulseStatusController", "Current wasn't detected during test pulse."),
            {bad_cable, foreign_objects, broken_injector}, {check_connector, check_cable});
        // In expert mode HiZ adds nothing; in service mode its five service parts follow the
        // normal section's {8} as {9} to {13}.
        set_service(spec, {QCoreApplication::translate("PulseStatusController", "Perform calibration."), verify_60v,
                           verify_14v,
                           QCoreApplication::translate("PulseStatusController",
                                                       "If all the diagnostics and calibration pass, then the "
                                                       "injector is most likely at fault.")});
    }
    {
        TooltipSpec &spec = specs[QStringLiteral("timing")];
        set_list_form(spec,
                      QCoreApplication::translate("PulseStatusController",
                                                  "Performing and processing pulse took longer than the allowed "
                                                  "time window."),
                      {ppm_too_high, pulse_too_long},
                      {lower_ppm, shorten_pulse,
                       QCoreApplication::translate("PulseStatusController", "Disable live pulse graph.")});
    }
    // ADC and DMA get the same texts; each key receives its own copy of the spec.
    for (const QString key : {QStringLiteral("ADC"), QStringLiteral("DMA")}) {
        TooltipSpec &spec = specs[key];
        set_paragraph_form(spec,
                           QCoreApplication::translate("PulseStatusController",
                                                       "Firmware or electronics fault. If this error occurs "
                                                       "repeatedly, please contact support and give specific "
                                                       "instructions how this error can be reproduced."),
                           update_everything);
        // The leading breaks separate the service text from the paragraph above, which ends in
        // plain text rather than a list.
        spec.dev_format = QStringLiteral("<br/><br/><b>{0}</b><br/><br/>{1}");
        spec.dev_parts = {QCoreApplication::translate("PulseStatusController", "Service mode"),
                          QCoreApplication::translate("PulseStatusController",
                                                      "There is a low possibility that electronics is damaged.")};
    }
    {
        // With no expert or service section, every mode shows the same tooltip.
        TooltipSpec &spec = specs[QStringLiteral("internal")];
        set_paragraph_form(spec,
                           QCoreApplication::translate("PulseStatusController",
                                                       "Internal firmware fault. If this error occurs repeatedly, "
                                                       "please contact support and give specific instructions how "
                                                       "this error can be reproduced."),
                           update_everything);
    }
    return specs;
}

QString shift_format_placeholders(const QString &format, int offset)
{
    // A zero or negative offset returns the text untouched, so no field can drop below {0}.
    if (offset <= 0)
        return format;
    QString out;
    // Pieces are taken by value, so the field name can be changed before the piece is written
    // back.
    for (PyFormatPiece piece : py_format_parse(format)) {
        // Only names made of digits alone are shifted; named fields such as {label} keep their
        // text.
        bool numeric = piece.has_field && !piece.field_name.isEmpty();
        for (QChar c : piece.field_name)
            numeric = numeric && c.unicode() >= '0' && c.unicode() <= '9';
        bool ok = false;
        // A number past the qint64 range fails toLongLong, and that field is left as it was.
        const qint64 number = numeric ? piece.field_name.toLongLong(&ok) : 0;
        if (numeric && ok)
            piece.field_name = QString::number(number + offset);
        out += py_format_field_text(piece);
    }
    return out;
}

std::pair<QString, QStringList> tooltip_format_and_parts(const TooltipSpec &entry, const QString &mode)
{
    // Service mode includes the expert section too; any other mode text shows the normal section
    // only.
    const bool with_expert = mode == kTooltipModeExpert || mode == kTooltipModeService;
    const bool with_service = mode == kTooltipModeService;
    // Starts at 1 because argument 0 is the label, which build_fault_tooltip puts in front of the
    // parts.
    int offset = 1;
    QStringList parts;
    QString format =
        combine_section(entry.format.value_or(QStringLiteral("<b>{0}</b>")), entry.parts, offset, parts, true);
    if (with_expert)
        format += combine_section(entry.expert_format, entry.expert_parts, offset, parts, false);
    if (with_service)
        format += combine_section(entry.dev_format, entry.dev_parts, offset, parts, false);
    return {format, parts};
}

QString build_fault_tooltip(const QString &error_key, int count, const QString &label, const QString &mode)
{
    // value() gives a default TooltipSpec for a key not in the map, so an unknown fault key still
    // yields a tooltip showing its label.
    const TooltipSpec entry = fault_tooltip_specs().value(error_key);
    const auto [format, parts] = tooltip_format_and_parts(entry, mode);
    // The badge text carries the instrument's count; it goes into HTML as text.
    const QString label_html = label.toHtmlEscaped();
    // Parts may name the label and the count; the count is passed as an integer, not as text.
    const QMap<QString, PyFormatValue> named = {{QStringLiteral("label"), label_html},
                                                {QStringLiteral("count"), qint64(count)}};
    // Argument 0 is the escaped label, and each formatted part becomes the argument at its index,
    // matching the numbering tooltip_format_and_parts built.
    QList<PyFormatValue> arguments{label_html};
    for (const QString &part : parts)
        arguments.append(py_format(part, {}, named));
    // The joined format is filled last, each {n} taking arguments[n].
    return QStringLiteral("<html><body>") + py_format(format, arguments) + QStringLiteral("</body></html>");
}
