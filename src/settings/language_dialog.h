#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

#include "core/language.h"

class QToolButton;

// Asked once at start-up when neither the configuration nor the system names a known language.
class LanguageDialog : public QDialog
{
    Q_OBJECT
public:
    using Language = LanguageEntry;
    static QList<Language> get_language_list();

    explicit LanguageDialog(QWidget *parent = nullptr);

    // The code chosen; nothing until a language is chosen.
    const std::optional<QString> &selected_language() const { return selected_language_; }

protected:
    void showEvent(QShowEvent *event) override;
    // Return and Enter choose the language whose button has the focus (the first at opening).
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::optional<QString> selected_language_;
    bool centred_ = false;
    QList<QToolButton *> buttons_;
};

// Shows the dialog and waits; the chosen code, or nothing when it was closed without a choice.
std::optional<QString> ask_language_in_dialog();
