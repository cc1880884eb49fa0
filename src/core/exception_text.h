#pragma once

#include <QString>

// The words of the exception being handled, for the log line that says what was being done when
// it came: what() of a standard exception, else that it was of another kind. Called inside a
// catch block, `catch (...)` included; outside one it says that there is none.
QString current_exception_text();
