#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

#include "core/test_set.h"
#include "history/job_database.h"
#include "history/job_server.h"

class HistoryWindow;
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
    // The job server the benches share (no host: none) with this bench's name, and whether its
    // sender reached it last time; the history lists the server's jobs only then.
    std::function<JobServerSettings()> job_server;
    std::function<bool()> job_server_reachable;
    // A job was finished: it is sent at once rather than at the sender's next look.
    std::function<void()> job_finished;
};

// The test set of one job: the technician names the job, adds the current result as one
// injector after another, compares them side by side (table with deviations from the median,
// overlaid traces) and hands the customer a PDF or a print. The set is the current job of the
// job database, written at every change, so it survives a restart; Finish Job keeps it in the
// history and starts an empty one. An entry that could not be written stays in the window, marked,
// and is written with the next change.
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
        QPushButton *btn_finish_job = nullptr;
        QPushButton *btn_history = nullptr;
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

    // The job database is kept beside `set_path` (database_path_beside), and the set file of
    // earlier versions at `set_path` is imported into it once; what cannot be opened or read is
    // reported with a message.
    ReportWindow(ReportSource source, const QString &set_path, QWidget *parent = nullptr);
    // Keeps job fields typed just before the program closed.
    ~ReportWindow() override;

    // Where the program keeps the set: the user's data folder.
    static QString default_set_path();
    // The job database in the folder of the set file.
    static QString database_path_beside(const QString &set_path);

    const Widgets &ui() const { return ui_; }
    const TestSet &test_set() const { return set_; }
    // The problem found in the set file or the job database when the window opened, if any.
    const std::optional<QString> &load_problem() const { return load_problem_; }
    // How many entries of the window are not in the database yet.
    int unsaved_count() const;

    // Shows the print dialog for `printer`; tests replace it.
    void set_print_dialog(std::function<bool(QPrinter *, QWidget *)> dialog) { print_dialog_ = std::move(dialog); }

    // What the buttons do.
    void add_current();
    // Whether the result may go into the set: it is not there yet, or the user wants it twice.
    bool confirm_not_held(const InjectorEntry &entry);
    void replace_selected();
    void rename_selected();
    void remove_selected();
    void finish_job();
    void show_history();
    // The job history window, while it is open.
    HistoryWindow *history_window() const;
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
    bool save_unsaved();
    // Reads the job again (another program may have added to it); the entries not written yet
    // stay at the end. False with `error` when it could not be read, the set as it was.
    bool reload(QString &error);
    void reload();
    void tell_unsaved(const QString &error);
    int selected_row() const;
    QString language() const;
    QString suggested_file_name(const QString &suffix) const;

    ReportSource source_;
    QString set_path_;
    TestSet set_;
    std::optional<QString> load_problem_;
    std::unique_ptr<JobDatabase> database_;
    qint64 job_id_ = 0;
    // Per entry of set_: its id in the database, 0 while it is not written.
    std::vector<qint64> entry_ids_;
    std::vector<qint64> entry_revisions_;
    QPointer<HistoryWindow> history_window_;
    // The last save error shown, so a delayed save that keeps failing is not reported again and again.
    QString shown_save_error_;
    Widgets ui_;
    QTimer *job_save_timer_ = nullptr;
    bool refreshing_ = false;
    std::function<bool(QPrinter *, QWidget *)> print_dialog_;
};
