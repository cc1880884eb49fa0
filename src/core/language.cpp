/*
 * Chooses and loads the language of the user interface. Codes are normalized to their lower-case
 * first part and matched against the table's codes. select_initial_language prefers the configured
 * language, then the system's, then whatever the user is asked, and writes the choice back to the
 * configuration. load_translation and use_qt_translation install the program's translation files
 * and Qt's own, both through load_file, which skips any path that regular_file::is_refused
 * rejects.
 */
#include "core/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/app_paths.h"
#include "core/config_manager.h"
#include "core/core_log.h"
#include "core/regular_file.h"

// Each entry holds a display name, the language code and a third value; this order is the order of
// available_language_codes.
QList<LanguageEntry> language_table()
{
    return {
        {QStringLiteral("Eesti"), QStringLiteral("et"), QStringLiteral("ee")},
        {QStringLiteral("English"), QStringLiteral("en"), QStringLiteral("us_gb")},
        {QString::fromUtf8("Русский"), QStringLiteral("ru"), QStringLiteral("ru")},
    };
}

QStringList available_language_codes()
{
    QStringList codes;
    for (const auto &language : language_table())
        codes.append(language.code);
    return codes;
}

std::optional<QString> normalize_language_code(const std::optional<QString> &lang)
{
    if (!lang || lang->isEmpty())
        return std::nullopt;
    QString code = *lang;
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    code = code.toLower();
    // For example, "en_US" becomes "en-us" and then "en", and "RU" becomes "ru"; an absent or
    // empty code gives nullopt.
    return code.section(QLatin1Char('-'), 0, 0);
}

std::optional<QString> language_code_from_candidates(const QStringList &available_codes, const QStringList &candidates)
{
    // Keyed by normalized code but returning the table's own spelling; if two codes normalize to
    // the same key, the later one wins.
    QHash<QString, QString> by_normalized;
    for (const QString &code : available_codes)
        if (const auto normalized = normalize_language_code(code))
            by_normalized.insert(*normalized, code);
    // Candidates are tried in order, so the first known language decides: ["fr_FR", "ru-RU"] gives
    // "ru".
    for (const QString &candidate : candidates) {
        const auto normalized = normalize_language_code(candidate);
        if (normalized && by_normalized.contains(*normalized))
            return by_normalized.value(*normalized);
    }
    return std::nullopt;
}

std::optional<QString> system_language_code(const QStringList &available_codes)
{
    const QLocale system = QLocale::system();
    // The locale's own name comes first, ahead of its list of interface languages.
    QStringList candidates{system.name()};
    candidates.append(system.uiLanguages());
    return language_code_from_candidates(available_codes, candidates);
}

std::optional<QString> select_initial_language(ConfigManager *config_manager, const LanguageSources &sources)
{
    const QStringList available = available_language_codes();
    const std::optional<QString> configured = config_manager->get_language();
    const std::optional<QString> normalized = normalize_language_code(configured);
    // A configured "RU_ru" normalizes to "ru", which is available, so the normalized form is
    // written back and later starts find it already exact.
    if (normalized && available.contains(*normalized)) {
        if (normalized != configured)
            config_manager->set_language(normalized);
        return normalized;
    }
    // Both sources are optional callbacks, and an empty one is skipped.
    if (sources.system_language)
        if (const auto system = sources.system_language(available)) {
            config_manager->set_language(system);
            return system;
        }
    std::optional<QString> chosen;
    if (sources.ask_user)
        chosen = sources.ask_user();
    // If the user chooses nothing, the configuration is left untouched and nullopt is returned.
    if (chosen)
        config_manager->set_language(chosen);
    return chosen;
}

QString translations_dir()
{
    return QDir(app_base_dir()).filePath(QStringLiteral("translations"));
}

namespace {

// QTranslator opens whatever is under the name, and a FIFO there would block the start.
bool load_file(QTranslator *translator, const QString &path)
{
    return !regular_file::is_refused(path) && translator->load(path);
}

} // namespace

bool load_translation(QTranslator *translator, const QString &code, bool report_failure)
{
    const QString file_name = QStringLiteral("velora_") + code + QStringLiteral(".qm");
    const QString folder = translations_dir();
    // The translations folder is tried first; on failure the warning names only that folder, and
    // the current directory is tried whether or not a warning was written.
    if (load_file(translator, QDir(folder).filePath(file_name)))
        return true;
    if (report_failure) {
        qCWarning(lcCore).noquote() << QStringLiteral("Failed to load translation for ") + code +
                                           QStringLiteral(" from ") + folder;
    }
    return load_file(translator, QDir::current().filePath(file_name));
}

bool use_qt_translation(const QString &code)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    static const QString kObjectName = QStringLiteral("qt_translation");
    // The previous Qt translator is found by its object name among the application's direct
    // children and removed, so repeated calls replace it rather than stack translators.
    auto *translator = app->findChild<QTranslator *>(kObjectName, Qt::FindDirectChildrenOnly);
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    // English needs no Qt translation: any earlier one has already been removed, and false is
    // returned.
    if (code == QLatin1String("en"))
        return false;
    // The application is the parent, yet the translator is deleted explicitly when neither file
    // loads.
    translator = new QTranslator(app);
    translator->setObjectName(kObjectName);
    const QString name = QStringLiteral("qtbase_") + code;
    const QString file_name = name + QStringLiteral(".qm");
    // Qt's own translations path is tried before the program's translations folder.
    if (!load_file(translator, QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(file_name)) &&
        !load_file(translator, QDir(translations_dir()).filePath(file_name))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
