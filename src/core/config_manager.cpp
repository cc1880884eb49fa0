/*
 * Keeps the per-user settings as one ordered JSON object in memory and mirrors it to a file. The
 * constructor sets the defaults first. load_config then replaces the whole object with the file's
 * content when that content is a JSON object. Any other content that could be read is moved aside
 * through damaged_file and recorded in damaged_, and the defaults stay. Every setter, and remove,
 * changes config_ and then calls save, which rewrites the whole object through QSaveFile. save and
 * the reading part of load catch their exceptions and only log them.
 */
#include "core/config_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <climits>
#include <stdexcept>

#include "core/core_log.h"
#include "core/damaged_file.h"
#include "core/regular_file.h"
#include "platform/files.h"

namespace {
// A loaded object replaces this one whole, so a key missing from the file is missing in memory
// too; the getters' fallbacks cover that case.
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
    // An explicit path wins; otherwise default_config_path may throw, before any default is set or
    // any file is read.
    config_path_ = path ? *path : default_config_path();
    // Defaults go in before loading, so a missing, unreadable or damaged file still leaves a
    // usable configuration.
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
    // A missing file is a first start: nothing is logged and the defaults stay.
    if (!QFileInfo::exists(config_path_))
        return;
    json_input::Parsed parsed;
    try {
        QFile file(config_path_);
        QString error;
        if (!regular_file::open(file, QIODevice::ReadOnly, &error))
            throw std::runtime_error(error.toStdString());
        // Read one byte past the limit, so that an oversized file is refused without reading it whole.
        const QByteArray bytes = file.read(kMaxConfigBytes + 1);
        if (file.error() != QFileDevice::NoError)
            throw std::runtime_error(file.errorString().toStdString());
        // parse is given the limit itself, and thanks to the extra byte it receives more than the
        // limit when the file is larger.
        parsed = json_input::parse(std::string_view(bytes.constData(), size_t(bytes.size())), size_t(kMaxConfigBytes));
    } catch (const std::exception &error) {
        // Not readable now (refused, no permission) is not damaged: the file stays for the next start.
        qCWarning(lcCore).noquote() << QStringLiteral("Error loading config: ") + QString::fromUtf8(error.what());
        return;
    }
    // Only a JSON object is taken; a parse refusal or a value of another kind, such as an array or
    // a number, counts as damaged.
    if (parsed.value && parsed.value->is_object()) {
        config_ = std::move(*parsed.value);
        return;
    }
    // The value is dropped, so DamagedConfig keeps only the refusal data; with no refusal,
    // problem() reports wrong content.
    parsed.value.reset();
    damaged_ = DamagedConfig{std::move(parsed), QString()};
    qCWarning(lcCore).noquote() << QStringLiteral("Error loading config: ") + damaged_->problem();
    // set_aside returns an empty text when the rename fails, which selects the warning below
    // instead of the info line.
    damaged_->set_aside_path = damaged_file::set_aside(config_path_);
    if (damaged_->set_aside_path.isEmpty())
        qCWarning(lcCore).noquote() << QStringLiteral("The damaged config could not be renamed: ") + config_path_;
    else
        qCInfo(lcCore).noquote() << QStringLiteral("The damaged config was kept as ") + damaged_->set_aside_path;
}

QString ConfigManager::DamagedConfig::problem() const
{
    // A refusal has its own text from json_input; without one, the text parsed but was not an
    // object.
    if (parsed.refusal)
        return json_input::problem_text(parsed);
    return QCoreApplication::translate("JsonInput", "its content is not what it should be");
}

void ConfigManager::save()
{
    try {
        const QFileInfo info(config_path_);
        // mkpath also succeeds when the folder already exists, so only a real failure throws.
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
        // A short write throws before commit, and a QSaveFile destroyed without commit discards
        // its temporary file, so the old config stays as it was.
        if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            throw std::runtime_error(file.errorString().toStdString());
        if (!file.commit())
            throw std::runtime_error(file.errorString().toStdString());
    } catch (const std::exception &error) {
        // The in-memory change is kept even when the file could not be written.
        qCWarning(lcCore).noquote() << QStringLiteral("Error saving config: ") + QString::fromUtf8(error.what());
    }
}

std::optional<QString> ConfigManager::get_optional_text(const char *key) const
{
    // A key holding null, a number or anything but a string reads as absent.
    if (!config_.contains(key) || !config_[key].is_string())
        return std::nullopt;
    return QString::fromStdString(config_[key].get<std::string>());
}

void ConfigManager::remove(const char *key)
{
    // Erasing a missing key does nothing, yet the file is still rewritten.
    config_.erase(key);
    save();
}

void ConfigManager::set_optional_text(const char *key, const std::optional<QString> &value)
{
    // An empty optional stores JSON null rather than removing the key; get_optional_text reads it
    // back as absent.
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
    // Also falls back to "release" when a loaded file lacks the key or holds a non-string there.
    return get_optional_text("update_channel").value_or(QStringLiteral("release"));
}
void ConfigManager::set_update_channel(const QString &v)
{
    // The QString converts to a filled optional, so the channel is always stored as a string.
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
int ConfigManager::get_int(const char *key, int fallback) const
{
    if (!config_.contains(key) || !config_[key].is_number_integer())
        return fallback;
    const auto value = config_[key].get<long long>();
    // An integer outside int, such as 3000000000, reads as the fallback instead of wrapping.
    return value < INT_MIN || value > INT_MAX ? fallback : int(value);
}
void ConfigManager::set_int(const char *key, int value)
{
    // Stored as a JSON integer, so get_int reads it back exactly.
    config_[key] = value;
    save();
}
