#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "history/job_comparison.h"
#include "history/job_database.h"

class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;
class QTextDocument;

// Two jobs of the same injectors side by side, before and after cleaning: per injector and per
// value, both values and the change in per cent. The comparison prints as a report of its own.
class ComparisonWindow : public QDialog
{
    Q_OBJECT
public:
    struct Widgets
    {
        QLabel *lbl_jobs = nullptr;
        QTableWidget *table = nullptr;
        QPushButton *btn_pdf = nullptr;
        QPushButton *btn_print = nullptr;
        QPushButton *btn_close = nullptr;
    };

    ComparisonWindow(StoredJob before, StoredJob after, QString language, QWidget *parent = nullptr);

    const Widgets &ui() const { return ui_; }
    const std::vector<InjectorComparison> &rows() const { return rows_; }

    void set_print_dialog(std::function<bool(QPrinter *, QWidget *)> dialog) { print_dialog_ = std::move(dialog); }

    void save_pdf();
    void print_report();
    // Writes the comparison report as a PDF in one step; the error text on failure.
    std::optional<QString> write_pdf(const QString &path) const;

    // The comparison report's HTML, as it is printed.
    QString report_html(const QDateTime &printed_at) const;
    // One cell of the table (column 0 the injector; then before, after and change per value).
    QString cell_text(std::size_t row, int column) const;
    static int column_count();

    void retranslate_ui();

protected:
    void changeEvent(QEvent *event) override;

private:
    void fill();
    QString job_line(const StoredJob &job, bool before) const;
    void render(QTextDocument &document, const QDateTime &printed_at) const;

    StoredJob before_;
    StoredJob after_;
    QString language_;
    std::vector<InjectorComparison> rows_;
    Widgets ui_;
    std::function<bool(QPrinter *, QWidget *)> print_dialog_;
};
