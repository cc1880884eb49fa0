#pragma once

#include <QDialog>
#include <functional>

#include "core/test_set.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTableWidget;
class QTimer;
class TraceOverlayPlot;

// What the report window asks of the window that opened it, at the moment of use.
struct ReportSource
{
    // The result shown now: measurement, pulse test, last pulse program, traces, instrument.
    std::function<InjectorEntry()> current_result;
    // The program's language code, for units and dates.
    std::function<QString()> language;
};

// The test set of one job: the technician names the job, adds the current result as one
// injector after another, compares them side by side (table with deviations from the median,
// overlaid traces) and hands the customer a PDF or a print. The set is kept in a file after
// every change, so it survives a restart.
class ReportWindow : public QDialog
{
    Q_OBJECT
public:
    struct Widgets
    {
        QLineEdit *edit_workshop = nullptr;
        QLineEdit *edit_customer = nullptr;
        QPlainTextEdit *edit_note = nullptr;
        QDoubleSpinBox *spin_tolerance = nullptr;
        QLineEdit *edit_entry_name = nullptr;
        QPushButton *btn_add = nullptr;
        QPushButton *btn_replace = nullptr;
        QPushButton *btn_rename = nullptr;
        QPushButton *btn_remove = nullptr;
        QPushButton *btn_new_set = nullptr;
        QTableWidget *table = nullptr;
        TraceOverlayPlot *plot = nullptr;
        QPushButton *btn_csv = nullptr;
        QPushButton *btn_pdf = nullptr;
        QPushButton *btn_print = nullptr;
        QPushButton *btn_close = nullptr;
        QLabel *lbl_workshop = nullptr;
        QLabel *lbl_customer = nullptr;
        QLabel *lbl_note = nullptr;
        QLabel *lbl_tolerance = nullptr;
        QLabel *lbl_entry_name = nullptr;
    };

    // The set is kept at `set_path`; a damaged file there is set aside with a message.
    ReportWindow(ReportSource source, const QString &set_path, QWidget *parent = nullptr);
    // Keeps job fields typed just before the program closed.
    ~ReportWindow() override;

    // Where the program keeps the set: the user's data folder.
    static QString default_set_path();

    const Widgets &ui() const { return ui_; }
    const TestSet &test_set() const { return set_; }
    // The problem found in the set file when the window opened, if any.
    const std::optional<QString> &load_problem() const { return load_problem_; }

    // Shows the print dialog for `printer`; tests replace it.
    void set_print_dialog(std::function<bool(QPrinter *, QWidget *)> dialog) { print_dialog_ = std::move(dialog); }

    // What the buttons do.
    void add_current();
    // Whether the result may go into the set: it is not there yet, or the user wants it twice.
    bool confirm_not_held(const InjectorEntry &entry);
    void replace_selected();
    void rename_selected();
    void remove_selected();
    void new_set();
    void save_pdf();
    void print_report();
    void export_table_csv();

    void retranslate_ui();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build_layout();
    void load(const QString &path);
    void refresh();
    void update_buttons();
    void take_job_fields();
    void persist();
    int selected_row() const;
    QString language() const;
    QString suggested_file_name(const QString &suffix) const;

    ReportSource source_;
    QString set_path_;
    TestSet set_;
    std::optional<QString> load_problem_;
    Widgets ui_;
    QTimer *job_save_timer_ = nullptr;
    bool refreshing_ = false;
    bool keep_file_ = false;
    std::function<bool(QPrinter *, QWidget *)> print_dialog_;
};
