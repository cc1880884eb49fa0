/*
 * Lets the user search stored injector test jobs, page through them and act on the selected ones.
 * The filter fields build a JobQuery; search() counts the matches and show_page() loads one page
 * into jobs_, which fill_jobs() shows. Picking exactly one row loads that whole job into
 * selected_, shown by fill_entries(), and the buttons export, print, link, compare or trend from
 * that selection. When a server connection is open, page 0 starts with this bench's matching
 * unsent local jobs and the pages are counted on the server. Any server error closes the server
 * connection and repeats the search on the local database only.
 */
#include "report/history_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/clock.h"
#include "core/data_saving.h"
#include "platform/print_dialog.h"
#include "report/comparison_window.h"
#include "report/report_document.h"
#include "report/report_texts.h"
#include "report/trend_window.h"
#include "widgets/user_prompts.h"

namespace {

// The search runs this long after the last key, so typing a name does not search per letter.
constexpr int kSearchDelayMs = 250;

// Column order of the jobs table; the cells list in fill_jobs() and the header labels in
// retranslate_ui() follow this order, and JobColumnCount gives the number of columns.
enum JobColumn
{
    Created,
    Customer,
    Workshop,
    Bench,
    Injectors,
    Verdict,
    Stage,
    Finished,
    JobColumnCount
};

// Turns the clock source's wall time in seconds into whole milliseconds in UTC, used as the
// printing time of the reports.
QDateTime now_utc()
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(clock_source::wall_seconds() * 1000.0), Qt::UTC);
}

} // namespace

// The timer must exist before build_layout(), because the filter fields are connected to it there.
// The database is opened after the widgets exist, and the first search runs even if opening
// failed: search() then finds no database and shows an empty list.
HistoryWindow::HistoryWindow(const QString &database_path, std::function<QString()> language, QWidget *parent)
    : QDialog(parent), language_(std::move(language))
{
    setModal(false);
    setObjectName(QStringLiteral("HistoryWindow"));
    print_dialog_ = &platform::ask_print_settings;
    search_timer_ = new QTimer(this);
    search_timer_->setSingleShot(true);
    search_timer_->setInterval(kSearchDelayMs);
    connect(search_timer_, &QTimer::timeout, this, &HistoryWindow::search);
    build_layout();
    JobDatabase::Opening opening;
    database_ = JobDatabase::open(database_path, opening);
    if (!database_)
        open_problem_ = opening.problem;
    retranslate_ui();
    search();
    // The warning is queued with a zero delay, so it appears once the event loop runs instead of
    // inside the constructor.
    if (open_problem_)
        QTimer::singleShot(0, this, [this] {
            prompts().warning(this, tr("Job History"),
                              tr("The job database could not be opened: %1").arg(*open_problem_));
        });
    // Fits beside the taskbar on a 1366 x 768 screen.
    resize(1200, 680);
}

HistoryWindow::~HistoryWindow() = default;

