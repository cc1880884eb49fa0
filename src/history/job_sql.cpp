/*
 * Small helpers the job database's queries share: times in milliseconds, typed NULLs and non-null
 * texts for binding, folded LIKE patterns and readable errors.
 */
#include "history/job_sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "core/clock.h"
#include "core/measurement_format.h"
#include "history/job_comparison.h"

namespace job_sql {

qint64 now_ms()
{
    return static_cast<qint64>(clock_source::wall_seconds() * 1000.0);
}

QDateTime utc_of(const QVariant &ms)
{
    return ms.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), Qt::UTC);
}

QVariant number_or_null(const DeviceMessage &raw)
{
    const auto n = measurement_number(raw);
    // The NULL carries the double type so the bound column keeps its type; NaN and infinities
    // become NULL too.
    return n && std::isfinite(*n) ? QVariant(*n) : QVariant(QMetaType(QMetaType::Double));
}

QString fold(const QString &text)
{
    return injector_key(text);
}

QVariant text_value(const QString &text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

QString contains_pattern(const QString &text)
{
    QString escaped = fold(text);
    // Backslashes are doubled first, so the escapes added for % and _ are not escaped again: a
    // text folding to "a_b" gives "%a\_b%".
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString error_of(const QSqlQuery &query)
{
    const QSqlError e = query.lastError();
    // The driver's own message is preferred, and Qt's combined text is the fallback.
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return text.isEmpty() ? QStringLiteral("the database did not answer") : text;
}

} // namespace job_sql
