#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "core/test_set.h"

class QFont;
class QLocale;
class QPaintDevice;
class QPagedPaintDevice;
class QTextDocument;
class TraceOverlayPlot;

// The customer's report of a test set: a header with the workshop, job, date and instrument;
// the side-by-side table with deviations from the median; the overlaid traces drawn as vectors;
// each injector's pulse program and fault explanations; page numbers when it runs over a page.
// The same pages go to a PDF file and to a printer. Texts are in the language active now.
class ReportDocument
{
    Q_DECLARE_TR_FUNCTIONS(ReportDocument)
public:
    // `language` ("en", "et", "ru") picks units and date forms; `printed_at` is the report's date.
    ReportDocument(const TestSet &set, const QString &language, const QDateTime &printed_at);
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    // Letter where the locale measures in US units, A4 elsewhere.
    static QPageSize default_page_size(const QLocale &locale);

    // Draws every page into `device` (a QPdfWriter or a QPrinter set up by the caller, which
    // should work at 96 dots per inch so the graph's fonts and lines keep their screen sizes).
    // Returns false when nothing could be drawn on it.
    bool render(QPagedPaintDevice *device);
    // The number of pages of the last render.
    int page_count() const { return page_count_; }
    // Where the last render drew the graph: the page (from 0) and the rectangle in the device's
    // units, measured from the page's printable corner.
    struct GraphArea
    {
        int page = 0;
        QRectF rect;
    };
    const std::optional<GraphArea> &graph_area() const { return graph_area_; }

    // Writes the report as a PDF in one step (nothing is left half-written). Returns the error
    // text on failure.
    std::optional<QString> write_pdf(const QString &path, const QPageSize &page_size);

    // The table's type size, and the shares of its width that its columns get, in percent (when
    // there is one for each column; else Qt shares the width out).
    struct TableLayout
    {
        qreal font_pt = 8.5;
        std::vector<int> column_percents;
    };
    // The report's HTML before the graph is placed (tests and the window's preview of texts).
    QString header_html() const;
    QString header_html(const TableLayout &table) const;
    QString details_html() const;

private:
    // Shares of the table's width that give each column at least its longest word (none when
    // the words do not fit the width together).
    std::vector<int> column_percents(const QFont &table_font, QPaintDevice *device, qreal width) const;
    // The largest type size down to a least one at which the longest words fit, with its shares.
    TableLayout table_layout(const QFont &body_font, QPaintDevice *device, qreal width) const;

    const TestSet &set_;
    QString language_;
    QDateTime printed_at_;
    TraceOverlayPlot *plot_ = nullptr;
    int page_count_ = 0;
    std::optional<GraphArea> graph_area_;
};
