#pragma once

// QCustomPlot's header uses Qt's lower-case keywords, which this project switches off
// (QT_NO_KEYWORDS); lend them for the include only.
#include <QtGlobal>

#if defined(QT_NO_KEYWORDS)
#define signals Q_SIGNALS
#define slots Q_SLOTS
#define emit Q_EMIT
#define foreach Q_FOREACH
#include <qcustomplot.h>
#undef signals
#undef slots
#undef emit
#undef foreach
#else
#include <qcustomplot.h>
#endif
