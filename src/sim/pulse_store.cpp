/*
 * Keeps the demo instrument's pulse library as an object keyed by pulse name, each record holding
 * its name and steps, and answers library commands against it. answer handles list, get, save
 * (with rename and a capacity limit) and delete, and echoes arrays as texts. Any other command
 * gets a null message, which handle_pulse takes to mean no reply.
 */
#include "sim/pulse_store.h"

#include <utility>

#include "sim/sim_replies.h"

namespace sim {

namespace {

DeviceMessage record_of(const std::string &name, DeviceMessage steps)
{
    DeviceMessage record = DeviceMessage::object();
    record["name"] = name;
    record["steps"] = std::move(steps);
    return record;
}

DeviceMessage action_reply(const char *action, const std::string &name)
{
    DeviceMessage payload = DeviceMessage::object();
    payload["action"] = action;
    payload["name"] = name;
    return pulse_reply(std::move(payload));
}

} // namespace

// capacity limits only new names added through save; put itself never checks it.
PulseStore::PulseStore(std::size_t capacity) : capacity_(capacity), records_(DeviceMessage::object()) {}

void PulseStore::put(const std::string &name, DeviceMessage steps)
{
    // Replaces any record already stored under the same name.
    records_[name] = record_of(name, std::move(steps));
}

DeviceMessage PulseStore::answer(const DeviceMessage &command)
{
    // The instrument answers an array by echoing its elements as texts.
    if (command.is_array()) {
        DeviceMessage texts = DeviceMessage::array();
        for (const auto &element : command)
            texts.push_back(as_text(element));
        return pulse_reply(std::move(texts));
    }
    // Anything that is not an array or an object with a string action gets a null result, meaning
    // no reply.
    if (!command.is_object())
        return nullptr;
    const auto action_it = command.find("action");
    if (action_it == command.end() || !action_it->is_string())
        return nullptr;
    const std::string action = action_it->get<std::string>();
    const std::string name = member_text(command, "name");

    if (action == "list") {
        DeviceMessage names = DeviceMessage::array();
        for (const auto &entry : records_.items())
            names.push_back(entry.key());
        return pulse_reply(std::move(names));
    }
    // A missing name reads as empty text, which finds nothing unless such a record exists.
    if (action == "get")
        return records_.contains(name) ? pulse_reply(records_[name]) : pulse_error_reply("Pulse not found", name);
    if (action == "save") {
        if (name.empty())
            return pulse_error_reply("Missing pulse name", "");
        const std::string new_name = member_text(command, "new_name");
        const std::string stored_name = new_name.empty() ? name : new_name;
        // A save that would add a pulse to a full library is refused; one that replaces or
        // renames a pulse takes no new place.
        if (!records_.contains(stored_name) && !records_.contains(name) && records_.size() >= capacity_)
            return pulse_error_reply("Pulse library full", name);
        const auto steps_it = command.find("steps");
        // A missing or non-array "steps" is stored as an empty list.
        DeviceMessage steps = steps_it != command.end() && steps_it->is_array() ? *steps_it : DeviceMessage::array();
        if (!new_name.empty())
            records_.erase(name);
        put(stored_name, std::move(steps));
        // The reply names the pulse as given in "name", even when it was stored under new_name.
        return action_reply("saved", name);
    }
    if (action == "delete") {
        // Deleting a name that is not stored is answered with an error, and nothing changes.
        if (!records_.contains(name))
            return pulse_error_reply("Pulse not found", name);
        records_.erase(name);
        return action_reply("deleted", name);
    }
    return nullptr;
}

} // namespace sim
