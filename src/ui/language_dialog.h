#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

// Asked once at start-up when neither the configuration nor the system names a known language.
class LanguageDialog : public QDialog
{
    Q_OBJECT
public:
    struct Language
    {
        QString name; // shown as written, never translated
        QString code;
        QString flag_stem;
    };
    static QList<Language> GetLanguageList();

    explicit LanguageDialog(QWidget *parent = nullptr);

    std::optional<QString> selected_language;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool _centred = false;
};
