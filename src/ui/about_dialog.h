#pragma once

#include <QDialog>

// Skeleton; the About dialog arrives with its own work.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    AboutDialog(QWidget *parent, const QString &version) : QDialog(parent) { Q_UNUSED(version); }
};
