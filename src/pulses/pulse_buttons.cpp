/*
 * Decides, for each control of the pulse library window, whether it is enabled and, if not, the
 * text that says why, using only the Facts snapshot the window fills. Within each control the
 * checks run in a fixed order, and the first one that fails gives the reason. A busy library
 * disables every control before anything else is checked. Run, Single, Save, Save All, Reset and
 * Fetch Again then require a connected instrument in USB Mode. After that come the selection and
 * the selected record's state.
 */
#include "pulses/pulse_buttons.h"

namespace {

// A disabled state carrying its reason.
PulseButtons::State off(const QString &why)
{
    return {false, why};
}

} // namespace

QString PulseButtons::state_unknown_text()
{
    return tr("The answer to the last change of this pulse was lost. What the instrument holds is "
              "being asked for again; nothing is sent for this pulse until it is known.");
}

PulseButtons::State PulseButtons::state(Control control, const Facts &f)
{
    using C = Control;
    // This covers even the controls that are otherwise always enabled.
    if (f.busy)
        return off(tr("Pulses are arriving from the instrument. Wait until they are all here."));
    // Connected but not in USB Mode gives the second text.
    const QString not_ready = !f.connected ? tr("No instrument is connected.")
                                           : tr("The instrument does not show USB Mode, so nothing can be sent to it.");
    const QString none_selected = tr("Select a pulse first.");
    const QString steps_missing = tr("The steps of this pulse have not arrived from the instrument.");
    const QString deleting = tr("This pulse is being deleted; the instrument has not answered yet.");
    const QString invalid_step = tr("A step of this pulse is outside the allowed time, current or duty.");
    const PulseRecord *rec = f.record;
    switch (control) {
    case C::List:
    case C::Count:
    case C::Rate:
    case C::Import:
    case C::Export:
    case C::VoltageGraph:
        // These are enabled whenever the library is not busy.
        return {};
    case C::Name:
        return f.steps_missing ? off(steps_missing) : State{};
    case C::Add:
        return f.library_full ? off(tr("The library holds %1 pulses, the most the instrument keeps.").arg(kMaxPulses))
                              : State{};
    case C::Delete:
        if (!rec)
            return off(none_selected);
        // A delete names the pulse as the instrument holds it, which is what is not known.
        if (f.state_unknown)
            return off(state_unknown_text());
        return f.deleting ? off(deleting) : State{};
    case C::AddStep:
        if (!rec)
            return off(none_selected);
        if (f.steps_missing)
            return off(steps_missing);
        if (rec->kept_whole())
            return off(tr("This pulse is kept as it came; its steps cannot be changed here."));
        // With kMaxSteps steps already present, adding another is refused.
        return rec->steps.size() >= kMaxSteps ? off(tr("A pulse holds at most %1 steps.").arg(kMaxSteps)) : State{};
    case C::FetchAgain:
        return f.connected && f.usb_mode ? State{} : off(not_ready);
    case C::Single:
    case C::Run:
        if (!(f.connected && f.usb_mode))
            return off(not_ready);
        if (!rec)
            return off(none_selected);
        if (f.steps_missing)
            return off(steps_missing);
        if (rec->kept_whole())
            return off(tr("This pulse is kept as it came; it cannot be checked here, so it is not run."));
        // Run is checked at the chosen rate, while Single passes no rate. If the pulse is valid
        // without a rate but not at it, the message names the rate; otherwise it blames a step.
        if (!pulse_is_valid(*rec, control == C::Run ? std::optional<int>(f.ppm) : std::nullopt))
            return off(control == C::Run && pulse_is_valid(*rec)
                           ? tr("The pulse is too long for %1 pulses per minute.").arg(f.ppm)
                           : invalid_step);
        return {};
    case C::Save:
        if (!(f.connected && f.usb_mode))
            return off(not_ready);
        if (!rec)
            return off(none_selected);
        if (f.state_unknown)
            return off(state_unknown_text());
        if (f.deleting)
            return off(deleting);
        if (!rec->is_modified)
            return off(tr("Nothing to save: the instrument holds this pulse as shown."));
        // Pressing it again changes nothing: it says what it is waiting for.
        if (f.save_waits)
            return {true, tr("This pulse is saved once the instrument has answered its earlier change.")};
        // A modified pulse can still be refused if pulse_can_be_saved rejects it.
        return pulse_can_be_saved(*rec) ? State{} : off(invalid_step);
    case C::SaveAll:
        if (!(f.connected && f.usb_mode))
            return off(not_ready);
        return f.any_modified ? State{} : off(tr("Nothing to save: the instrument holds every pulse as shown."));
    case C::Reset:
        if (!(f.connected && f.usb_mode))
            return off(not_ready);
        if (!rec)
            return off(none_selected);
        // Reset needs a copy on the instrument and an unsaved change.
        if (!rec->ever_saved_to_device)
            return off(tr("This pulse is not on the instrument yet, so there is no copy to go back to."));
        return rec->is_modified ? State{} : off(tr("Nothing to reset: this pulse has no unsaved change."));
    }
    // Reached only for a value outside the listed controls, and gives an enabled state.
    return {};
}