// Lays out the filter grid, a vertical splitter with the job list above the selected job's
// injectors, and a row of buttons. It then wires the filters, paging and selection to the methods
// below.
void HistoryWindow::build_layout()
{
    auto *root = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    ui_.lbl_customer = new QLabel(this);
    ui_.edit_customer = new QLineEdit(this);
    ui_.lbl_workshop = new QLabel(this);
    ui_.edit_workshop = new QLineEdit(this);
    ui_.lbl_injector = new QLabel(this);
    ui_.edit_injector = new QLineEdit(this);
    ui_.check_dates = new QCheckBox(this);
    ui_.date_from = new QDateEdit(this);
    ui_.lbl_until = new QLabel(this);
    ui_.date_until = new QDateEdit(this);
    ui_.lbl_verdict = new QLabel(this);
    ui_.combo_verdict = new QComboBox(this);
    // The date fields stay disabled until the date check box is ticked.
    for (QDateEdit *d : {ui_.date_from, ui_.date_until}) {
        d->setCalendarPopup(true);
        d->setEnabled(false);
    }
    const QDate today = clock_source::today();
    // The date range starts one month before today and ends today. These calls come before
    // dateChanged is connected, so they start no search.
    ui_.date_from->setDate(today.addMonths(-1));
    ui_.date_until->setDate(today);
    ui_.lbl_customer->setBuddy(ui_.edit_customer);
    ui_.lbl_workshop->setBuddy(ui_.edit_workshop);
    ui_.lbl_injector->setBuddy(ui_.edit_injector);
    ui_.lbl_until->setBuddy(ui_.date_until);
    ui_.lbl_verdict->setBuddy(ui_.combo_verdict);
    // Four items whose texts are set in retranslate_ui(). Index 0 means any verdict, and indexes 1
    // to 3 must match the switch in query().
    for (int i = 0; i < 4; ++i)
        ui_.combo_verdict->addItem(QString());
    form->addWidget(ui_.lbl_customer, 0, 0);
    form->addWidget(ui_.edit_customer, 0, 1);
    form->addWidget(ui_.lbl_workshop, 0, 2);
    form->addWidget(ui_.edit_workshop, 0, 3);
    form->addWidget(ui_.lbl_injector, 0, 4);
    form->addWidget(ui_.edit_injector, 0, 5);
    auto *dates = new QHBoxLayout;
    dates->addWidget(ui_.date_from);
    dates->addWidget(ui_.lbl_until);
    dates->addWidget(ui_.date_until);
    form->addWidget(ui_.check_dates, 1, 0);
    form->addLayout(dates, 1, 1);
    form->addWidget(ui_.lbl_verdict, 1, 2);
    form->addWidget(ui_.combo_verdict, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    form->setColumnStretch(5, 1);
    root->addLayout(form);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    auto *list = new QWidget(splitter);
    auto *list_layout = new QVBoxLayout(list);
    list_layout->setContentsMargins(0, 0, 0, 0);
    ui_.lbl_source = new QLabel(list);
    ui_.lbl_source->setWordWrap(true);
    list_layout->addWidget(ui_.lbl_source);
    // Extended selection lets the user pick two jobs to link or compare.
    ui_.jobs = new QTableWidget(0, JobColumnCount, list);
    ui_.jobs->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_.jobs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui_.jobs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_.jobs->setTabKeyNavigation(false);
    ui_.jobs->verticalHeader()->setVisible(false);
    ui_.jobs->horizontalHeader()->setStretchLastSection(true);
    list_layout->addWidget(ui_.jobs, 1);
    auto *pages = new QHBoxLayout;
    ui_.btn_previous = new QPushButton(list);
    ui_.lbl_page = new QLabel(list);
    ui_.btn_next = new QPushButton(list);
    pages->addWidget(ui_.btn_previous);
    pages->addWidget(ui_.lbl_page);
    pages->addWidget(ui_.btn_next);
    pages->addStretch(1);
    list_layout->addLayout(pages);
    // Single selection: show_trend() uses only the first selected injector row.
    ui_.entries = new QTableWidget(0, ReportTexts::ColumnCount, splitter);
    ui_.entries->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_.entries->setSelectionMode(QAbstractItemView::SingleSelection);
    ui_.entries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_.entries->setTabKeyNavigation(false);
    ui_.entries->verticalHeader()->setVisible(false);
    ui_.entries->horizontalHeader()->setStretchLastSection(true);
    splitter->addWidget(list);
    splitter->addWidget(ui_.entries);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    root->addWidget(splitter, 1);

    auto *bottom = new QHBoxLayout;
    ui_.btn_link = new QPushButton(this);
    ui_.btn_compare = new QPushButton(this);
    ui_.btn_trend = new QPushButton(this);
    ui_.btn_csv = new QPushButton(this);
    ui_.btn_pdf = new QPushButton(this);
    ui_.btn_print = new QPushButton(this);
    ui_.btn_close = new QPushButton(this);
    bottom->addWidget(ui_.btn_link);
    bottom->addWidget(ui_.btn_compare);
    bottom->addWidget(ui_.btn_trend);
    bottom->addStretch(1);
    bottom->addWidget(ui_.btn_csv);
    bottom->addWidget(ui_.btn_pdf);
    bottom->addWidget(ui_.btn_print);
    bottom->addWidget(ui_.btn_close);
    root->addLayout(bottom);
    // With auto-default off, Enter in a search field is not taken by a button. returnPressed can
    // then run the search.
    for (QPushButton *b : {ui_.btn_previous, ui_.btn_next, ui_.btn_link, ui_.btn_compare, ui_.btn_trend, ui_.btn_csv,
                           ui_.btn_pdf, ui_.btn_print, ui_.btn_close})
        b->setAutoDefault(false);

    for (QLineEdit *edit : {ui_.edit_customer, ui_.edit_workshop, ui_.edit_injector}) {
        // textEdited fires only for the user's typing. Each key restarts the single-shot timer, so
        // the search runs kSearchDelayMs after the last key. Enter searches at once, and search()
        // stops the pending timer.
        connect(edit, &QLineEdit::textEdited, search_timer_, qOverload<>(&QTimer::start));
        connect(edit, &QLineEdit::returnPressed, this, &HistoryWindow::search);
    }
    // Ticking or clearing the check box switches the date fields and searches right away, with no
    // delay.
    connect(ui_.check_dates, &QCheckBox::toggled, this, [this](bool on) {
        ui_.date_from->setEnabled(on);
        ui_.date_until->setEnabled(on);
        search();
    });
    for (QDateEdit *d : {ui_.date_from, ui_.date_until})
        connect(d, &QDateEdit::dateChanged, search_timer_, qOverload<>(&QTimer::start));
    // The items were added before this connection was made, so building the combo box does not
    // trigger a search.
    connect(ui_.combo_verdict, &QComboBox::currentIndexChanged, this, &HistoryWindow::search);
    // show_page() clamps the page number, so Previous on page 0 and Next on the last page stay
    // where they are.
    connect(ui_.btn_previous, &QPushButton::clicked, this, [this] { show_page(page_ - 1); });
    connect(ui_.btn_next, &QPushButton::clicked, this, [this] { show_page(page_ + 1); });
    // Only a selection of exactly one row loads a job; no row or several rows pass -1, which
    // clears the loaded job.
    connect(ui_.jobs, &QTableWidget::itemSelectionChanged, this, [this] {
        const std::vector<int> rows = selected_rows();
        select_job(rows.size() == 1 ? rows.front() : -1);
    });
    connect(ui_.entries, &QTableWidget::itemSelectionChanged, this, &HistoryWindow::update_buttons);
    connect(ui_.btn_link, &QPushButton::clicked, this, &HistoryWindow::link_before_after);
    connect(ui_.btn_compare, &QPushButton::clicked, this, &HistoryWindow::compare);
    connect(ui_.btn_trend, &QPushButton::clicked, this, &HistoryWindow::show_trend);
    connect(ui_.btn_csv, &QPushButton::clicked, this, &HistoryWindow::export_csv);
    connect(ui_.btn_pdf, &QPushButton::clicked, this, &HistoryWindow::save_pdf);
    connect(ui_.btn_print, &QPushButton::clicked, this, &HistoryWindow::print_report);
    connect(ui_.btn_close, &QPushButton::clicked, this, &HistoryWindow::close);
}

// OutsideTolerance, and any value the switch does not list, fall through to the return after the
// switch.
QString HistoryWindow::verdict_text(JobVerdict verdict)
{
    switch (verdict) {
    case JobVerdict::NoResults:
        return tr("No results");
    case JobVerdict::WithinTolerance:
        return tr("All within tolerance");
    case JobVerdict::OutsideTolerance:
        break;
    }
    return tr("Outside tolerance");
}

// None shows as an empty cell; AfterCleaning, and any value not listed, fall through to the last
// return.
QString HistoryWindow::stage_text(JobStage stage)
{
    switch (stage) {
    case JobStage::None:
        return QString();
    case JobStage::BeforeCleaning:
        return tr("Before cleaning");
    case JobStage::AfterCleaning:
        break;
    }
    return tr("After cleaning");
}

// Sets every visible text in the current language. It then refills both tables, because dates,
// verdicts and stages are translated when the cells are made.
void HistoryWindow::retranslate_ui()
{
    setWindowTitle(tr("Job History"));
    ui_.lbl_customer->setText(tr("C&ustomer or vehicle:"));
    ui_.lbl_workshop->setText(tr("&Workshop:"));
    ui_.lbl_injector->setText(tr("&Injector:"));
    ui_.check_dates->setText(tr("&Tested from:"));
    ui_.lbl_until->setText(tr("u&ntil:"));
    ui_.lbl_verdict->setText(tr("&Verdict:"));
    ui_.combo_verdict->setItemText(0, tr("Any"));
    ui_.combo_verdict->setItemText(1, verdict_text(JobVerdict::WithinTolerance));
    ui_.combo_verdict->setItemText(2, verdict_text(JobVerdict::OutsideTolerance));
    ui_.combo_verdict->setItemText(3, verdict_text(JobVerdict::NoResults));
    ui_.btn_previous->setText(tr("&Previous Page"));
    ui_.btn_next->setText(tr("Ne&xt Page"));
    ui_.btn_link->setText(tr("&Link Before and After"));
    ui_.btn_compare->setText(tr("Co&mpare"));
    ui_.btn_trend->setText(tr("Tr&end"));
    ui_.btn_csv->setText(tr("Export Table as &CSV"));
    ui_.btn_pdf->setText(tr("Save P&DF"));
    ui_.btn_print->setText(tr("P&rint"));
    ui_.btn_close->setText(tr("Close"));

    ui_.edit_customer->setAccessibleName(tr("Search by customer or vehicle"));
    ui_.edit_workshop->setAccessibleName(tr("Search by workshop"));
    ui_.edit_injector->setAccessibleName(tr("Search by injector name"));
    ui_.check_dates->setAccessibleName(tr("Search by the date tested"));
    ui_.date_from->setAccessibleName(tr("Tested from"));
    ui_.date_until->setAccessibleName(tr("Tested until"));
    ui_.combo_verdict->setAccessibleName(tr("Search by verdict"));
    ui_.jobs->setAccessibleName(tr("Jobs"));
    ui_.entries->setAccessibleName(tr("Injectors of the selected job"));
    ui_.btn_link->setToolTip(tr("Select two jobs: the older is marked before cleaning, the newer after cleaning"));
    ui_.btn_compare->setToolTip(tr("Compare two jobs of the same injectors side by side"));
    ui_.btn_trend->setToolTip(tr("Show the selected injector's values across the jobs of its vehicle"));

    ui_.jobs->setHorizontalHeaderLabels({tr("Tested"), tr("Customer or vehicle"), tr("Workshop"), tr("Bench"),
                                         tr("Injectors"), tr("Verdict"), tr("Before or after"), tr("Finished")});
    show_source();
    QStringList headers;
    for (int c = 0; c < ReportTexts::ColumnCount; ++c)
        headers.append(ReportTexts::column_title(ReportTexts::Column(c)));
    ui_.entries->setHorizontalHeaderLabels(headers);
    fill_jobs();
    fill_entries();
}

void HistoryWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate_ui();
    QDialog::changeEvent(event);
}

