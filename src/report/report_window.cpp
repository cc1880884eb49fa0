/*
 * A non-modal dialog in which a workshop collects the results of several injectors into one test
 * set, edits the job's workshop, customer, note and tolerance, and exports the set as a PDF, as a
 * printout or as a CSV table. set_ holds the entries, and entry_ids_ and entry_revisions_ run
 * parallel to them; an id of 0 marks an entry not yet in the database. Edits to the job's fields
 * are copied into set_ at once and written by persist after a single-shot timer. Changes to
 * entries go through database_ and are followed by reload and refresh. refresh rebuilds the table
 * and the graph from set_ while refreshing_ is set, so that the change handlers can tell the
 * window's own updates from the user's edits.
 */
#include "report/report_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/clock.h"
#include "core/data_saving.h"
#include "core/outside_text.h"
#include "platform/print_dialog.h"
#include "report/report_document.h"
#include "report/report_texts.h"
#include "report/trace_overlay_plot.h"
#include "widgets/file_folders.h"
#include "widgets/user_prompts.h"

namespace {

// The timer restarts on every keystroke, so the job is written once typing has paused this long
// rather than after each character.
constexpr int kJobSaveDelayMs = 700;

// Renaming in the table (F2) takes no more than the name field does.
class NameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the length limit is added. An editor that is not a QLineEdit is returned unchanged.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(ReportTexts::kMaxNameLength);
        return editor;
    }
};
// The background of a compared cell outside the tolerance. refresh forces black text on it so the
// text stays readable whatever the name's trace colour.
const QColor kOutsideColour(255, 214, 214);

QDateTime now_utc()
{
    // The clock source's seconds become whole milliseconds, with the fraction cut off by the cast,
    // and are tagged as UTC.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(clock_source::wall_seconds() * 1000.0), Qt::UTC);
}

QString with_suffix(const QString &path, const QString &suffix)
{
    // A suffix is added only when the name has none: "report" becomes "report.pdf", while
    // "report.txt" and "my.report" stay as typed.
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + suffix : path;
}

} // namespace

ReportWindow::ReportWindow(ReportSource source, const QString &set_path, QWidget *parent)
    : QDialog(parent), source_(std::move(source)), set_path_(set_path)
{
    setModal(false);
    setObjectName(QStringLiteral("ReportWindow"));
    // Printing asks for its settings through this function pointer; print_report does nothing when
    // it is empty or returns false.
    print_dialog_ = &platform::ask_print_settings;
    // The timer has to exist before build_layout, whose edit handlers start it.
    job_save_timer_ = new QTimer(this);
    job_save_timer_->setSingleShot(true);
    job_save_timer_->setInterval(kJobSaveDelayMs);
    connect(job_save_timer_, &QTimer::timeout, this, &ReportWindow::persist);

    build_layout();
    // retranslate_ui ends with a refresh of a set not yet loaded; the refresh after load shows the
    // loaded set.
    retranslate_ui();
    load(set_path_);
    refresh();
    // Fits beside the taskbar on a 1366 x 768 screen.
    resize(1180, 680);
}

ReportWindow::~ReportWindow()
{
    // Quietly: the program is closing and there is no one left to ask.
    if (job_save_timer_->isActive() && database_ && job_id_)
        database_->update_job(job_id_, set_.job, set_.tolerance_percent);
}

QString ReportWindow::default_set_path()
{
    // Falls back to the home folder when no application data folder is known. mkpath creates the
    // folder so that a later write can find it, and a failure there is not reported.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("test_set.json"));
}

QString ReportWindow::database_path_beside(const QString &set_path)
{
    // The job database sits in the same folder as the set's file.
    return QFileInfo(set_path).dir().filePath(QStringLiteral("jobs.sqlite"));
}

int ReportWindow::unsaved_count() const
{
    // Entries whose id is 0 are those not yet written to the database.
    return int(std::count(entry_ids_.begin(), entry_ids_.end(), qint64(0)));
}

