#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The guidance behind each fault badge: what the fault means, its possible causes and
// solutions, and extra sections for the expert and service modes. Each section is a template
// with numbered fields and the translated texts that fill them; the sections of a mode are
// joined into one template and filled in one pass.

struct TooltipSpec
{
    std::optional<QString> format; // normal section; {0} is the badge text
    QStringList parts;
    std::optional<QString> expert_format; // {0} is the section heading
    QStringList expert_parts;
    std::optional<QString> dev_format; // service section; {0} is the section heading
    QStringList dev_parts;
};

// Tooltip modes.
inline const QString kTooltipModeNormal = QStringLiteral("normal");
inline const QString kTooltipModeExpert = QStringLiteral("expert");
inline const QString kTooltipModeService = QStringLiteral("service");

// The catalogue by fault key, built afresh so its texts follow the language active now.
QMap<QString, TooltipSpec> fault_tooltip_specs();

// Raises every numeric field of the template by `offset`; other fields, conversions and format
// specs stay as they are. An offset of 0 or less returns the template unchanged.
QString shift_format_placeholders(const QString &format, int offset);

// The combined template and parts of the sections shown in `mode`.
std::pair<QString, QStringList> tooltip_format_and_parts(const TooltipSpec &entry, const QString &mode);

// The tooltip of a fault badge as HTML. `label` is the badge text as shown; the parts may use
// {label} and {count}. The label is inserted escaped, as text; the catalogue's texts and their
// translations are inserted unescaped, as they carry markup on purpose.
QString build_fault_tooltip(const QString &error_key, int count, const QString &label, const QString &mode);