// Falls back to "en" when no language callback was given.
QString HistoryWindow::language() const
{
    return language_ ? language_() : QStringLiteral("en");
}

// Collects the filter fields into one query; empty text fields are passed on as they are.
JobQuery HistoryWindow::query() const
{
    JobQuery q;
    q.customer = ui_.edit_customer->text();
    q.workshop = ui_.edit_workshop->text();
    q.injector = ui_.edit_injector->text();
    if (ui_.check_dates->isChecked()) {
        // Whole local days, the last one included.
        q.from = ui_.date_from->date().startOfDay().toUTC();
        // The until-date plus one day, at its local start, so the whole last day lies before this
        // bound.
        q.until = ui_.date_until->date().addDays(1).startOfDay().toUTC();
    }
    switch (ui_.combo_verdict->currentIndex()) {
    case 1:
        q.verdict = JobVerdict::WithinTolerance;
        break;
    case 2:
        q.verdict = JobVerdict::OutsideTolerance;
        break;
    case 3:
        q.verdict = JobVerdict::NoResults;
        break;
    // Index 0 ("Any") leaves the verdict unset.
    default:
        break;
    }
    return q;
}

// Stops the timer first, so a delayed search already pending does not run a second time.
void HistoryWindow::search()
{
    search_timer_->stop();
    match_count_ = 0;
    local_count_ = 0;
    QString error;
    // With a server, local_count_ counts only this bench's matching unsent jobs, and match_count_
    // counts the server's matches. A server error calls leave_server(), which drops the server and
    // calls search() again; with no server it takes the local branch.
    if (server_db_) {
        JobQuery unsent = query();
        unsent.unsent_only = true;
        local_count_ = database_ ? database_->count(unsent, error) : 0;
        QString server_error;
        match_count_ = server_db_->count(query(), server_error);
        if (!server_error.isEmpty())
            return leave_server(server_error);
    } else if (database_) {
        match_count_ = database_->count(query(), error);
    }
    if (!error.isEmpty())
        prompts().critical(this, tr("Error"), tr("The job history could not be searched: %1").arg(error));
    show_page(0);
}