void ReportWindow::build_layout()
{
    auto *root = new QVBoxLayout(this);

    auto *job_row = new QHBoxLayout;
    auto *job_form = new QFormLayout;
    ui_.lbl_workshop = new QLabel(this);
    ui_.edit_workshop = new QLineEdit(this);
    ui_.lbl_customer = new QLabel(this);
    ui_.edit_customer = new QLineEdit(this);
    job_form->addRow(ui_.lbl_workshop, ui_.edit_workshop);
    job_form->addRow(ui_.lbl_customer, ui_.edit_customer);
    job_row->addLayout(job_form, 1);
    auto *note_form = new QFormLayout;
    ui_.lbl_note = new QLabel(this);
    ui_.edit_note = new QPlainTextEdit(this);
    // Tab moves on to the next field instead of typing a tab into the note.
    ui_.edit_note->setTabChangesFocus(true);
    ui_.edit_note->setFixedHeight(ui_.edit_workshop->sizeHint().height() * 2 + 6);
    note_form->addRow(ui_.lbl_note, ui_.edit_note);
    ui_.lbl_tolerance = new QLabel(this);
    ui_.spin_tolerance = new QDoubleSpinBox(this);
    // refresh reads the tolerance back from this box, so these limits and the one decimal also
    // apply to a tolerance loaded from a file.
    ui_.spin_tolerance->setRange(0.5, 100.0);
    ui_.spin_tolerance->setDecimals(1);
    ui_.spin_tolerance->setSingleStep(1.0);
    ui_.spin_tolerance->setSuffix(QStringLiteral(" %"));
    note_form->addRow(ui_.lbl_tolerance, ui_.spin_tolerance);
    job_row->addLayout(note_form, 1);
    root->addLayout(job_row);
    ui_.lbl_workshop->setBuddy(ui_.edit_workshop);
    ui_.lbl_customer->setBuddy(ui_.edit_customer);
    ui_.lbl_note->setBuddy(ui_.edit_note);
    ui_.lbl_tolerance->setBuddy(ui_.spin_tolerance);

    auto *entry_row = new QHBoxLayout;
    ui_.lbl_entry_name = new QLabel(this);
    ui_.edit_entry_name = new QLineEdit(this);
    ui_.edit_entry_name->setMaxLength(ReportTexts::kMaxNameLength);
    ui_.lbl_entry_name->setBuddy(ui_.edit_entry_name);
    ui_.btn_add = new QPushButton(this);
    ui_.btn_replace = new QPushButton(this);
    ui_.btn_rename = new QPushButton(this);
    ui_.btn_remove = new QPushButton(this);
    ui_.btn_finish_job = new QPushButton(this);
    // The name is typed for every injector, so its field keeps room for a name of its own:
    // the actions on the selected row and on the job stand in a row below it.
    ui_.edit_entry_name->setMinimumWidth(ui_.edit_entry_name->fontMetrics().averageCharWidth() * 24);
    entry_row->addWidget(ui_.lbl_entry_name);
    entry_row->addWidget(ui_.edit_entry_name, 1);
    entry_row->addWidget(ui_.btn_add);
    root->addLayout(entry_row);
    auto *action_row = new QHBoxLayout;
    for (QPushButton *b : {ui_.btn_replace, ui_.btn_rename, ui_.btn_remove})
        action_row->addWidget(b);
    action_row->addStretch(1);
    action_row->addWidget(ui_.btn_finish_job);
    ui_.btn_history = new QPushButton(this);
    action_row->addWidget(ui_.btn_history);
    root->addLayout(action_row);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    ui_.table = new QTableWidget(0, ReportTexts::ColumnCount, splitter);
    ui_.table->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_.table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only double-click or F2 opens an editor, and refresh makes only the name cells editable.
    ui_.table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Tab leaves the table instead of moving from cell to cell.
    ui_.table->setTabKeyNavigation(false);
    ui_.table->horizontalHeader()->setStretchLastSection(true);
    ui_.table->verticalHeader()->setVisible(false);
    // A long name is cut with an ellipsis rather than wrapped out of its row.
    ui_.table->setWordWrap(false);
    ui_.table->setItemDelegateForColumn(ReportTexts::Name, new NameDelegate(ui_.table));
    ui_.plot = new TraceOverlayPlot(splitter);
    ui_.plot->setMinimumHeight(180);
    splitter->addWidget(ui_.table);
    splitter->addWidget(ui_.plot);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    root->addWidget(splitter, 1);

    auto *bottom = new QHBoxLayout;
    ui_.btn_csv = new QPushButton(this);
    ui_.btn_pdf = new QPushButton(this);
    ui_.btn_print = new QPushButton(this);
    ui_.btn_close = new QPushButton(this);
    bottom->addWidget(ui_.btn_csv);
    bottom->addStretch(1);
    bottom->addWidget(ui_.btn_pdf);
    bottom->addWidget(ui_.btn_print);
    bottom->addWidget(ui_.btn_close);
    root->addLayout(bottom);

    // Buttons in a QDialog are auto-default by default. Turning that off lets Return in the name
    // field only add the current result through returnPressed, without pressing a button as well.
    for (QPushButton *b : {ui_.btn_add, ui_.btn_replace, ui_.btn_rename, ui_.btn_remove, ui_.btn_finish_job,
                           ui_.btn_history, ui_.btn_csv, ui_.btn_pdf, ui_.btn_print, ui_.btn_close})
        b->setAutoDefault(false);

    connect(ui_.btn_add, &QPushButton::clicked, this, &ReportWindow::add_current);
    connect(ui_.edit_entry_name, &QLineEdit::returnPressed, this, &ReportWindow::add_current);
    connect(ui_.btn_replace, &QPushButton::clicked, this, &ReportWindow::replace_selected);
    connect(ui_.btn_rename, &QPushButton::clicked, this, &ReportWindow::rename_selected);
    connect(ui_.btn_remove, &QPushButton::clicked, this, &ReportWindow::remove_selected);
    connect(ui_.btn_finish_job, &QPushButton::clicked, this, &ReportWindow::finish_job);
    connect(ui_.btn_history, &QPushButton::clicked, this, &ReportWindow::show_history);
    connect(ui_.btn_csv, &QPushButton::clicked, this, &ReportWindow::export_table_csv);
    connect(ui_.btn_pdf, &QPushButton::clicked, this, &ReportWindow::save_pdf);
    connect(ui_.btn_print, &QPushButton::clicked, this, &ReportWindow::print_report);
    connect(ui_.btn_close, &QPushButton::clicked, this, &ReportWindow::close);
    connect(ui_.table, &QTableWidget::itemSelectionChanged, this, &ReportWindow::update_buttons);
    connect(ui_.table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // refresh's own setItem calls also emit itemChanged; refreshing_ tells them apart from an
        // edit by the user.
        if (refreshing_ || item->column() != ReportTexts::Name)
            return;
        const int row = item->row();
        // The editor stops at the limit too; this holds for any other way in.
        const QString name = item->text().trimmed().left(ReportTexts::kMaxNameLength);
        // Guards against a row that no longer has an entry before the parallel vectors are
        // indexed.
        if (row < 0 || row >= int(set_.entries.size()))
            return;
        const qint64 id = entry_ids_[std::size_t(row)];
        // An empty or unchanged name is dropped. The queued refresh then writes the stored name
        // back into the cell.
        if (!name.isEmpty() && name != set_.entries[std::size_t(row)].name) {
            set_.entries[std::size_t(row)].name = name;
            // A saved entry is renamed in the database and the set is read back; an unsaved one
            // changes only in memory. The reload also runs after a failed rename.
            if (id && database_) {
                if (const auto error = database_->rename_entry(id, name))
                    prompts().critical(this, tr("Error"), tr("The injector could not be renamed: %1").arg(*error));
                reload();
            }
        }
        // The table is rebuilt after the edit has finished, not under the item being edited.
        QMetaObject::invokeMethod(this, &ReportWindow::refresh, Qt::QueuedConnection);
    });
    // textEdited fires only for the user's typing, not for setText in refresh, so these handlers
    // need no refreshing_ check.
    for (QLineEdit *edit : {ui_.edit_workshop, ui_.edit_customer})
        connect(edit, &QLineEdit::textEdited, this, [this] {
            take_job_fields();
            job_save_timer_->start();
        });
    // textChanged also fires for setPlainText in refresh, hence the check here.
    connect(ui_.edit_note, &QPlainTextEdit::textChanged, this, [this] {
        if (refreshing_)
            return;
        take_job_fields();
        job_save_timer_->start();
    });
    // valueChanged also fires for setValue in refresh. A new tolerance refreshes at once because
    // the marks, colours and verdicts depend on it.
    connect(ui_.spin_tolerance, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (refreshing_)
            return;
        set_.tolerance_percent = value;
        job_save_timer_->start();
        refresh();
    });
}

