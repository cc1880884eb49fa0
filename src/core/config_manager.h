#pragma once

#include <QString>
#include <optional>

#include "core/device_message.h"

// The per-user configuration (config.json). Every setter rewrites the file at once.
class ConfigManager
{
public:
    // Without a path the default per-user location is used; throws std::runtime_error
    // ("Unable to resolve the per-user configuration directory") when there is none.
    explicit ConfigManager(std::optional<QString> config_path = std::nullopt);

    // A configuration is a few hundred bytes; a larger file than this is not read (defaults are
    // used, as for any unreadable file).
    static constexpr qint64 kMaxConfigBytes = 1024 * 1024;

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

    // Removes a member, whatever it holds, and rewrites the file.
    void remove(const char *key);

    static QString default_config_path();

    // The whole configuration as held in memory, members unknown to this program included.
    const DeviceMessage &config() const { return config_; }

private:
    QString config_path_;
    DeviceMessage config_;

    void load_config();
    std::optional<QString> get_optional_text(const char *key) const;
    void set_optional_text(const char *key, const std::optional<QString> &value);
};