// Loads one page into jobs_, rebuilds the table and drops the loaded job, because the row numbers
// no longer match it.
void HistoryWindow::show_page(int page)
{
    // With the server, this bench's jobs not sent yet lead the first page; the pages are the server's.
    const int last = std::max(0, (match_count_ - 1) / kPageSize);
    // With match_count_ 0, (0 - 1) / kPageSize truncates to 0, so page 0 is the only page. When
    // match_count_ equals two pages' worth, last is 1.
    page_ = std::clamp(page, 0, last);
    jobs_.clear();
    local_rows_ = 0;
    QString error;
    if (server_db_) {
        // Only page 0 prepends up to kPageSize unsent local jobs, so that page can hold up to
        // twice kPageSize rows. local_rows_ records how many leading rows came from the local
        // database.
        if (page_ == 0 && database_ && local_count_ > 0) {
            JobQuery unsent = query();
            unsent.unsent_only = true;
            jobs_ = database_->search(unsent, 0, kPageSize, error);
            local_rows_ = int(jobs_.size());
        }
        if (match_count_ > 0) {
            QString server_error;
            std::vector<JobSummary> shared = server_db_->search(query(), page_ * kPageSize, kPageSize, server_error);
            if (!server_error.isEmpty())
                return leave_server(server_error);
            jobs_.insert(jobs_.end(), std::make_move_iterator(shared.begin()), std::make_move_iterator(shared.end()));
        }
    } else if (database_ && match_count_ > 0) {
        jobs_ = database_->search(query(), page_ * kPageSize, kPageSize, error);
    }
    if (!error.isEmpty())
        prompts().critical(this, tr("Error"), tr("The job history could not be searched: %1").arg(error));
    fill_jobs();
    // fill_jobs() clears the selection with its signals blocked, so select_job() is not called.
    // The loaded job is reset here instead.
    selected_.reset();
    selected_source_ = nullptr;
    fill_entries();
}

