/*
 * Shows two stored jobs, before and after cleaning, side by side per injector, and turns the same
 * comparison into a PDF or a printout. The constructor compares the jobs once into rows_.
 * cell_text derives every cell from those rows and the two jobs' entries. Both the on-screen table
 * (fill) and the report HTML (report_html) read their cells through cell_text, so screen and paper
 * agree. render puts that HTML into a QTextDocument, which write_pdf prints to a PDF writer and
 * print_report to a printer chosen through print_dialog_.
 */
#include "report/comparison_window.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/data_saving.h"
#include "platform/print_dialog.h"
#include "report/report_document.h"
#include "report/report_texts.h"
#include "widgets/user_prompts.h"

namespace {

constexpr double kMarginMm = 15.0;

// Wall-clock seconds from clock_source, converted to milliseconds and read as UTC.
QDateTime now_utc()
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(clock_source::wall_seconds() * 1000.0), Qt::UTC);
}

// OpeningTime, and any value not listed, fall to the opening-time column.
ReportTexts::Column column_of(ComparedValue value)
{
    switch (value) {
    case ComparedValue::Resistance:
        return ReportTexts::Resistance;
    case ComparedValue::OpeningCurrent:
        return ReportTexts::OpeningCurrent;
    case ComparedValue::OpeningTime:
        break;
    }
    return ReportTexts::OpeningTime;
}

} // namespace

ComparisonWindow::ComparisonWindow(StoredJob before, StoredJob after, QString language, QWidget *parent)
    : QDialog(parent), before_(std::move(before)), after_(std::move(after)), language_(std::move(language))
{
    setObjectName(QStringLiteral("ComparisonWindow"));
    // Set here to platform::ask_print_settings; print_report calls whatever print_dialog_ holds.
    print_dialog_ = &platform::ask_print_settings;
    // rows_ is computed once, from the jobs the window holds by value.
    rows_ = compare_jobs(before_.set, after_.set);

    auto *root = new QVBoxLayout(this);
    ui_.lbl_jobs = new QLabel(this);
    ui_.lbl_jobs->setTextFormat(Qt::PlainText);
    ui_.lbl_jobs->setWordWrap(true);
    root->addWidget(ui_.lbl_jobs);
    ui_.table = new QTableWidget(0, column_count(), this);
    ui_.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_.table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab moves focus out of the table to the buttons instead of between cells.
    ui_.table->setTabKeyNavigation(false);
    ui_.table->verticalHeader()->setVisible(false);
    root->addWidget(ui_.table, 1);
    auto *bottom = new QHBoxLayout;
    ui_.btn_pdf = new QPushButton(this);
    ui_.btn_print = new QPushButton(this);
    ui_.btn_close = new QPushButton(this);
    bottom->addStretch(1);
    for (QPushButton *b : {ui_.btn_pdf, ui_.btn_print, ui_.btn_close}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    root->addLayout(bottom);
    connect(ui_.btn_pdf, &QPushButton::clicked, this, &ComparisonWindow::save_pdf);
    connect(ui_.btn_print, &QPushButton::clicked, this, &ComparisonWindow::print_report);
    connect(ui_.btn_close, &QPushButton::clicked, this, &ComparisonWindow::close);
    retranslate_ui();
    resize(1100, 560);
}

int ComparisonWindow::column_count()
{
    // One name column plus three per compared value (before, after, change); with three compared
    // values that makes 10.
    return 1 + 3 * int(kComparedValues.size());
}

void ComparisonWindow::retranslate_ui()
{
    setWindowTitle(tr("Before and After Cleaning"));
    ui_.btn_pdf->setText(tr("Save P&DF"));
    ui_.btn_print->setText(tr("&Print"));
    ui_.btn_close->setText(tr("Close"));
    ui_.table->setAccessibleName(tr("Injectors before and after cleaning"));
    ui_.lbl_jobs->setText(job_line(before_, true) + QLatin1Char('\n') + job_line(after_, false));
    QStringList headers{ReportTexts::column_title(ReportTexts::Name)};
    for (const ComparedValue v : kComparedValues) {
        const QString title = ReportTexts::column_title(column_of(v));
        // Headers follow the order cell_text uses: for each value, before, then after, then
        // change.
        headers << tr("%1 before").arg(title) << tr("%1 after").arg(title) << tr("Change");
    }
    ui_.table->setHorizontalHeaderLabels(headers);
    fill();
}

void ComparisonWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate_ui();
    QDialog::changeEvent(event);
}

QString ComparisonWindow::job_line(const StoredJob &job, bool before) const
{
    // An empty customer shows as "-"; the date is formatted with language_.
    const QString who = job.set.job.customer.isEmpty() ? QStringLiteral("-") : job.set.job.customer;
    const QString when = ReportTexts::date_text(job.summary.created, language_);
    return before ? tr("Before cleaning: %1, %2").arg(who, when) : tr("After cleaning: %1, %2").arg(who, when);
}

QString ComparisonWindow::cell_text(std::size_t row, int column) const
{
    const InjectorComparison &r = rows_[row];
    if (column == 0)
        return r.name;
    // For column c > 0, v = (c − 1) / 3 picks the compared value and (c − 1) % 3 picks the part.
    // Column 5 gives v = 1 and part 1, the after value of the second compared value.
    const std::size_t v = std::size_t(column - 1) / 3;
    const int part = (column - 1) % 3;
    if (part == 0)
        return r.before_index
                   ? ReportTexts::value_text(before_.set.entries[*r.before_index], kComparedValues[v], language_)
                   : QStringLiteral("-");
    if (part == 1)
        return r.after_index
                   ? ReportTexts::value_text(after_.set.entries[*r.after_index], kComparedValues[v], language_)
                   : QStringLiteral("-");
    // An empty change text also shows "-".
    const QString change = ReportTexts::deviation_text(r.values[v].change_percent);
    return change.isEmpty() ? QStringLiteral("-") : change;
}

