#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "history/job_database.h"
#include "history/job_server.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTableWidget;
class QTimer;

// The job history: every finished job (and the current one), searched by customer or vehicle,
// workshop, injector name, date range and verdict, a page at a time. The selected job is shown
// read-only and can be saved as PDF, printed or exported as CSV again; two jobs can be linked as
// before and after cleaning and compared, and an injector's values followed across the jobs of
// its vehicle. With a shared server that was reached, it lists every bench's jobs from there, with
// this bench's jobs that have not been sent yet first; otherwise this bench's own, and it says which.
class HistoryWindow : public QDialog
{
    Q_OBJECT
public:
    // Jobs on one page of the list.
    static constexpr int kPageSize = 50;

    struct Widgets
    {
        QLabel *lbl_customer = nullptr;
        QLineEdit *edit_customer = nullptr;
        QLabel *lbl_workshop = nullptr;
        QLineEdit *edit_workshop = nullptr;
        QLabel *lbl_injector = nullptr;
        QLineEdit *edit_injector = nullptr;
        QCheckBox *check_dates = nullptr;
        QDateEdit *date_from = nullptr;
        QLabel *lbl_until = nullptr;
        QDateEdit *date_until = nullptr;
        QLabel *lbl_verdict = nullptr;
        QComboBox *combo_verdict = nullptr;
        // Whose jobs the list shows: the server's or this bench's, and why.
        QLabel *lbl_source = nullptr;
        QTableWidget *jobs = nullptr;
        QPushButton *btn_previous = nullptr;
        QLabel *lbl_page = nullptr;
        QPushButton *btn_next = nullptr;
        QTableWidget *entries = nullptr;
        QPushButton *btn_pdf = nullptr;
        QPushButton *btn_print = nullptr;
        QPushButton *btn_csv = nullptr;
        QPushButton *btn_link = nullptr;
        QPushButton *btn_compare = nullptr;
        QPushButton *btn_trend = nullptr;
        QPushButton *btn_close = nullptr;
    };

    // Opens the database at `database_path` on its own connection; `language` gives the
    // program's language code for units and dates.
    HistoryWindow(const QString &database_path, std::function<QString()> language, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    const Widgets &ui() const { return ui_; }
    // The jobs of the page shown, newest first, and how many match in all.
    const std::vector<JobSummary> &shown_jobs() const { return jobs_; }
    int match_count() const { return match_count_; }
    int page() const { return page_; }
    // The job selected in the list, read with its entries.
    const std::optional<StoredJob> &selected_job() const { return selected_; }
    const std::optional<QString> &open_problem() const { return open_problem_; }

    // Lists the jobs on `server` from now on. Connecting waits for the server, so it is tried only
    // when `reachable` (its sender reached it last time); a server that is not, or cannot be opened,
    // leaves the list on this bench's jobs, saying so.
    void show_server(const JobServerSettings &server, bool reachable);
    // Whether the list comes from the server; whether row `row` is a job of this bench not sent yet.
    bool shows_server() const { return server_db_ != nullptr; }
    bool is_local_row(int row) const;

    // Shows the print dialog for `printer`; tests replace it.
    void set_print_dialog(std::function<bool(QPrinter *, QWidget *)> dialog) { print_dialog_ = std::move(dialog); }

    // What the controls do.
    void search();
    void show_page(int page);
    void select_job(int row);
    void save_pdf();
    void print_report();
    void export_csv();
    void link_before_after();
    void compare();
    void show_trend();

    void retranslate_ui();

    // The words of the list.
    static QString verdict_text(JobVerdict verdict);
    static QString stage_text(JobStage stage);

protected:
    void changeEvent(QEvent *event) override;

private:
    void build_layout();
    JobQuery query() const;
    void fill_jobs();
    void fill_entries();
    void update_buttons();
    std::vector<int> selected_rows() const;
    // A listed job: the database it is in and its id there.
    struct JobRef
    {
        JobDatabase *database = nullptr;
        qint64 id = 0;
    };
    JobDatabase *source_of(int row) const;
    // The two jobs to compare: the two selected (older first), or the selected one and the job it
    // follows or that follows it.
    std::optional<std::pair<JobRef, JobRef>> comparison_pair() const;
    void show_source();
    // The server stopped answering: back to this bench's jobs, saying why.
    void leave_server(const QString &problem);
    void close_server();
    QString language() const;
    QString suggested_file_name(const QString &suffix) const;

    std::unique_ptr<JobDatabase> database_;
    std::unique_ptr<JobDatabase> server_db_;
    JobServerSettings server_;
    QString server_problem_;
    // Of the jobs shown, how many at the top are this bench's not sent yet; and how many match
    // among them and on the server.
    int local_rows_ = 0;
    int local_count_ = 0;
    std::function<QString()> language_;
    std::optional<QString> open_problem_;
    Widgets ui_;
    QTimer *search_timer_ = nullptr;
    std::vector<JobSummary> jobs_;
    int match_count_ = 0;
    int page_ = 0;
    std::optional<StoredJob> selected_;
    JobDatabase *selected_source_ = nullptr;
    std::function<bool(QPrinter *, QWidget *)> print_dialog_;
};