// Keeps the server settings for the source label and closes any earlier server connection. A new
// one is opened only when the server is configured and reported reachable; if it fails to open,
// its problem text goes to the label. The search that follows reloads the list from the new
// source.
void HistoryWindow::show_server(const JobServerSettings &server, bool reachable)
{
    server_ = server;
    server_problem_.clear();
    close_server();
    if (server.configured() && reachable) {
        JobDatabase::Opening opening;
        server_db_ = JobDatabase::open_server(server, opening);
        if (!server_db_)
            server_problem_ = opening.problem;
    }
    show_source();
    search();
}

// Every trend window child is deleted, including those reading the local database, before the
// server connection is released. selected_source_ may still point at the server until the
// following search resets it.
void HistoryWindow::close_server()
{
    if (!server_db_)
        return;
    // A trend read from the server holds on to its connection.
    for (TrendWindow *trend : findChildren<TrendWindow *>())
        delete trend;
    server_db_.reset();
}

// Falls back to the local database and shows the problem in the source label.
void HistoryWindow::leave_server(const QString &problem)
{
    close_server();
    server_problem_ = problem;
    show_source();
    search();
}

// Returns early if the label has not been created yet. Otherwise it picks one of three texts:
// server connected, server configured but unreachable (with its problem or a default reason), or
// no server.
void HistoryWindow::show_source()
{
    if (!ui_.lbl_source)
        return;
    const QString host = server_.host.trimmed();
    if (server_db_)
        ui_.lbl_source->setText(
            tr("Jobs of every bench on the server %1; this bench's jobs not sent there yet come first.").arg(host));
    else if (server_.configured())
        ui_.lbl_source->setText(
            tr("Jobs of this bench only: the server %1 could not be reached (%2).")
                .arg(host, server_problem_.isEmpty() ? tr("the last attempt to send failed") : server_problem_));
    else
        ui_.lbl_source->setText(tr("Jobs of this bench."));
}

