#include "report/report_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "core/fault_tooltips.h"
#include "core/outside_text.h"
#include "core/pulse_status_model.h"
#include "report/report_texts.h"
#include "report/trace_overlay_plot.h"

namespace {

constexpr int kGraphObjectType = QTextFormat::UserObject + 31;
constexpr qreal kGraphHeightShare = 0.42; // of the page body
constexpr qreal kFooterHeight = 24.0;
constexpr qreal kMarginMm = 15.0;
const QColor kOutsideColour(255, 214, 214);

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// The table's type, made smaller down to the least size when its longest words need it.
constexpr qreal kTableFontPt = 8.5;
constexpr qreal kLeastTableFontPt = 7.0;
constexpr int kTableCellPadding = 3;
// A word longer than this share of the table (a long name without a space) is left to break.
constexpr qreal kLongestKeptWordShare = 0.3;

// The width of the longest word of a text. No-break spaces bind, as the layout keeps them.
qreal longest_word(const QFontMetricsF &metrics, const QString &text)
{
    qreal widest = 0;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("[ \\t\\n]+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// Places the overlaid traces in the text flow and draws them through QCustomPlot's own vector
// painter. QTextDocument hands drawObject the painter given to drawContents, which is the
// report's QCPPainter; any other painter gets nothing rather than a wrong cast.
class GraphObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    GraphObject(TraceOverlayPlot *plot, QSizeF size) : plot_(plot), size_(size) {}
    void set_painter(QCPPainter *painter) { painter_ = painter; }
    // The page being drawn, in the document's coordinates. QCustomPlot sets clip rectangles of
    // its own, which replace the page's, so the graph is drawn only on the page that holds it
    // whole, never across a page's edge into the footer.
    void set_page(const QRectF &page) { page_ = page; }
    // Where it was drawn last, in the painter's device units.
    const std::optional<QRectF> &drawn_at() const { return drawn_at_; }

    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override { return size_; }
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &) override
    {
        if (!painter_ || painter != painter_ || !page_.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
            return;
        drawn_at_ = painter_->transform().mapRect(rect);
        painter_->save();
        painter_->translate(rect.topLeft());
        plot_->fit_legend(int(rect.height()));
        plot_->toPainter(painter_, int(rect.width()), int(rect.height()));
        painter_->restore();
    }

private:
    TraceOverlayPlot *plot_;
    QSizeF size_;
    QCPPainter *painter_ = nullptr;
    QRectF page_;
    std::optional<QRectF> drawn_at_;
};

QString row_html(const QString &label, const QString &value)
{
    return QStringLiteral("<tr><td style='padding-right:12px'><b>%1</b></td><td>%2</td></tr>")
        .arg(esc(label), esc(value));
}

} // namespace

ReportDocument::ReportDocument(const TestSet &set, const QString &language, const QDateTime &printed_at)
    : set_(set), language_(language), printed_at_(printed_at), plot_(new TraceOverlayPlot)
{
    plot_->show_set(set_, language_);
}

ReportDocument::~ReportDocument()
{
    delete plot_;
}

QPageSize ReportDocument::default_page_size(const QLocale &locale)
{
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

// Qt shares a table's width out evenly when its cells may break anywhere, and so cut the
// longer words of the headings and cells ("Сопротивле/ние"). Each column gets at least its
// longest word; the rest of the width goes to the columns with the most text.
std::vector<int> ReportDocument::column_percents(const QFont &table_font, QPaintDevice *device, qreal width) const
{
    QFont bold = table_font;
    bold.setBold(true);
    const QFontMetricsF metrics(bold, device);
    // Padding and the border on both sides, in the device's units as the layout scales them.
    const qreal frame = (2 * kTableCellPadding + 2) * device->logicalDpiX() / 96.0;
    std::vector<qreal> least(ReportTexts::ColumnCount, 0.0);
    std::vector<qreal> amount(ReportTexts::ColumnCount, 0.0);
    for (int c = 0; c < ReportTexts::ColumnCount; ++c) {
        const auto column = ReportTexts::Column(c);
        const QString title = ReportTexts::column_title(column);
        least[c] = longest_word(metrics, title);
        amount[c] = metrics.horizontalAdvance(title);
        for (std::size_t row = 0; row < set_.entries.size(); ++row) {
            QString text = ReportTexts::cell_text(set_, row, column, language_);
            if (column == ReportTexts::Name) // after its colour swatch, bound to it
                text = QStringLiteral("■") + QChar(QChar::Nbsp) + ReportTexts::short_name(text);
            least[c] = std::max(least[c], std::min(longest_word(metrics, text), width * kLongestKeptWordShare));
            amount[c] = std::max(amount[c], std::min(metrics.horizontalAdvance(text), width));
        }
        least[c] += frame;
        amount[c] += frame;
    }
    // Each share is rounded up to a whole percent; one percent of the width per column is kept
    // back for that.
    qreal needed = 0;
    for (qreal w : least)
        needed += w;
    constexpr int columns = ReportTexts::ColumnCount;
    const qreal spare = width - needed - columns * width / 100.0;
    if (spare <= 0)
        return {};
    qreal more = 0;
    for (int c = 0; c < ReportTexts::ColumnCount; ++c)
        more += std::max(0.0, amount[c] - least[c]);
    std::vector<int> percents(ReportTexts::ColumnCount);
    int given = 0;
    for (int c = 0; c < ReportTexts::ColumnCount; ++c) {
        const qreal extra = more > 0 ? spare * std::max(0.0, amount[c] - least[c]) / more : spare / columns;
        percents[c] = int(std::ceil((least[c] + extra) * 100.0 / width));
        given += percents[c];
    }
    // Whatever is left over or overgiven goes to or comes from the widest column.
    const auto widest = std::max_element(percents.begin(), percents.end());
    *widest += 100 - given;
    return percents;
}

ReportDocument::TableLayout ReportDocument::table_layout(const QFont &body_font, QPaintDevice *device,
                                                         qreal width) const
{
    for (qreal pt = kTableFontPt; pt >= kLeastTableFontPt; pt -= 0.5) {
        QFont font = body_font;
        font.setPointSizeF(pt);
        if (std::vector<int> percents = column_percents(font, device, width); !percents.empty())
            return TableLayout{pt, std::move(percents)};
    }
    return TableLayout{};
}

QString ReportDocument::header_html() const
{
    return header_html(TableLayout());
}

QString ReportDocument::header_html(const TableLayout &table) const
{
    QString html = QStringLiteral("<h2>%1</h2>").arg(esc(tr("Injector test report")));
    html += QStringLiteral("<table cellspacing='0' cellpadding='1'>");
    html += row_html(tr("Workshop"), isolated(set_.job.workshop));
    html += row_html(tr("Customer or vehicle"), isolated(set_.job.customer));
    if (!set_.job.note.trimmed().isEmpty())
        html += row_html(tr("Note"), isolated(set_.job.note));
    html += row_html(tr("Date"), ReportTexts::date_text(printed_at_, language_));
    // Usually one instrument tested the whole set; each one that did is named.
    std::set<std::tuple<QString, QString, QString>> seen;
    for (const InjectorEntry &e : set_.entries) {
        const auto key = std::make_tuple(e.instrument.serial_number, e.instrument.firmware, e.instrument.hardware);
        if (seen.insert(key).second)
            html += row_html(tr("Instrument"), ReportTexts::instrument_text(e.instrument));
    }
    html += QStringLiteral("</table>");

    html += QStringLiteral("<p>%1</p>")
                .arg(esc(
                    tr("Deviations are from the set's median. Values more than %1 % away are marked ⚠ and highlighted.")
                        .arg(QString::number(set_.tolerance_percent, 'f', 1))));
    html += QStringLiteral("<table border='1' cellspacing='0' cellpadding='%1' width='100%' "
                           "style='border-collapse:collapse; border-color:#888; font-size:%2pt'><tr>")
                .arg(kTableCellPadding)
                .arg(table.font_pt);
    const bool sized = table.column_percents.size() == std::size_t(ReportTexts::ColumnCount);
    for (int c = 0; c < ReportTexts::ColumnCount; ++c)
        html += QStringLiteral("<th bgcolor='#e8e8e8' align='left'%1>%2</th>")
                    .arg(sized ? QStringLiteral(" width='%1%'").arg(table.column_percents[std::size_t(c)]) : QString(),
                         esc(ReportTexts::column_title(ReportTexts::Column(c))));
    html += QStringLiteral("</tr>");
    for (std::size_t row = 0; row < set_.entries.size(); ++row) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < ReportTexts::ColumnCount; ++c) {
            const auto column = ReportTexts::Column(c);
            QString text = ReportTexts::cell_text(set_, row, column, language_);
            // The name follows the colour swatch in one line.
            if (column == ReportTexts::Name)
                text = isolated(ReportTexts::short_name(text));
            QString cell = esc(text);
            QString attributes;
            if (column == ReportTexts::Name)
                cell = QStringLiteral("<span style='color:%1'>&#9632;</span>&nbsp;<b>%2</b>")
                           .arg(TraceOverlayPlot::entry_colour(row).name(), cell);
            if (ReportTexts::is_compared(column) &&
                outside_tolerance(entry_deviation(set_, row, ReportTexts::compared_of(column)),
                                  set_.tolerance_percent)) {
                attributes = QStringLiteral(" bgcolor='%1'").arg(kOutsideColour.name());
                cell = QStringLiteral("<b>%1</b>").arg(cell);
            }
            if (column == ReportTexts::Verdict && entry_outside_tolerance(set_, row))
                cell = QStringLiteral("<b>%1</b>").arg(cell);
            html += QStringLiteral("<td%1>%2</td>").arg(attributes, cell);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    if (set_.entries.empty())
        html += QStringLiteral("<p>%1</p>").arg(esc(tr("The set holds no injectors.")));
    return html;
}

QString ReportDocument::details_html() const
{
    QString html;
    for (std::size_t row = 0; row < set_.entries.size(); ++row) {
        const InjectorEntry &e = set_.entries[row];
        html += QStringLiteral("<h3>%1</h3>").arg(esc(isolated(e.name)));
        // The verdict is the table's, in the same words; bold when the injector is outside.
        QString verdict = esc(tr("Verdict: %1").arg(ReportTexts::verdict_text(set_, row)));
        if (entry_outside_tolerance(set_, row))
            verdict = QStringLiteral("<b>%1</b>").arg(verdict);
        html += QStringLiteral("<p>%1<br/>%2<br/>%3<br/>%4</p>")
                    .arg(verdict, esc(tr("Tested: %1").arg(ReportTexts::date_text(e.time, language_))),
                         esc(tr("Pulse test: %1").arg(ReportTexts::pulse_text(e))),
                         esc(tr("Instrument: %1").arg(ReportTexts::instrument_text(e.instrument))));
        if (e.program) {
            html +=
                QStringLiteral("<p><b>%1</b><br/>").arg(esc(tr("Pulse program: %1").arg(isolated(e.program->name))));
            QStringList steps;
            for (int i = 0; i < e.program->steps.size(); ++i)
                steps.append(esc(ReportTexts::step_text(i, e.program->steps.at(i), language_)));
            html += steps.join(QStringLiteral("<br/>")) + QStringLiteral("</p>");
        }
        bool any_fault = false;
        for (const auto &[key, count] : e.pulse.errors) {
            if (count <= 0)
                continue;
            if (!any_fault)
                html += QStringLiteral("<p><b>%1</b></p>").arg(esc(tr("Pulse test faults:")));
            any_fault = true;
            QString tooltip = build_fault_tooltip(key, count, pulse_error_badge_text(key, count), kTooltipModeNormal);
            tooltip.remove(QStringLiteral("<html><body>"));
            tooltip.remove(QStringLiteral("</body></html>"));
            html += QStringLiteral("<div>%1</div>").arg(tooltip);
        }
        if (!any_fault)
            html += QStringLiteral("<p>%1</p>").arg(esc(tr("The pulse test reported no faults.")));
    }
    return html;
}

bool ReportDocument::render(QPagedPaintDevice *device)
{
    page_count_ = 0;
    graph_area_.reset();
    QCPPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRect page = painter.viewport();
    const qreal width = page.width();
    const qreal body_height = page.height() - kFooterHeight;

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(device);
    doc.setDocumentMargin(0);
    QFont font = doc.defaultFont();
    font.setPointSizeF(9.5);
    doc.setDefaultFont(font);
    // A long name without a space still wraps within the page.
    QTextOption wrapping = doc.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(wrapping);
    doc.setPageSize(QSizeF(width, body_height));

    auto *graph = new GraphObject(plot_, QSizeF(width, std::floor(body_height * kGraphHeightShare)));
    doc.documentLayout()->registerHandler(kGraphObjectType, graph);
    graph->setParent(&doc);
    graph->set_painter(&painter);

    QTextCursor cursor(&doc);
    cursor.insertHtml(header_html(table_layout(font, device, width)));
    cursor.insertBlock();
    QTextCharFormat graph_format;
    graph_format.setObjectType(kGraphObjectType);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), graph_format);
    // The first page is the summary a customer reads; each injector's details follow from the
    // second page on.
    QTextBlockFormat details_start;
    if (!set_.entries.empty())
        details_start.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(details_start, QTextCharFormat());
    cursor.insertHtml(details_html());
    // A paragraph split across two pages would be drawn on both: the text layout draws the line
    // before its clip too (hidden by the clip, but still in the PDF's text). So a paragraph of the
    // flow that would be split starts a page instead, and a table row whose cell would be split
    // starts on the next page; each move may move later ones. (The first paragraph of a cell
    // takes no top margin, so a row is moved by its cells' padding.) A row is moved once: Qt may
    // move a row on its own as well, and moving it again would chase it from page to page.
    std::set<std::pair<const QTextTable *, int>> moved_rows;
    for (int pass = 0; pass < 200; ++pass) {
        bool moved = false;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            if (!block.layout() || block.layout()->lineCount() < 2)
                continue;
            const qreal top = doc.documentLayout()->blockBoundingRect(block).top();
            const QTextLayout *lines = block.layout();
            const QTextLine first = lines->lineAt(0);
            const QTextLine last = lines->lineAt(lines->lineCount() - 1);
            const auto page_of = [body_height](qreal y) { return int(std::floor(y / body_height)); };
            if (page_of(top + first.y()) == page_of(top + last.y() + last.height() - 0.5))
                continue;
            if (QTextTable *table = QTextCursor(block).currentTable()) {
                const int row = table->cellAt(block.position()).row();
                if (!moved_rows.insert({table, row}).second)
                    continue;
                if (row == 0) {
                    QTextTableFormat format = table->format();
                    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
                    table->setFormat(format);
                } else {
                    // Qt moves a row to the next page when no cell of it begins on this one. The
                    // padding stays above the row's text there: a gap of less than a row.
                    const qreal first_line = top + first.y();
                    const qreal push = (page_of(first_line) + 1) * body_height - first_line + 1.0;
                    for (int c = 0; c < table->columns(); ++c) {
                        QTextTableCell cell = table->cellAt(row, c);
                        QTextTableCellFormat format = cell.format().toTableCellFormat();
                        const qreal padding = format.hasProperty(QTextFormat::TableCellTopPadding)
                                                  ? format.topPadding()
                                                  : table->format().cellPadding();
                        format.setTopPadding(padding + push * 96.0 / device->logicalDpiY());
                        cell.setFormat(format);
                    }
                }
                moved = true;
                break;
            }
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).setBlockFormat(format);
            moved = true;
            break;
        }
        if (!moved)
            break;
    }

    // Where each line of text begins; a table draws the row before the first one its clip starts
    // in as well, so each page's clip starts at its own first line, below the row before it.
    std::vector<qreal> line_tops;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!block.layout())
            continue;
        const qreal top = doc.documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            line_tops.push_back(top + block.layout()->lineAt(i).y());
    }
    std::sort(line_tops.begin(), line_tops.end());

    page_count_ = doc.pageCount();
    for (int p = 0; p < page_count_; ++p) {
        if (p > 0 && !device->newPage())
            break;
        const QRectF body(0, p * body_height, width, body_height);
        painter.save();
        painter.translate(0, -p * body_height);
        painter.setClipRect(body);
        graph->set_page(body);
        // Lines that only touch the page's edge belong to the page next to it: drawn here too,
        // they would be hidden by the clip but still be in the PDF's text.
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = body.adjusted(0, 0.5, 0, -0.5);
        const auto first_line = std::lower_bound(line_tops.begin(), line_tops.end(), body.top());
        if (first_line != line_tops.end() && *first_line - 0.5 > context.clip.top() && *first_line < body.bottom())
            context.clip.setTop(*first_line - 0.5);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        if (!graph_area_ && graph->drawn_at())
            graph_area_ = GraphArea{p, *graph->drawn_at()};
        if (page_count_ > 1) {
            painter.save();
            painter.setPen(Qt::darkGray);
            QFont footer = font;
            footer.setPointSizeF(8.5);
            painter.setFont(footer);
            painter.drawText(QRectF(0, body_height, width, kFooterHeight), Qt::AlignRight | Qt::AlignBottom,
                             tr("Page %1 of %2").arg(p + 1).arg(page_count_));
            painter.restore();
        }
    }
    graph->set_painter(nullptr);
    return painter.end();
}

std::optional<QString> ReportDocument::write_pdf(const QString &path, const QPageSize &page_size)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        QPdfWriter writer(&file);
        writer.setResolution(96);
        writer.setPageSize(page_size);
        writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        writer.setTitle(tr("Injector test report"));
        writer.setCreator(QStringLiteral("Velora II"));
        if (!render(&writer)) {
            file.cancelWriting();
            return tr("The report could not be drawn.");
        }
    }
    if (file.error() != QFileDevice::NoError) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

#include "report_document.moc"
