#pragma once

#include <QCoreApplication>
#include <QString>

#include "core/pulse_model.h"

// Which of the pulse library window's controls may be used now, and for each one that may not,
// why: a control that would do nothing says so in its tooltip rather than being silently grey.
class PulseButtons
{
    Q_DECLARE_TR_FUNCTIONS(ManagePulsesWindow)
public:
    enum class Control
    {
        List,
        Name,
        Count,
        Rate,
        Add,
        Delete,
        Import,
        Export,
        AddStep,
        Single,
        Save,
        SaveAll,
        Run,
        Reset,
        VoltageGraph,
        FetchAgain,
    };

    // What the window knows when it updates its controls.
    struct Facts
    {
        bool busy = false;                   // pulses are arriving from the instrument
        bool connected = false;              // an instrument is connected
        bool usb_mode = false;               // and shows USB Mode, so pulse commands may go out
        const PulseRecord *record = nullptr; // the selected pulse, if any
        bool steps_missing = false;          // its steps have not arrived
        bool state_unknown = false;          // what the instrument holds of it is being asked again
        bool deleting = false;               // a delete of it is on its way
        bool save_waits = false;             // a save of it waits for an earlier operation
        bool library_full = false;
        bool any_modified = false;
        int ppm = kMinPpm;
    };

    struct State
    {
        bool enabled = true;
        QString why; // why it is disabled, or what an enabled one waits for; empty otherwise
    };

    static State state(Control control, const Facts &facts);
    // Why nothing is sent for a pulse whose last change was not answered.
    static QString state_unknown_text();
};
