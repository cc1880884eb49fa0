#pragma once

#include <QLabel>

#include "core/pulse_status_record.h"

// The last pulse test's result in one line, for a window that covers the main window's badges.
class PulseResultLine : public QLabel
{
    Q_OBJECT
public:
    explicit PulseResultLine(QWidget *parent = nullptr);
    void show_status(const PulseStatusRecord &status);
};
