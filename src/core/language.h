#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ConfigManager;
class QTranslator;

// Choosing and loading the user-interface language. English is the source language and needs no
// translation file; the others come from velora_<code>.qm.

// One user-interface language.
struct LanguageEntry
{
    QString name; // shown as written, never translated
    QString code;
    QString flag_stem; // image/flag/<flag_stem>.png
};

// The user-interface languages in menu order.
QList<LanguageEntry> language_table();

// The codes of the language table, in its order.
QStringList available_language_codes();

// "et_EE", "ET" and "et-ee" all give "et"; empty or missing gives nothing.
std::optional<QString> normalize_language_code(const std::optional<QString> &lang);

// The first of `candidates` (locale names, user-interface languages) whose normalised form is one
// of the available codes, given as that code.
std::optional<QString> language_code_from_candidates(const QStringList &available_codes, const QStringList &candidates);

// The available code that matches the system's locale or one of its user-interface languages.
std::optional<QString> system_language_code(const QStringList &available_codes);

// How the initial choice reaches the system and the user; tests replace both.
struct LanguageSources
{
    std::function<std::optional<QString>(const QStringList &)> system_language = system_language_code;
    // Asks the user (the program shows the language dialog); nothing when the user closed it
    // without choosing. Without it nobody is asked and nothing is chosen.
    std::function<std::optional<QString>()> ask_user;
};

// The language to start with (configuration, else system, else the dialog), stored in the
// configuration; nothing when the user declined to choose.
std::optional<QString> select_initial_language(ConfigManager *config_manager, const LanguageSources &sources = {});

// The folder that holds the translation files.
QString translations_dir();

// Loads velora_<code>.qm from the translations folder, else from the working directory. With
// `report_failure` a failed first attempt is reported on standard output.
bool load_translation(QTranslator *translator, const QString &code, bool report_failure);

// Qt's own texts (standard buttons, the file dialog) in the language `code`: Qt's catalogue
// qtbase_<code>.qm from Qt's translations folder, else from the program's. Replaces the one
// installed before (kept as a child of the application object); "en" and a language Qt has no
// catalogue for (Estonian: the program's own catalogue carries those texts) only remove it.
// Install it after the program's translator, so that Qt's texts are looked up there first.
bool use_qt_translation(const QString &code);
