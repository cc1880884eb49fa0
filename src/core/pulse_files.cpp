#include "core/pulse_files.h"

#include <QCoreApplication>
#include <QSaveFile>

#include "core/bounded_file.h"
#include "core/json_input.h"

namespace pulse_files {

// A pulse file is small (30 pulses of 6 steps); anything far larger is not one of ours and is not
// read into memory whole.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

QByteArray export_bytes(const PulseMap &pulses, const QStringList &order)
{
    DeviceMessage list = DeviceMessage::array();
    for (const QString &n : order) {
        const auto it = pulses.constFind(n);
        if (it == pulses.constEnd())
            continue;
        DeviceMessage entry = DeviceMessage::object();
        entry["name"] = it->name.toStdString();
        DeviceMessage steps = DeviceMessage::array();
        // A pulse whose steps were never fetched is written with no steps rather than invented ones.
        if (it->loaded_from_device || it->is_new)
            for (const EditorStep &s : it->steps)
                steps.push_back(ui_step_to_device(s, false));
        entry["steps"] = steps;
        list.push_back(entry);
    }
    DeviceMessage root = DeviceMessage::object();
    root["pulses"] = list;
    const std::string text = root.dump(2, ' ', true, DeviceMessage::error_handler_t::replace);
    return QByteArray::fromStdString(text);
}

std::optional<QString> write_file(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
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
} // namespace

ParsedFile parse_bytes(const QByteArray &bytes)
{
    ParsedFile out;
    json_input::Parsed parsed =
        json_input::parse(std::string_view(bytes.constData(), size_t(bytes.size())), size_t(kMaxFileBytes));
    if (parsed.refusal == json_input::Refusal::TooLarge) {
        out.status = ParseStatus::Unreadable;
        out.error_text = too_large_text();
        return out;
    }
    if (parsed.refusal == json_input::Refusal::Invalid) {
        out.status = ParseStatus::Unreadable;
        out.error_text = QString::fromStdString(parsed.reason);
        return out;
    }
    // Nested deeper than any pulse file: whatever it is, it is not one of ours.
    if (parsed.refusal == json_input::Refusal::TooDeep) {
        out.status = ParseStatus::InvalidFormat;
        return out;
    }
    const DeviceMessage &root = *parsed.value;
    if (!root.is_object() || !root.contains("pulses") || !root["pulses"].is_array()) {
        out.status = ParseStatus::InvalidFormat;
        return out;
    }
    for (const auto &entry : root["pulses"]) {
        if (!entry.is_object())
            continue;
        ImportEntry e;
        e.name = entry.contains("name") ? json_to_text(entry["name"]).trimmed() : QString();
        if (entry.contains("steps")) {
            e.steps = entry["steps"];
            e.steps_is_array = e.steps.is_array();
        } else {
            e.steps = DeviceMessage::array();
        }
        out.entries.append(e);
    }
    return out;
}

ParsedFile read_file(const QString &path)
{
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

QStringList merge_into(PulseMap &pulses, QStringList &order, const QList<ImportEntry> &entries,
                       ConflictStrategy strategy, const QSet<QString> &reserved)
{
    QStringList stored;
    for (const ImportEntry &e : entries) {
        if (!is_valid_pulse_name(e.name))
            continue;
        const bool exists = pulses.contains(e.name);
        if (exists && strategy == ConflictStrategy::Skip)
            continue;
        if (!exists && pulse_name_taken(pulses, e.name, reserved))
            continue;
        if (!e.steps_is_array)
            continue;
        const QList<EditorStep> steps = steps_from_device_or_default(e.steps);
        if (!exists && order.size() >= kMaxPulses)
            break;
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
        pulses.insert(e.name, record);
        if (name_was_new)
            order.append(e.name);
        if (!stored.contains(e.name))
            stored.append(e.name);
    }
    return stored;
}

} // namespace pulse_files