void ComparisonWindow::fill()
{
    ui_.table->setRowCount(int(rows_.size()));
    for (std::size_t row = 0; row < rows_.size(); ++row)
        for (int c = 0; c < column_count(); ++c) {
            // Values are right-aligned and names left-aligned; items are created anew on every
            // fill.
            auto *item = new QTableWidgetItem(cell_text(row, c));
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ui_.table->setItem(int(row), c, item);
        }
    ui_.table->resizeColumnsToContents();
}

QString ComparisonWindow::report_html(const QDateTime &printed_at) const
{
    // Every text put into the HTML is escaped, so names and notes cannot break the markup.
    const auto esc = [](const QString &t) { return t.toHtmlEscaped(); };
    QString html = QStringLiteral("<html><body style=\"font-size:9pt\">");
    html += QStringLiteral("<h2>%1</h2>").arg(esc(tr("Injector test report: before and after cleaning")));
    // The workshop comes from the after job unless that job's customer is empty; then it comes
    // from the before job.
    const JobInfo &job = after_.set.job.customer.isEmpty() ? before_.set.job : after_.set.job;
    if (!job.workshop.isEmpty())
        html += QStringLiteral("<p><b>%1</b></p>").arg(esc(job.workshop));
    html += QStringLiteral("<p>%1<br/>%2<br/>%3</p>")
                .arg(esc(job_line(before_, true)), esc(job_line(after_, false)),
                     esc(tr("Printed: %1").arg(ReportTexts::date_text(printed_at, language_))));
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><thead><tr>");
    // The name header spans both header rows; each compared value's header spans its three
    // sub-columns in the second row.
    html += QStringLiteral("<th rowspan=\"2\">%1</th>").arg(esc(ReportTexts::column_title(ReportTexts::Name)));
    for (const ComparedValue v : kComparedValues)
        html += QStringLiteral("<th colspan=\"3\">%1</th>").arg(esc(ReportTexts::column_title(column_of(v))));
    html += QStringLiteral("</tr><tr>");
    for (std::size_t v = 0; v < kComparedValues.size(); ++v)
        html += QStringLiteral("<th>%1</th><th>%2</th><th>%3</th>")
                    .arg(esc(tr("Before")), esc(tr("After")), esc(tr("Change")));
    html += QStringLiteral("</tr></thead>");
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < column_count(); ++c)
            html += QStringLiteral("<td%1>%2</td>")
                        .arg(c == 0 ? QString() : QStringLiteral(" align=\"right\""), esc(cell_text(row, c)));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    html += QStringLiteral("<p>%1</p>")
                .arg(esc(tr("Change: the value after cleaning against the value before, in per cent of the value "
                            "before.")));
    // Only the after job's note is printed.
    if (!after_.set.job.note.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(esc(after_.set.job.note));
    html += QStringLiteral("</body></html>");
    return html;
}

void ComparisonWindow::render(QTextDocument &document, const QDateTime &printed_at) const
{
    document.setHtml(report_html(printed_at));
}

std::optional<QString> ComparisonWindow::write_pdf(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        // The writer lives in this inner scope so that it is destroyed, finishing the PDF, before
        // the file's error state is checked and the file committed.
        QPdfWriter writer(&file);
        writer.setResolution(96);
        writer.setPageSize(ReportDocument::default_page_size(QLocale::system()));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        writer.setTitle(tr("Injector test report: before and after cleaning"));
        writer.setCreator(QStringLiteral("Velora II"));
        QTextDocument document;
        render(document, now_utc());
        document.print(&writer);
    }
    if (file.error() != QFileDevice::NoError) {
        const QString error = file.errorString();
        // On a write error the temporary file is discarded and its error is returned.
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    // No value means success; otherwise the string is the file error to show.
    return std::nullopt;
}

void ComparisonWindow::save_pdf()
{
    // Suggests the documents folder, or the home folder when there is none. The file name is the
    // sanitized after-job customer, or "Comparison", plus the local date, as in
    // Comparison_yyyy-MM-dd.pdf.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QString stem = sanitize_file_stem(after_.set.job.customer);
    stem = (stem.isEmpty() ? tr("Comparison") : stem) + QLatin1Char('_') +
           now_utc().toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
    QString path = prompts().save_file(this, tr("Save PDF"), QDir(folder).filePath(stem + QStringLiteral(".pdf")),
                                       tr("PDF Files (*.pdf)"), nullptr);
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    // A name typed without an extension gets .pdf.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    if (const auto error = write_pdf(path)) {
        prompts().critical(this, tr("Error"), tr("The report could not be saved: %1").arg(*error));
        return;
    }
    prompts().information(this, tr("Report Saved"),
                          tr("The report was saved as %1.").arg(QDir::toNativeSeparators(path)));
}

void ComparisonWindow::print_report()
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageSize(ReportDocument::default_page_size(QLocale::system()));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    printer.setDocName(tr("Injector test report: before and after cleaning"));
    // With no dialog set, or a declined one, nothing is printed.
    if (!print_dialog_ || !print_dialog_(&printer, this))
        return;
    QTextDocument document;
    render(document, now_utc());
    document.print(&printer);
    // Only a printer left in the error state is reported; other outcomes pass silently.
    if (printer.printerState() == QPrinter::Error)
        prompts().critical(this, tr("Error"), tr("The report could not be printed."));
}
