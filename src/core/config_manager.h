#pragma once

#include <QString>
#include <optional>

#include "core/device_message.h"
#include "core/json_input.h"

// The per-user configuration (config.json). Every setter rewrites the file at once.
class ConfigManager
{
public:
    // Without a path the default per-user location is used; throws std::runtime_error
    // ("Unable to resolve the per-user configuration directory") when there is none.
    explicit ConfigManager(std::optional<QString> config_path = std::nullopt);

    // A configuration is a few hundred bytes; a larger file than this is not read (defaults are
    // used, and the file is set aside as a damaged one).
    static constexpr qint64 kMaxConfigBytes = 1024 * 1024;

    // A config.json that is there but is no configuration (not JSON, too large or too deep, not an
    // object) is renamed beside itself at loading ("config.damaged-YYYYMMDD-hhmmss.json"), so the
    // next save cannot overwrite what the user may still want from it; the defaults are used.
    // A missing file is a first start, and a file that cannot be read now is left where it is.
    struct DamagedConfig
    {
        json_input::Parsed parsed; // why the text was refused; no refusal: a value that is not an object
        QString set_aside_path;    // where the file went; empty when it could not be renamed
        // What was wrong, in the language in use when asked: the file is read before the user's
        // language is known.
        QString problem() const;
    };
    // Set when loading found the file damaged; the main window tells the user once.
    const std::optional<DamagedConfig> &damaged() const { return damaged_; }

    void save();

    std::optional<QString> get_language() const;
    void set_language(const std::optional<QString> &lang);
    std::optional<QString> get_firmware_check_date() const;
    void set_firmware_check_date(const std::optional<QString> &date_str);
    std::optional<QString> get_software_check_date() const;
    void set_software_check_date(const std::optional<QString> &date_str);
    QString get_update_channel() const;
    void set_update_channel(const QString &channel);
    std::optional<QString> get_last_image_save_folder() const;
    void set_last_image_save_folder(const std::optional<QString> &folder);

    // Settings that are not part of the original file format but must be replaceable
    // (update server address, publisher key); a missing member reads as the default.
    QString get_text(const char *key, const QString &fallback) const;
    void set_text(const char *key, const QString &value);
    // A whole number; a member that is missing or not a whole number reads as the fallback.
    int get_int(const char *key, int fallback) const;
    void set_int(const char *key, int value);

    // Removes a member, whatever it holds, and rewrites the file.
    void remove(const char *key);

    static QString default_config_path();
    // The file this configuration is kept in.
    const QString &path() const { return config_path_; }

    // The whole configuration as held in memory, members unknown to this program included.
    const DeviceMessage &config() const { return config_; }

private:
    QString config_path_;
    DeviceMessage config_;
    std::optional<DamagedConfig> damaged_;

    void load_config();
    std::optional<QString> get_optional_text(const char *key) const;
    void set_optional_text(const char *key, const std::optional<QString> &value);
};
