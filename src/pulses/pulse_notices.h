#pragma once

#include <QCoreApplication>
#include <QString>

#include "core/pulse_files.h"
#include "core/pulse_model.h"

// What the pulse library window says about a pulse it cannot take or show whole, in the window's
// own translation context.
class PulseNotices
{
    Q_DECLARE_TR_FUNCTIONS(ManagePulsesWindow)
public:
    // Why a pulse was left out of an import or an export, after its name.
    static QString left_out_line(const pulse_files::LeftOut &left_out);
    // What the window says over a pulse kept whole; empty for any other.
    static QString kept_whole(const PulseRecord &record);
};
