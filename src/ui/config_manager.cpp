/*
 * Keeps the application settings in one DeviceMessage object and exposes each setting as optional
 * text stored under its own key. A read gives nothing when the key is absent or its value is not a
 * string. A write stores the string, or null when given none, and then calls save(), so each
 * setter triggers a save at once. The update channel falls back to "release".
 */
#include "ui/config_manager.h"

// Skeleton: the full loading and saving rules arrive with the foundation work.
ConfigManager::ConfigManager(std::optional<QString> path)
{
    // With no path given, the path is an empty QString.
    config_path = path.value_or(QString());
    config = DeviceMessage::object();
}

void ConfigManager::save() {}
void ConfigManager::_load_config() {}
QString ConfigManager::_default_config_path() { return {}; }

std::optional<QString> ConfigManager::_get_optional_text(const char *key) const
{
    // A key set to null by a clearing write reads as absent, and so does a number.
    if (!config.contains(key) || !config[key].is_string())
        return std::nullopt;
    return QString::fromStdString(config[key].get<std::string>());
}

void ConfigManager::_set_optional_text(const char *key, const std::optional<QString> &value)
{
    if (value)
        config[key] = value->toStdString();
    else
        config[key] = nullptr;
    save();
}

std::optional<QString> ConfigManager::get_language() const { return _get_optional_text("language"); }
void ConfigManager::set_language(const std::optional<QString> &v) { _set_optional_text("language", v); }
std::optional<QString> ConfigManager::get_firmware_check_date() const { return _get_optional_text("firmware_check_date"); }
void ConfigManager::set_firmware_check_date(const std::optional<QString> &v) { _set_optional_text("firmware_check_date", v); }
std::optional<QString> ConfigManager::get_software_check_date() const { return _get_optional_text("software_check_date"); }
void ConfigManager::set_software_check_date(const std::optional<QString> &v) { _set_optional_text("software_check_date", v); }
QString ConfigManager::get_update_channel() const { return _get_optional_text("update_channel").value_or(QStringLiteral("release")); }
void ConfigManager::set_update_channel(const QString &v) { _set_optional_text("update_channel", v); }
std::optional<QString> ConfigManager::get_last_image_save_folder() const { return _get_optional_text("last_image_save_folder"); }
void ConfigManager::set_last_image_save_folder(const std::optional<QString> &v) { _set_optional_text("last_image_save_folder", v); }
QString ConfigManager::get_text(const char *key, const QString &fallback) const { return _get_optional_text(key).value_or(fallback); }
void ConfigManager::set_text(const char *key, const QString &value) { _set_optional_text(key, value); }
