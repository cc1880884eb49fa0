#include "widgets/widgets_log.h"

// Debug lines are for whoever chases a fault and stay off unless asked for; the rest is said.
Q_LOGGING_CATEGORY(lcWidgets, "velora.widgets", QtInfoMsg)
