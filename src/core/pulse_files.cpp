/*
 * Turns the pulse library into the bytes of a pulse file and back, and merges a file's pulses into
 * the library. Export walks the display order and writes only pulses whose steps are known.
 * Reading goes through a size-bounded file read, a limited JSON parse and a shape check that
 * yields ImportEntry values in file order. merge_into checks each entry's name and, through
 * steps_for_import, its steps, then stores the accepted ones into the caller's PulseMap and order
 * list and reports each refusal in left_out. has_name_conflict and conflicting_names let the
 * caller pick a ConflictStrategy before merging.
 */
#include "core/pulse_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

#include "core/bounded_file.h"
#include "core/json_input.h"

namespace pulse_files {

// A pulse file is small (30 pulses of 6 steps); anything far larger is not one of ours and is not
// read into memory whole.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// A name in the order with no record is passed over without a left_out entry; every other skipped
// pulse is reported.
QByteArray export_bytes(const PulseMap &pulses, const QStringList &order, QList<LeftOut> *left_out)
{
    DeviceMessage list = DeviceMessage::array();
    for (const QString &n : order) {
        const auto it = pulses.constFind(n);
        if (it == pulses.constEnd())
            continue;
        const auto leave_out = [&](LeftOutReason why) {
            if (left_out)
                left_out->append({n, why});
        };
        // Only a record read from the instrument or made here has steps worth writing; a name
        // known only from the list has none yet.
        if (!(it->loaded_from_device || it->is_new)) {
            leave_out(LeftOutReason::StepsNotArrived);
            continue;
        }
        // An entry without steps would come back from an import as made-up ones.
        const DeviceMessage steps = device_steps(*it);
        if (!steps.is_array() || steps.empty()) {
            leave_out(LeftOutReason::NoSteps);
            continue;
        }
        DeviceMessage entry = DeviceMessage::object();
        entry["name"] = it->name.toStdString();
        entry["steps"] = steps;
        list.push_back(entry);
    }
    DeviceMessage root = DeviceMessage::object();
    root["pulses"] = list;
    // Indent of two spaces with ASCII escapes; text that is not valid UTF-8 is replaced rather
    // than making the dump fail.
    const std::string text = root.dump(2, ' ', true, DeviceMessage::error_handler_t::replace);
    return QByteArray::fromStdString(text);
}

ImportedSteps steps_for_import(const ImportEntry &entry)
{
    ImportedSteps out;
    // Clearing the steps gathered so far means a refused entry never carries a partial list; step
    // 0 blames the entry as a whole.
    const auto refuse = [&out](LeftOutReason why, int step = 0) {
        out.steps.clear();
        out.refusal = LeftOut{QString(), why, step};
        return out;
    };
    if (!entry.steps_is_array || !entry.steps.is_array() || entry.steps.empty())
        return refuse(LeftOutReason::NoSteps);
    if (entry.steps.size() > std::size_t(kMaxSteps))
        return refuse(LeftOutReason::TooManySteps);
    // Counted from 1 before any check, so a fault in the first step reports step 1.
    int number = 0;
    for (const auto &raw : entry.steps) {
        ++number;
        const std::optional<EditorStep> step = device_step_to_ui(raw);
        if (!step)
            return refuse(LeftOutReason::UnreadableStep, number);
        if (step->length < 1 || step->length > kMaxStepTimeUs)
            return refuse(LeftOutReason::LengthOutOfRange, number);
        // Read as written: the instrument's older units are not guessed at in a file.
        const auto value = [&raw](const char *key) -> std::optional<double> {
            if (!raw.contains(key))
                return 0.0;
            return read_real(raw[key]);
        };
        const std::optional<double> pwm = value("pwm");
        const std::optional<double> current = value("current");
        if (!pwm || !current)
            return refuse(LeftOutReason::UnreadableStep, number);
        // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
        if (!(*pwm >= 0.0 && *pwm <= kMaxPwmPercent))
            return refuse(LeftOutReason::DutyOutOfRange, number);
        if (!(*current >= 0.0 && *current <= kMaxCurrentA))
            return refuse(LeftOutReason::CurrentOutOfRange, number);
        out.steps.append(*step);
    }
    return out;
}

QString export_path(const QString &chosen)
{
    // The last separator of either kind, or -1 when there is none, so mid(0) takes the whole text.
    // Example: "dir.v2/pulse" gives "pulse", which has no dot, so ".json" is added.
    const qsizetype slash = std::max(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\')));
    const QString file_name = chosen.mid(slash + 1);
    // A leading dot names a hidden file, not a suffix.
    if (chosen.isEmpty() || file_name.lastIndexOf(QLatin1Char('.')) > 0)
        return chosen;
    return chosen + QStringLiteral(".json");
}

std::optional<QString> write_file(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write or a cancel leaves an earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // The error text is taken before cancelWriting, which could otherwise change it.
        const QString err = file.errorString();
        file.cancelWriting();
        return err;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

namespace {
QString too_large_text()
{
    return QCoreApplication::translate("ManagePulsesWindow", "The file is too large.");
}

// The parser reports the line and column, or only the byte, where the text stopped being JSON.
void locate_error(const QByteArray &bytes, const std::string &reason, ParsedFile &out)
{
    // Static, so each pattern is compiled once and reused on later errors.
    static const QRegularExpression line_column(QStringLiteral("line (\\d+), column (\\d+)"));
    static const QRegularExpression byte(QStringLiteral("at byte (\\d+)"));
    const QString text = QString::fromStdString(reason);
    if (const auto m = line_column.match(text); m.hasMatch()) {
        out.error_line = m.captured(1).toInt();
        out.error_column = m.captured(2).toInt();
        return;
    }
    if (const auto m = byte.match(text); m.hasMatch()) {
        const qsizetype at = std::min<qsizetype>(m.captured(1).toLongLong(), bytes.size());
        const QByteArray before = bytes.left(std::max<qsizetype>(at - 1, 0));
        out.error_line = static_cast<int>(before.count('\n')) + 1;
        out.error_column = static_cast<int>(before.size() - (before.lastIndexOf('\n') + 1)) + 1;
    }
}
} // namespace

ParsedFile parse_bytes(const QByteArray &bytes)
{
    ParsedFile out;
    json_input::Parsed parsed =
        json_input::parse(std::string_view(bytes.constData(), size_t(bytes.size())), size_t(kMaxFileBytes));
    // The same limit as the file read, so bytes handed in directly are bounded as well.
    if (parsed.refusal == json_input::Refusal::TooLarge) {
        out.status = ParseStatus::Unreadable;
        out.error_text = too_large_text();
        return out;
    }
    if (parsed.refusal == json_input::Refusal::Invalid) {
        out.status = ParseStatus::Unreadable;
        out.not_json = true;
        out.error_text = QString::fromStdString(parsed.reason);
        locate_error(bytes, parsed.reason, out);
        return out;
    }
    // Nested deeper than any pulse file: whatever it is, it is not one of ours.
    if (parsed.refusal == json_input::Refusal::TooDeep) {
        out.status = ParseStatus::InvalidFormat;
        return out;
    }
    // Reached only when none of the three refusals above applied.
    const DeviceMessage &root = *parsed.value;
    if (!root.is_object() || !root.contains("pulses") || !root["pulses"].is_array()) {
        out.status = ParseStatus::InvalidFormat;
        return out;
    }
    // Entries that are not objects are dropped here, so merge_into never sees or reports them.
    for (const auto &entry : root["pulses"]) {
        if (!entry.is_object())
            continue;
        ImportEntry e;
        // A missing name becomes an empty text, which merge_into refuses as NoName.
        e.name = entry.contains("name") ? json_to_text(entry["name"]) : QString();
        if (entry.contains("steps")) {
            e.steps = entry["steps"];
            e.steps_is_array = e.steps.is_array();
        } else {
            // Missing steps become an empty list that still counts as a list, so steps_for_import
            // refuses them as NoSteps, the same as an empty one; steps of another type keep their
            // value but clear steps_is_array.
            e.steps = DeviceMessage::array();
        }
        out.entries.append(e);
    }
    return out;
}

ParsedFile read_file(const QString &path)
{
    // The bounded read refuses an oversized or irregular file before its bytes are loaded.
    const bounded_file::Read read = bounded_file::read(path, kMaxFileBytes);
    if (read.status == bounded_file::Read::Status::Ok)
        return parse_bytes(read.bytes);
    ParsedFile out;
    out.status = ParseStatus::Unreadable;
    switch (read.status) {
    case bounded_file::Read::Status::NotRegular:
        out.error_text = QCoreApplication::translate("ManagePulsesWindow", "This is not a regular file.");
        break;
    case bounded_file::Read::Status::TooLarge:
        out.error_text = too_large_text();
        break;
    // Any other failure shows the reader's own error text.
    default:
        out.error_text = read.error;
        break;
    }
    return out;
}

bool has_name_conflict(const PulseMap &pulses, const QList<ImportEntry> &entries)
{
    for (const ImportEntry &e : entries)
        if (pulses.contains(e.name))
            return true;
    return false;
}

QStringList conflicting_names(const PulseMap &pulses, const QList<ImportEntry> &entries)
{
    QStringList out;
    for (const ImportEntry &e : entries)
        if (pulses.contains(e.name) && !out.contains(e.name))
            out.append(e.name);
    return out;
}

QStringList merge_into(PulseMap &pulses, QStringList &order, const QList<ImportEntry> &entries,
                       ConflictStrategy strategy, const QSet<QString> &reserved, QList<LeftOut> *left_out)
{
    QStringList stored;
    // Sticky: once set, every later entry, including one that would only replace an existing
    // pulse, is refused as LibraryFull.
    bool full = false;
    const auto leave_out = [&](const ImportEntry &e, LeftOutReason why) {
        if (left_out)
            left_out->append({e.name, why});
    };
    for (const ImportEntry &e : entries) {
        if (e.name.trimmed().isEmpty()) {
            leave_out(e, LeftOutReason::NoName);
            continue;
        }
        if (e.name.size() > kMaxImportedNameLength) {
            leave_out(e, LeftOutReason::TooLong);
            continue;
        }
        if (!is_listable_name(e.name)) {
            leave_out(e, LeftOutReason::BadCharacters);
            continue;
        }
        const bool exists = pulses.contains(e.name);
        // Skipped by the user's choice, so it is not reported in left_out.
        if (exists && strategy == ConflictStrategy::Skip)
            continue;
        // Checked only for names not yet in the library; replacing a pulse under its own name
        // needs no free name.
        if (!exists && pulse_name_taken(pulses, e.name, reserved)) {
            leave_out(e, LeftOutReason::NameHeld);
            continue;
        }
        // An entry without steps is not a pulse: one made up here would replace the instrument's.
        const ImportedSteps imported = steps_for_import(e);
        if (imported.refusal) {
            if (left_out)
                left_out->append({e.name, imported.refusal->reason, imported.refusal->step});
            continue;
        }
        const QList<EditorStep> &steps = imported.steps;
        full = full || (!exists && order.size() >= kMaxPulses);
        if (full) {
            leave_out(e, LeftOutReason::LibraryFull);
            continue;
        }
        // Judged by the display order, which decides whether the name is appended below.
        const bool name_was_new = !order.contains(e.name);
        // A record replaced while still unknown to the instrument stays unknown to it, so that
        // deleting it stays a local matter.
        const bool unknown_to_instrument =
            name_was_new || (pulses.value(e.name).is_new && !pulses.value(e.name).ever_saved_to_device);
        PulseRecord record = PulseRecord::imported(e.name, steps, unknown_to_instrument);
        // A pulse renamed here and replaced by the file's is still the one the instrument holds
        // under its former name: its save renames that one rather than leaving it behind.
        if (!name_was_new)
            record.old_name = pulses.value(e.name).old_name;
        // The file's record replaces the old one whole; only its old_name is carried over.
        pulses.insert(e.name, record);
        if (name_was_new)
            order.append(e.name);
        // A name given twice in the file is stored once in the result, and the later entry's steps
        // are the ones kept.
        if (!stored.contains(e.name))
            stored.append(e.name);
    }
    return stored;
}

} // namespace pulse_files