// Without a server every row is local; with one, only the first local_rows_ rows are local.
bool HistoryWindow::is_local_row(int row) const
{
    return !server_db_ || row < local_rows_;
}

// Can return null for a local row when the local database failed to open.
JobDatabase *HistoryWindow::source_of(int row) const
{
    return is_local_row(row) ? database_.get() : server_db_.get();
}

// The signal blocker keeps clearSelection() and setRowCount() from firing itemSelectionChanged,
// and with it select_job().
void HistoryWindow::fill_jobs()
{
    if (!ui_.jobs)
        return;
    const QSignalBlocker block(ui_.jobs);
    const QString lang = language();
    ui_.jobs->clearSelection();
    ui_.jobs->setRowCount(int(jobs_.size()));
    for (std::size_t row = 0; row < jobs_.size(); ++row) {
        const JobSummary &s = jobs_[row];
        // The last cell shows "Current job" when the finished time is not valid. With a server,
        // the leading local rows add a not-sent note to the finish date.
        const QStringList cells = {
            ReportTexts::date_text(s.created, lang),
            s.job.customer,
            s.job.workshop,
            s.bench,
            QString::number(s.entry_count),
            verdict_text(s.verdict),
            stage_text(s.stage),
            !s.finished.isValid() ? tr("Current job")
            : server_db_ && int(row) < local_rows_
                ? tr("%1, not sent yet").arg(ReportTexts::date_text(s.finished, lang))
                : ReportTexts::date_text(s.finished, lang),
        };
        for (int c = 0; c < JobColumnCount; ++c)
            ui_.jobs->setItem(int(row), c, new QTableWidgetItem(cells[c]));
    }
    ui_.jobs->resizeColumnsToContents();
    // Counts the rows shown on earlier pages. Page 0 held the local_count_ local jobs before the
    // server's first page, so with local_count_ 3 and page 1, before is 3 + kPageSize and the
    // label starts at 4 + kPageSize.
    const int before = page_ == 0 ? 0 : local_count_ + page_ * kPageSize;
    const int first = jobs_.empty() ? 0 : before + 1;
    ui_.lbl_page->setText(
        tr("Jobs %1 to %2 of %3").arg(first).arg(before + int(jobs_.size())).arg(match_count_ + local_count_));
    ui_.btn_previous->setEnabled(page_ > 0);
    // Next stays enabled while the server or local matches reach past the current page; the
    // prepended local rows do not count here.
    ui_.btn_next->setEnabled((page_ + 1) * kPageSize < match_count_);
    update_buttons();
}

// Sorted ascending, so rows[0] is the topmost selected row.
std::vector<int> HistoryWindow::selected_rows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : ui_.jobs->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Loads the full job from whichever database holds that row. A read failure shows an error and
// leaves nothing loaded.
void HistoryWindow::select_job(int row)
{
    selected_.reset();
    selected_source_ = nullptr;
    if (row >= 0 && row < int(jobs_.size()) && source_of(row)) {
        QString error;
        selected_source_ = source_of(row);
        selected_ = selected_source_->load_job(jobs_[std::size_t(row)].id, error);
        if (!selected_)
            prompts().critical(this, tr("Error"), tr("The job could not be read: %1").arg(error));
        // Selects the row when the selection differs, with signals blocked so this does not call
        // select_job() again.
        if (selected_rows() != std::vector<int>{row}) {
            const QSignalBlocker block(ui_.jobs);
            ui_.jobs->selectRow(row);
        }
    }
    fill_entries();
}

