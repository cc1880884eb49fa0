#pragma once

// Pulse files: the whole library as one JSON object {"pulses": [{"name", "steps"}, ...]}.
// Pure logic apart from the file write itself.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/device_message.h"
#include "core/pulse_model.h"

namespace pulse_files {

struct LeftOut;

// The exact bytes of a pulse file for the library in display order: two-space indent, ASCII
// escapes, reals with a fractional part, no line break after the closing brace. A pulse kept
// whole is written as it came. A pulse whose steps never arrived, or that holds none, is left out
// (with the reason, in `left_out`): a file holds only what is known.
QByteArray export_bytes(const PulseMap &pulses, const QStringList &order, QList<LeftOut> *left_out = nullptr);
// The path an export writes to: ".json" added when the name typed has no suffix.
QString export_path(const QString &chosen);
// Writes the bytes so that a failure leaves any earlier file untouched; the error text on failure.
std::optional<QString> write_file(const QString &path, const QByteArray &bytes);

struct ImportEntry
{
    QString name; // as in the file
    bool steps_is_array = true;
    DeviceMessage steps; // as in the file
};

enum class ParseStatus
{
    Ok,
    Unreadable, // the file or its JSON: error_text holds the reason
    InvalidFormat,
};

struct ParsedFile
{
    ParseStatus status = ParseStatus::Ok;
    QString error_text;
    // Not JSON at all: where the text stopped making sense (1-based; 0 when unknown).
    bool not_json = false;
    int error_line = 0;
    int error_column = 0;
    QList<ImportEntry> entries; // object entries only, in file order
};

ParsedFile read_file(const QString &path);
ParsedFile parse_bytes(const QByteArray &bytes);

enum class ConflictStrategy
{
    Override,
    Skip,
};

// True when any entry's name is already the name of a pulse in the library.
bool has_name_conflict(const PulseMap &pulses, const QList<ImportEntry> &entries);
// Those names, once each, in file order.
QStringList conflicting_names(const PulseMap &pulses, const QList<ImportEntry> &entries);

// Why a pulse was not imported, or not exported.
enum class LeftOutReason
{
    NoName,
    TooLong,
    BadCharacters,
    NoSteps,  // none, or not a list: nothing to make a pulse of
    NameHeld, // another pulse holds the name on the instrument, or a save is taking it
    LibraryFull,
    TooManySteps,
    UnreadableStep,   // not a step, or its mode or length not a whole number
    LengthOutOfRange, // beyond what the editor allows
    DutyOutOfRange,
    CurrentOutOfRange,
    StepsNotArrived, // export: the instrument has not sent them
};

struct LeftOut
{
    QString name;
    LeftOutReason reason;
    int step = 0; // the step at fault, from 1; 0: the pulse as a whole
};

// The longest name an import takes: any name the instrument can list up to this, spaces and
// other alphabets included (the rules for a name typed here are stricter).
inline constexpr int kMaxImportedNameLength = 64;

// The steps of a file's entry as the editor holds them, or why the entry is refused. Nothing is
// scaled or dropped: a value outside what the editor allows refuses the whole entry.
struct ImportedSteps
{
    QList<EditorStep> steps;
    std::optional<LeftOut> refusal; // `name` left empty
};
ImportedSteps steps_for_import(const ImportEntry &entry);

// Merges the file's pulses into the library; returns the names stored, in file order.
// A name not in the library but taken (pulse_name_taken with `reserved`) is skipped: storing a
// new pulse under it would overwrite another pulse on the instrument. Every entry not stored,
// other than those the user chose to skip, goes to `left_out` with the reason.
QStringList merge_into(PulseMap &pulses, QStringList &order, const QList<ImportEntry> &entries,
                       ConflictStrategy strategy, const QSet<QString> &reserved = {},
                       QList<LeftOut> *left_out = nullptr);

} // namespace pulse_files
