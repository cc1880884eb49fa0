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

    QLabel *lbl_logo = nullptr;
    QLabel *lbl_company = nullptr;
    QLabel *lbl_email = nullptr;
    QLabel *lbl_version = nullptr;
};