void HistoryWindow::fill_entries()
{
    if (!ui_.entries)
        return;
    const QString lang = language();
    const TestSet empty;
    // With no job loaded, an empty set clears the injector table.
    const TestSet &set = selected_ ? selected_->set : empty;
    ui_.entries->setRowCount(int(set.entries.size()));
    for (std::size_t row = 0; row < set.entries.size(); ++row)
        for (int c = 0; c < ReportTexts::ColumnCount; ++c)
            ui_.entries->setItem(int(row), c,
                                 new QTableWidgetItem(ReportTexts::cell_text(set, row, ReportTexts::Column(c), lang)));
    ui_.entries->resizeColumnsToContents();
    update_buttons();
}

void HistoryWindow::update_buttons()
{
    // Save PDF, Print and CSV export need a loaded job that has at least one injector entry.
    const bool one = selected_.has_value();
    const bool any_entries = one && !selected_->set.entries.empty();
    ui_.btn_pdf->setEnabled(any_entries);
    ui_.btn_print->setEnabled(any_entries);
    ui_.btn_csv->setEnabled(any_entries);
    // Two jobs are linked where both are kept.
    const std::vector<int> rows = selected_rows();
    ui_.btn_link->setEnabled(rows.size() == 2 && source_of(rows[0]) == source_of(rows[1]));
    ui_.btn_compare->setEnabled(comparison_pair().has_value());
    // Trend also needs an injector row to be selected.
    ui_.btn_trend->setEnabled(any_entries && !ui_.entries->selectionModel()->selectedRows().isEmpty());
}

// Returns the pair as (before, after).
std::optional<std::pair<HistoryWindow::JobRef, HistoryWindow::JobRef>> HistoryWindow::comparison_pair() const
{
    const std::vector<int> rows = selected_rows();
    // With two rows selected, the lower row, rows[1], is the older job and becomes the before job.
    if (rows.size() == 2) {
        // Newest first in the list: the lower row is the older job.
        return std::make_pair(JobRef{source_of(rows[1]), jobs_[std::size_t(rows[1])].id},
                              JobRef{source_of(rows[0]), jobs_[std::size_t(rows[0])].id});
    }
    if (!selected_ || !selected_source_)
        return std::nullopt;
    // With one job loaded, the job it follows forms the before side, read from the same database.
    // A follows_job of zero gives no pair.
    if (selected_->summary.follows_job)
        return std::make_pair(JobRef{selected_source_, selected_->summary.follows_job},
                              JobRef{selected_source_, selected_->summary.id});
    return std::nullopt;
}

// Uses the Documents folder, or the home folder if there is none. The stem is the cleaned customer
// name, or "Report" when that is empty, followed by an underscore and the local creation date.
// With no job loaded, this gives "Report_.pdf".
QString HistoryWindow::suggested_file_name(const QString &suffix) const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString date =
        selected_ ? selected_->summary.created.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    QString stem = selected_ ? sanitize_file_stem(selected_->set.job.customer) : QString();
    stem = (stem.isEmpty() ? tr("Report") : stem) + QLatin1Char('_') + date;
    return QDir(folder).filePath(stem + QLatin1Char('.') + suffix);
}

// Returns quietly when the dialog is cancelled. A name without a suffix gets ".pdf", and the page
// size follows the system locale.
void HistoryWindow::save_pdf()
{
    if (!selected_ || selected_->set.entries.empty())
        return;
    QString path = prompts().save_file(this, tr("Save PDF"), suggested_file_name(QStringLiteral("pdf")),
                                       tr("PDF Files (*.pdf)"), nullptr);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    ReportDocument document(selected_->set, language(), now_utc());
    if (const auto error = document.write_pdf(path, ReportDocument::default_page_size(QLocale::system()))) {
        prompts().critical(this, tr("Error"), tr("The report could not be saved: %1").arg(*error));
        return;
    }
    prompts().information(this, tr("Report Saved"),
                          tr("The report was saved as %1.").arg(QDir::toNativeSeparators(path)));
}

