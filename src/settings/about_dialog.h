/*
 * Declares the about box, which shows a logo, the maker's name, a contact address and the version
 * string passed to the constructor, all as centred labels.
 */
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// The maker's logo, name and contact address and the program's version.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCompanyName = QStringLiteral("Marrowfell OÜ");
    static inline const QString kContactEmail = QStringLiteral("support@marrowfell.example");

    explicit AboutDialog(QWidget *parent = nullptr, const QString &version = QString());

    // Pointers to the labels the constructor creates, which the dialog owns as their parent.
    // lbl_logo carries text instead of a picture when the logo cannot be loaded.
    struct Widgets
    {
        QLabel *lbl_logo = nullptr;
        QLabel *lbl_company = nullptr;
        QLabel *lbl_email = nullptr;
        QLabel *lbl_version = nullptr;
    };
    const Widgets &ui() const { return ui_; }

private:
    Widgets ui_;
};
