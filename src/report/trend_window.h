#pragma once

#include <QDialog>

#include "history/job_database.h"
#include "measurement/qcustomplot_include.h"

class QComboBox;
class QLabel;
class QTableWidget;

// One injector across the jobs of its vehicle: each compared value over time as a small plot,
// with the same points listed in a table beside it.
class TrendWindow : public QDialog
{
    Q_OBJECT
public:
    struct Widgets
    {
        QLabel *lbl_injector = nullptr;
        QLabel *lbl_value = nullptr;
        QComboBox *combo_value = nullptr;
        QCustomPlot *plot = nullptr;
        QTableWidget *points = nullptr;
        QPushButton *btn_close = nullptr;
    };

    // Reads the trend of `name` within the jobs of `customer` from `database` (used only while
    // the window is built and when another value is chosen; it must outlive the window).
    TrendWindow(JobDatabase &database, QString customer, QString name, QString language, QWidget *parent = nullptr);

    const Widgets &ui() const { return ui_; }
    const std::vector<TrendSample> &shown_points() const { return points_; }

    void show_value(int index);
    void retranslate_ui();

protected:
    void changeEvent(QEvent *event) override;

private:
    JobDatabase &database_;
    QString customer_;
    QString name_;
    QString language_;
    std::vector<TrendSample> points_;
    Widgets ui_;
};