// The printer starts with the locale's page size and 15 mm margins, which the print dialog may
// change. print_dialog_ is set to the platform dialog in the constructor; a false result cancels
// printing.
void HistoryWindow::print_report()
{
    if (!selected_ || selected_->set.entries.empty())
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageSize(ReportDocument::default_page_size(QLocale::system()));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(tr("Injector test report"));
    if (!print_dialog_ || !print_dialog_(&printer, this))
        return;
    ReportDocument document(selected_->set, language(), now_utc());
    if (!document.render(&printer))
        prompts().critical(this, tr("Error"), tr("The report could not be printed."));
}

// Writes the same table as the injector list, as CSV, in one call. Errors are reported the same
// way as for the PDF.
void HistoryWindow::export_csv()
{
    if (!selected_ || selected_->set.entries.empty())
        return;
    QString path = prompts().save_file(this, tr("Export Table"), suggested_file_name(QStringLiteral("csv")),
                                       tr("CSV Files (*.csv)"), nullptr);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (const auto error = save_whole_file(path, ReportTexts::table_csv(selected_->set, language()))) {
        prompts().critical(this, tr("Error"), tr("The table could not be saved: %1").arg(*error));
        return;
    }
    prompts().information(this, tr("Table Saved"),
                          tr("The table was saved as %1.").arg(QDir::toNativeSeparators(path)));
}

// Requires two selected rows from one database that exists. The lower row (rows[1]) is the older
// job.
void HistoryWindow::link_before_after()
{
    const std::vector<int> rows = selected_rows();
    if (rows.size() != 2 || !source_of(rows[0]) || source_of(rows[0]) != source_of(rows[1]))
        return;
    JobDatabase *database = source_of(rows[0]);
    const JobSummary older = jobs_[std::size_t(rows[1])];
    const JobSummary newer = jobs_[std::size_t(rows[0])];
    if (prompts().question(this, tr("Link Before and After"),
                           tr("Mark the job of %1 as before cleaning and the job of %2 as after cleaning?")
                               .arg(ReportTexts::date_text(older.created, language()),
                                    ReportTexts::date_text(newer.created, language()))) != QMessageBox::Yes)
        return;
    // The older job keeps its own follows_job link and becomes the before job. The newer job is
    // set to follow it only if the first update succeeded.
    std::optional<QString> error = database->set_stage(older.id, JobStage::BeforeCleaning, older.follows_job);
    if (!error)
        error = database->set_stage(newer.id, JobStage::AfterCleaning, older.id);
    if (error)
        prompts().critical(this, tr("Error"), tr("The jobs could not be linked: %1").arg(*error));
    // Reloads the current page so the stage column shows the new marks; this also clears the
    // selection.
    show_page(page_);
}

void HistoryWindow::compare()
{
    const auto pair = comparison_pair();
    if (!pair || !pair->first.database || !pair->second.database)
        return;
    QString error;
    auto before = pair->first.database->load_job(pair->first.id, error);
    // The after job is read only if the before job was read, so error holds the first failure.
    auto after = before ? pair->second.database->load_job(pair->second.id, error) : std::nullopt;
    if (!before || !after) {
        prompts().critical(this, tr("Error"), tr("The job could not be read: %1").arg(error));
        return;
    }
    // The window is a child of this dialog and deletes itself when closed.
    auto *window = new ComparisonWindow(std::move(*before), std::move(*after), language(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void HistoryWindow::show_trend()
{
    if (!selected_ || !selected_source_)
        return;
    const QModelIndexList rows = ui_.entries->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.front().row() >= int(selected_->set.entries.size()))
        return;
    const InjectorEntry &entry = selected_->set.entries[std::size_t(rows.front().row())];
    // Reads the trend from the database the selected job came from, for its customer and the
    // chosen injector's name. As a child of this dialog, close_server() can find and delete it.
    auto *window = new TrendWindow(*selected_source_, selected_->set.job.customer, entry.name, language(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}
