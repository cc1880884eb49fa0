/*
 * Turns the reasons a pulse was left out of an import or export, and the state of a pulse kept
 * whole, into translated sentences for the pulse library window. reason_text maps each
 * LeftOutReason to a phrase and fills in the matching limit. left_out_line puts the pulse's name,
 * and a step number when there is one, before that phrase. kept_whole picks a first sentence from
 * how the record's whole steps fit, then adds a fixed second one on what may still be done with
 * the pulse.
 */
#include "pulses/pulse_notices.h"

#include "core/outside_text.h"

namespace {

// Limits come from the shared constants rather than from numbers fixed in the text. A value
// outside the listed cases leaves the switch and yields an empty string.
QString reason_text(pulse_files::LeftOutReason reason)
{
    using R = pulse_files::LeftOutReason;
    switch (reason) {
    case R::NoName:
        return PulseNotices::tr("it has no name");
    case R::TooLong:
        return PulseNotices::tr("the name is longer than %1 characters").arg(pulse_files::kMaxImportedNameLength);
    case R::BadCharacters:
        return PulseNotices::tr("the name holds characters that cannot be shown");
    case R::NoSteps:
        return PulseNotices::tr("invalid: it holds no steps");
    case R::NameHeld:
        return PulseNotices::tr("the instrument holds another pulse under this name");
    case R::LibraryFull:
        return PulseNotices::tr("the library already holds %1 pulses").arg(kMaxPulses);
    case R::TooManySteps:
        return PulseNotices::tr("it has more than %1 steps").arg(kMaxSteps);
    case R::UnreadableStep:
        return PulseNotices::tr("the step cannot be read");
    case R::LengthOutOfRange:
        return PulseNotices::tr("the step's time is outside 1 to %1 µs").arg(kMaxStepTimeUs);
    case R::DutyOutOfRange:
        return PulseNotices::tr("the step's duty is outside 0 to %1 %").arg(kMaxPwmPercent);
    case R::CurrentOutOfRange:
        return PulseNotices::tr("the step's current is outside 0 to %1 A").arg(kMaxCurrentA);
    case R::StepsNotArrived:
        return PulseNotices::tr("its steps have not arrived from the instrument");
    }
    return {};
}

} // namespace

QString PulseNotices::left_out_line(const pulse_files::LeftOut &left_out)
{
    // A name that is empty or only white space reads "(no name)"; any other name is quoted after
    // isolated() is applied to it.
    const QString name =
        left_out.name.trimmed().isEmpty() ? tr("(no name)") : QStringLiteral("“%1”").arg(isolated(left_out.name));
    const QString why = reason_text(left_out.reason);
    // A step of 0 or less means the reason concerns the whole pulse, so no step number is written.
    if (left_out.step > 0)
        return tr("%1, step %2: %3").arg(name, QString::number(left_out.step), why);
    return tr("%1: %2").arg(name, why);
}

QString PulseNotices::kept_whole(const PulseRecord &record)
{
    if (!record.kept_whole())
        return {};
    QString what;
    switch (steps_fit(record.whole_steps)) {
    case StepsFit::TooMany:
        what = tr("This pulse has %1 steps; the first %2 are shown.")
                   .arg(record.whole_steps.size())
                   .arg(std::min<qsizetype>(record.steps.size(), kMaxSteps));
        break;
    case StepsFit::None:
        what = tr("This pulse holds no steps.");
        break;
    case StepsFit::Unreadable:
    case StepsFit::Whole:
        what = tr("A step of this pulse cannot be read by this program; the steps it can read are shown.");
        break;
    }
    return what + QLatin1Char(' ') +
           tr("It is kept exactly as the instrument holds it: it can be renamed, exported or deleted here, "
              "not edited or run.");
}
