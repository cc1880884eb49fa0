/*
 * Turns the exception being handled into a short text for log lines.
 */
#include "core/exception_text.h"

#include <exception>

QString current_exception_text()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return QStringLiteral("no exception");
    try {
        // Rethrowing is the only way to learn the type of the object an exception_ptr holds.
        std::rethrow_exception(current);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("an exception that is not a std::exception");
    }
}
