// config.json loading: any bytes as the configuration file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "core/config_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The folder is static, so it is made once and reused by every input; each run truncates and
    // rewrites the same config.json in it.
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("config.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    // The manager gets only the path; the three getters then exercise whatever it made of the
    // fuzzed bytes.
    ConfigManager config(path);
    (void)config.get_language();
    (void)config.get_update_channel();
    (void)config.get_last_image_save_folder();
    return 0;
}