void ReportWindow::retranslate_ui()
{
    setWindowTitle(tr("Test Report"));
    ui_.lbl_workshop->setText(tr("&Workshop:"));
    ui_.lbl_customer->setText(tr("C&ustomer or vehicle:"));
    ui_.lbl_note->setText(tr("N&ote:"));
    ui_.lbl_tolerance->setText(tr("&Tolerance:"));
    ui_.lbl_entry_name->setText(tr("Injector &name:"));
    ui_.btn_add->setText(tr("&Add Current Result"));
    ui_.btn_replace->setText(tr("Re&place with Current"));
    ui_.btn_rename->setText(tr("R&ename"));
    ui_.btn_remove->setText(tr("Remo&ve"));
    ui_.btn_finish_job->setText(tr("&Finish Job"));
    ui_.btn_history->setText(tr("Job &History..."));
    ui_.btn_csv->setText(tr("Export Table as &CSV"));
    ui_.btn_pdf->setText(tr("Save P&DF"));
    ui_.btn_print->setText(tr("P&rint"));
    ui_.btn_close->setText(tr("Close"));

    ui_.edit_workshop->setAccessibleName(tr("Workshop"));
    ui_.edit_customer->setAccessibleName(tr("Customer or vehicle"));
    ui_.edit_note->setAccessibleName(tr("Note"));
    ui_.spin_tolerance->setAccessibleName(tr("Tolerance in per cent"));
    ui_.spin_tolerance->setToolTip(tr("Values further than this from the set's median are highlighted."));
    ui_.edit_entry_name->setAccessibleName(tr("Name of the injector to add"));
    ui_.table->setAccessibleName(tr("Injectors of the set"));
    ui_.plot->setAccessibleName(tr("Traces of the injectors"));
    ui_.btn_replace->setToolTip(tr("Replace the selected injector's values with the current result"));
    ui_.btn_rename->setToolTip(tr("Rename the selected injector (F2 in the table)"));
    ui_.btn_finish_job->setToolTip(
        tr("Keep this job in the job history and start an empty one; the workshop name is kept"));
    // The header labels follow the enum's order, which matches the cells that refresh places in
    // each column.
    QStringList headers;
    for (int c = 0; c < ReportTexts::ColumnCount; ++c)
        headers.append(ReportTexts::column_title(ReportTexts::Column(c)));
    ui_.table->setHorizontalHeaderLabels(headers);
    // Rebuilding the table also translates the cells' words, such as verdicts and pulse states.
    refresh();
}

void ReportWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate_ui();
    QDialog::changeEvent(event);
}

void ReportWindow::closeEvent(QCloseEvent *event)
{
    // A job edit still waiting on the timer is written before anything else.
    if (job_save_timer_->isActive()) {
        job_save_timer_->stop();
        persist();
    }
    // With unsaved entries, the window first tries to save them when a database exists. It asks
    // only when that fails or there is no database, and any answer but Yes keeps it open. %n picks
    // the plural form of the message.
    if (const int unsaved = unsaved_count();
        unsaved > 0 && !(database_ && save_unsaved()) &&
        prompts().question(this, tr("Not Saved"),
                           tr("%n injector(s) of this window could not be saved. Close the window and lose them?",
                              nullptr, unsaved)) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QString ReportWindow::language() const
{
    // Without a language callback in the source, the texts use English units and dates.
    return source_.language ? source_.language() : QStringLiteral("en");
}

void ReportWindow::take_job_fields()
{
    // While refresh fills the fields, their signals must not copy half-set values back into the
    // job.
    if (refreshing_)
        return;
    set_.job.workshop = ui_.edit_workshop->text().trimmed();
    set_.job.customer = ui_.edit_customer->text().trimmed();
    set_.job.note = ui_.edit_note->toPlainText().trimmed();
}

void ReportWindow::refresh()
{
    if (!ui_.table)
        return;
    refreshing_ = true;
    // Read before the rows are rebuilt, so the selection can be put back by row index; after a
    // removal it falls on the row that took the removed one's place.
    const int keep_row = selected_row();
    // Fields are set only when the trimmed texts differ. set_ keeps trimmed text, so a trailing
    // space being typed ("ACME ") stays, and the cursor in a field being edited does not jump.
    if (ui_.edit_workshop->text().trimmed() != set_.job.workshop)
        ui_.edit_workshop->setText(set_.job.workshop);
    if (ui_.edit_customer->text().trimmed() != set_.job.customer)
        ui_.edit_customer->setText(set_.job.customer);
    if (ui_.edit_note->toPlainText().trimmed() != set_.job.note)
        ui_.edit_note->setPlainText(set_.job.note);
    ui_.spin_tolerance->setValue(set_.tolerance_percent);
    // The box keeps a tolerance read from the file within its range and to its one decimal; what
    // it shows is what is used.
    set_.tolerance_percent = ui_.spin_tolerance->value();
    ui_.edit_entry_name->setPlaceholderText(next_entry_name(set_, ReportTexts::default_name_pattern()));

    const QString lang = language();
    ui_.table->setRowCount(int(set_.entries.size()));
    for (std::size_t row = 0; row < set_.entries.size(); ++row) {
        for (int c = 0; c < ReportTexts::ColumnCount; ++c) {
            const auto column = ReportTexts::Column(c);
            auto *item = new QTableWidgetItem(ReportTexts::cell_text(set_, row, column, lang));
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (column == ReportTexts::Name) {
                flags |= Qt::ItemIsEditable;
                // Each name takes its row's trace colour, so a name and its trace on the graph
                // match.
                item->setForeground(TraceOverlayPlot::text_colour(row));
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                // Long names get their full text as a tooltip. For an unsaved entry the "Not
                // saved" tooltip set below replaces it.
                if (item->text().size() > ReportTexts::kShortNameLength)
                    item->setToolTip(item->text());
            }
            if (ReportTexts::is_compared(column) &&
                outside_tolerance(entry_deviation(set_, row, ReportTexts::compared_of(column)),
                                  set_.tolerance_percent)) {
                item->setBackground(kOutsideColour);
                item->setForeground(Qt::black);
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setToolTip(tr("Outside the tolerance"));
                item->setData(Qt::AccessibleDescriptionRole, tr("Outside the tolerance"));
            }
            if (column == ReportTexts::Verdict && entry_outside_tolerance(set_, row)) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            if (column == ReportTexts::Name && row < entry_ids_.size() && entry_ids_[row] == 0) {
                QFont italic = item->font();
                italic.setItalic(true);
                item->setFont(italic);
                item->setToolTip(tr("Not saved"));
                item->setData(Qt::AccessibleDescriptionRole, tr("Not saved"));
            }
            item->setFlags(flags);
            ui_.table->setItem(int(row), c, item);
        }
    }
    ui_.table->resizeColumnsToContents();
    // Word wrap is off, so a name past this width, about kShortNameLength characters plus two, is
    // elided instead of widening the column.
    const int widest_name = ui_.table->fontMetrics().averageCharWidth() * (ReportTexts::kShortNameLength + 2);
    if (ui_.table->columnWidth(ReportTexts::Name) > widest_name)
        ui_.table->setColumnWidth(ReportTexts::Name, widest_name);
    if (keep_row >= 0 && keep_row < ui_.table->rowCount())
        ui_.table->selectRow(keep_row);
    ui_.plot->show_set(set_, lang);
    // Cleared before update_buttons and before the next signal from a user's edit can arrive.
    refreshing_ = false;
    update_buttons();
}

void ReportWindow::update_buttons()
{
    const bool selected = selected_row() >= 0;
    ui_.btn_replace->setEnabled(selected);
    ui_.btn_rename->setEnabled(selected);
    ui_.btn_remove->setEnabled(selected);
    const bool any = !set_.entries.empty();
    ui_.btn_csv->setEnabled(any);
    ui_.btn_pdf->setEnabled(any);
    ui_.btn_print->setEnabled(any);
    // Finishing a job files it in the database, so the button also needs one to be open.
    ui_.btn_finish_job->setEnabled(any && database_);
}

int ReportWindow::selected_row() const
{
    const QList<QTableWidgetItem *> items = ui_.table->selectedItems();
    // Selection is by whole single rows, so the first selected item gives the row; -1 when nothing
    // is selected.
    return items.isEmpty() ? -1 : items.front()->row();
}

void ReportWindow::add_current()
{
    // Does nothing when the source gives no current result.
    if (!source_.current_result)
        return;
    InjectorEntry entry = source_.current_result();
    if (!entry_has_result(entry)) {
        prompts().warning(this, tr("No Result"), tr("There is no measurement, pulse test or trace to add yet."));
        return;
    }
    if (!confirm_not_held(entry))
        return;
    const QString typed = ui_.edit_entry_name->text().trimmed();
    // An empty name field takes the next default name, the same one refresh shows as the
    // placeholder.
    entry.name = typed.isEmpty() ? next_entry_name(set_, ReportTexts::default_name_pattern()) : typed;
    if (!entry.time.isValid())
        entry.time = now_utc();
    // persist runs before the entry is added to the set.
    persist();
    set_.entries.push_back(std::move(entry));
    // A new entry starts with id 0 and revision 0, keeping the three vectors the same length.
    entry_ids_.push_back(0);
    entry_revisions_.push_back(0);
    ui_.edit_entry_name->clear();
    // Shown at once, saved or not: an entry that could not be written stays, marked.
    if (save_unsaved())
        reload();
    refresh();
    // Selects the last row, where push_back placed the new entry.
    ui_.table->selectRow(int(set_.entries.size()) - 1);
}

bool ReportWindow::confirm_not_held(const InjectorEntry &entry)
{
    // Return in the name field adds the result shown now; typing the next injector's name before
    // its test has run would otherwise file one result under two injectors.
    const std::optional<std::size_t> held = entry_holding(set_, entry);
    // No entry holds this result, so it is added without asking.
    if (!held)
        return true;
    const int answer = prompts().choose(
        this, QMessageBox::Question, tr("Result Already in the Set"),
        tr("This result is already in the set as “%1”. Add it once more?").arg(set_.entries[*held].name),
        {{tr("Add Once More"), QMessageBox::AcceptRole}, {tr("Do Not Add"), QMessageBox::RejectRole}}, 1);
    // Only the first button, "Add Once More", lets the entry be added.
    return answer == 0;
}

void ReportWindow::replace_selected()
{
    const int row = selected_row();
    if (row < 0 || !source_.current_result)
        return;
    InjectorEntry entry = source_.current_result();
    if (!entry_has_result(entry)) {
        prompts().warning(this, tr("No Result"), tr("There is no measurement, pulse test or trace to add yet."));
        return;
    }
    InjectorEntry &target = set_.entries[std::size_t(row)];
    if (prompts().question(this, tr("Replace Injector"),
                           tr("Replace the values of \"%1\" with the current result?").arg(isolated(target.name))) !=
        QMessageBox::Yes)
        return;
    // The replaced entry keeps the selected row's name; only its values change.
    entry.name = target.name;
    if (!entry.time.isValid())
        entry.time = now_utc();
    const qint64 id = entry_ids_[std::size_t(row)];
    // An unsaved entry is replaced in memory and a save is tried. A saved one is replaced in the
    // database and any error is shown. The set is read back and shown again either way.
    if (id == 0) {
        target = std::move(entry);
        save_unsaved();
    } else if (const auto error = database_->replace_entry(id, entry)) {
        prompts().critical(this, tr("Error"), tr("The injector could not be replaced: %1").arg(*error));
    }
    reload();
    refresh();
}

void ReportWindow::rename_selected()
{
    const int row = selected_row();
    if (row < 0)
        return;
    // Opens the editor on the row's name cell; the new name is taken by the itemChanged handler
    // set up in build_layout.
    QTableWidgetItem *item = ui_.table->item(row, ReportTexts::Name);
    ui_.table->setCurrentItem(item);
    ui_.table->setFocus();
    ui_.table->editItem(item);
}

void ReportWindow::remove_selected()
{
    const int row = selected_row();
    if (row < 0)
        return;
    if (prompts().question(this, tr("Remove Injector"),
                           tr("Remove \"%1\" from the set?").arg(isolated(set_.entries[std::size_t(row)].name))) !=
        QMessageBox::Yes)
        return;
    const qint64 id = entry_ids_[std::size_t(row)];
    // An unsaved entry is erased from all three parallel vectors together; a saved one is removed
    // from the database and disappears on reload.
    if (id == 0) {
        set_.entries.erase(set_.entries.begin() + row);
        entry_ids_.erase(entry_ids_.begin() + row);
        entry_revisions_.erase(entry_revisions_.begin() + row);
    } else if (const auto error = database_->remove_entry(id)) {
        prompts().critical(this, tr("Error"), tr("The injector could not be removed: %1").arg(*error));
    }
    reload();
    refresh();
}

QString ReportWindow::suggested_file_name(const QString &suffix) const
{
    // Without a time spec the date is in local time, so the name takes today's local date in the
    // yyyy-MM-dd form.
    const QString date = QDateTime::fromMSecsSinceEpoch(qint64(clock_source::wall_seconds() * 1000.0))
                             .toString(QStringLiteral("yyyy-MM-dd"));
    QString stem = sanitize_file_stem(set_.job.customer);
    // The stem is the cleaned customer name, or the translated word "Report" when that comes out
    // empty; either way "_" and the date follow it.
    stem = stem.isEmpty() ? tr("Report") + QLatin1Char('_') + date : stem + QLatin1Char('_') + date;
    return file_folders::start_path(stem + QLatin1Char('.') + suffix);
}

void ReportWindow::save_pdf()
{
    if (set_.entries.empty())
        return;
    QString path = prompts().save_file(this, tr("Save PDF"), suggested_file_name(QStringLiteral("pdf")),
                                       tr("PDF Files (*.pdf)"), nullptr);
    if (path.isEmpty())
        return;
    path = with_suffix(path, QStringLiteral("pdf"));
    // Picks up the fields as they stand now, so the report holds the latest typing even while the
    // timer is still waiting.
    take_job_fields();
    ReportDocument document(set_, language(), now_utc());
    // The page size follows the system's locale, not the report's language.
    if (const auto error = document.write_pdf(path, ReportDocument::default_page_size(QLocale::system()))) {
        prompts().critical(this, tr("Error"), tr("The report could not be saved: %1").arg(*error));
        return;
    }
    file_folders::remember(path);
    prompts().information(this, tr("Report Saved"),
                          tr("The report was saved as %1.").arg(QDir::toNativeSeparators(path)));
}

void ReportWindow::print_report()
{
    if (set_.entries.empty())
        return;
    // ScreenResolution keeps the printer at the screen's resolution, at which render keeps the
    // graph's fonts and lines at their screen sizes. The margins and page size set here are only
    // the dialog's starting values.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageSize(ReportDocument::default_page_size(QLocale::system()));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(tr("Injector test report"));
    if (!print_dialog_ || !print_dialog_(&printer, this))
        return;
    take_job_fields();
    ReportDocument document(set_, language(), now_utc());
    // render returns false when nothing could be drawn on the printer.
    if (!document.render(&printer))
        prompts().critical(this, tr("Error"), tr("The report could not be printed."));
}

void ReportWindow::export_table_csv()
{
    if (set_.entries.empty())
        return;
    // The CSV for a spreadsheet in this language is offered only where it differs from the plain one.
    const CsvStyle local_style = csv_style_for_language(language());
    const QString csv_filter = tr("CSV Files (*.csv)");
    const QString local_csv_filter =
        tr("CSV for a Spreadsheet in This Language, Semicolons and Decimal Commas (*.csv)");
    QString selected_filter;
    QString path = prompts().save_file(this, tr("Export Table"), suggested_file_name(QStringLiteral("csv")),
                                       local_style == CsvStyle{} ? csv_filter
                                                                 : csv_filter + QStringLiteral(";;") + local_csv_filter,
                                       &selected_filter);
    if (path.isEmpty())
        return;
    path = with_suffix(path, QStringLiteral("csv"));
    // The style is chosen by the filter's text. When only the plain filter was offered, no match
    // is possible and the default style is used.
    const CsvStyle style = selected_filter == local_csv_filter ? local_style : CsvStyle{};
    if (const auto error = save_whole_file(path, ReportTexts::table_csv(set_, language(), style))) {
        prompts().critical(this, tr("Error"), tr("The table could not be saved: %1").arg(*error));
        return;
    }
    file_folders::remember(path);
    prompts().information(this, tr("Table Saved"),
                          tr("The table was saved as %1.").arg(QDir::toNativeSeparators(path)));
}
