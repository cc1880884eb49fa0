#include "core/config_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <stdexcept>

#include "core/json_input.h"
#include "core/regular_file.h"
#include "platform/files.h"

namespace {
// Internal diagnostics are single lines on standard output; flushed at once so that a crash
// right after still leaves the line behind.
void print_line(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

DeviceMessage default_config()
{
    DeviceMessage config = DeviceMessage::object();
    config["language"] = nullptr;
    config["software_check_date"] = nullptr;
    config["firmware_check_date"] = nullptr;
    config["update_channel"] = "release";
    config["last_image_save_folder"] = nullptr;
    return config;
}
} // namespace

ConfigManager::ConfigManager(std::optional<QString> path)
{
    config_path_ = path ? *path : default_config_path();
    config_ = default_config();
    load_config();
}

QString ConfigManager::default_config_path()
{
    const QString folder = platform::user_config_folder();
    if (folder.isEmpty())
        throw std::runtime_error("Unable to resolve the per-user configuration directory");
    return QDir(folder).filePath(QStringLiteral("config.json"));
}

void ConfigManager::load_config()
{
    if (!QFileInfo::exists(config_path_))
        return;
    try {
        QFile file(config_path_);
        QString error;
        if (!regular_file::open(file, QIODevice::ReadOnly, &error))
            throw std::runtime_error(error.toStdString());
        // Read one byte past the limit, so that an oversized file is refused without reading it whole.
        const QByteArray bytes = file.read(kMaxConfigBytes + 1);
        if (file.error() != QFileDevice::NoError)
            throw std::runtime_error(file.errorString().toStdString());
        json_input::Parsed parsed =
            json_input::parse(std::string_view(bytes.constData(), size_t(bytes.size())), size_t(kMaxConfigBytes));
        if (parsed.refusal)
            throw std::runtime_error(json_input::problem_text(parsed).toStdString());
        if (!parsed.value->is_object())
            throw std::runtime_error("the configuration is not a JSON object");
        config_ = std::move(*parsed.value);
    } catch (const std::exception &error) {
        print_line(QStringLiteral("Error loading config: ") + QString::fromUtf8(error.what()));
        config_ = default_config();
    }
}

void ConfigManager::save()
{
    try {
        const QFileInfo info(config_path_);
        if (!QDir().mkpath(info.absolutePath()))
            throw std::runtime_error(("cannot create folder " + info.absolutePath()).toStdString());
        // Something that is not a file under the name is left alone, not replaced.
        if (regular_file::is_refused(config_path_))
            throw std::runtime_error(regular_file::not_regular_text(config_path_).toStdString());
        // Written to a temporary file and renamed over the old one, so a crash or a full disk
        // never leaves a truncated configuration behind.
        QSaveFile file(config_path_);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const std::string text = config_.dump(4, ' ', true);
        if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            throw std::runtime_error(file.errorString().toStdString());
        if (!file.commit())
            throw std::runtime_error(file.errorString().toStdString());
    } catch (const std::exception &error) {
        print_line(QStringLiteral("Error saving config: ") + QString::fromUtf8(error.what()));
    }
}

std::optional<QString> ConfigManager::get_optional_text(const char *key) const
{
    if (!config_.contains(key) || !config_[key].is_string())
        return std::nullopt;
    return QString::fromStdString(config_[key].get<std::string>());
}

void ConfigManager::remove(const char *key)
{
    config_.erase(key);
    save();
}

void ConfigManager::set_optional_text(const char *key, const std::optional<QString> &value)
{
    if (value)
        config_[key] = value->toStdString();
    else
        config_[key] = nullptr;
    save();
}

std::optional<QString> ConfigManager::get_language() const
{
    return get_optional_text("language");
}
void ConfigManager::set_language(const std::optional<QString> &v)
{
    set_optional_text("language", v);
}
std::optional<QString> ConfigManager::get_firmware_check_date() const
{
    return get_optional_text("firmware_check_date");
}
void ConfigManager::set_firmware_check_date(const std::optional<QString> &v)
{
    set_optional_text("firmware_check_date", v);
}
std::optional<QString> ConfigManager::get_software_check_date() const
{
    return get_optional_text("software_check_date");
}
void ConfigManager::set_software_check_date(const std::optional<QString> &v)
{
    set_optional_text("software_check_date", v);
}
QString ConfigManager::get_update_channel() const
{
    return get_optional_text("update_channel").value_or(QStringLiteral("release"));
}
void ConfigManager::set_update_channel(const QString &v)
{
    set_optional_text("update_channel", v);
}
std::optional<QString> ConfigManager::get_last_image_save_folder() const
{
    return get_optional_text("last_image_save_folder");
}
void ConfigManager::set_last_image_save_folder(const std::optional<QString> &v)
{
    set_optional_text("last_image_save_folder", v);
}
QString ConfigManager::get_text(const char *key, const QString &fallback) const
{
    return get_optional_text(key).value_or(fallback);
}
void ConfigManager::set_text(const char *key, const QString &value)
{
    set_optional_text(key, value);
}
