/*
 * Builds a dialog that plots one injector's chosen value against test time and lists the same
 * points in a table beside the plot. The combo box picks the value. show_value reads that value's
 * samples from the job database and stores them in points_, then fills the table and the graph and
 * pads both axes. retranslate_ui sets every text again and redraws, and changeEvent reruns it when
 * the language changes.
 */
#include "report/trend_window.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/measurement_format.h"
#include "report/report_texts.h"
#include "widgets/user_prompts.h"

namespace {

// Joins the column title from ReportTexts with a unit made by format_unit from a symbol, a prefix
// and the language. OpeningTime, and any value the switch does not list, reaches the return after
// the switch.
QString axis_title(ComparedValue value, const QString &language)
{
    switch (value) {
    case ComparedValue::Resistance:
        return QStringLiteral("%1 (%2)").arg(ReportTexts::column_title(ReportTexts::Resistance),
                                             format_unit(QStringLiteral("\u03A9"), QStringLiteral("m"), language));
    case ComparedValue::OpeningCurrent:
        return QStringLiteral("%1 (%2)").arg(ReportTexts::column_title(ReportTexts::OpeningCurrent),
                                             format_unit(QStringLiteral("A"), QStringLiteral("m"), language));
    case ComparedValue::OpeningTime:
        break;
    }
    return QStringLiteral("%1 (%2)").arg(ReportTexts::column_title(ReportTexts::OpeningTime),
                                         format_unit(QStringLiteral("s"), QStringLiteral("\u03BC"), language));
}

} // namespace

TrendWindow::TrendWindow(JobDatabase &database, QString customer, QString name, QString language, QWidget *parent)
    : QDialog(parent), database_(database), customer_(std::move(customer)), name_(std::move(name)),
      language_(std::move(language))
{
    setObjectName(QStringLiteral("TrendWindow"));
    auto *root = new QVBoxLayout(this);
    ui_.lbl_injector = new QLabel(this);
    ui_.lbl_injector->setTextFormat(Qt::PlainText);
    root->addWidget(ui_.lbl_injector);
    auto *value_row = new QHBoxLayout;
    ui_.lbl_value = new QLabel(this);
    ui_.combo_value = new QComboBox(this);
    ui_.lbl_value->setBuddy(ui_.combo_value);
    value_row->addWidget(ui_.lbl_value);
    value_row->addWidget(ui_.combo_value);
    value_row->addStretch(1);
    root->addLayout(value_row);
    auto *body = new QHBoxLayout;
    ui_.plot = new QCustomPlot(this);
    ui_.plot->setMinimumSize(420, 260);
    // QCustomPlot's date-time ticker reads keys as seconds since the epoch, which is why
    // show_value divides the milliseconds by 1000.
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    ticker->setDateTimeFormat(QStringLiteral("yyyy-MM-dd"));
    ui_.plot->xAxis->setTicker(ticker);
    ui_.plot->addGraph();
    ui_.plot->graph(0)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 7));
    ui_.plot->graph(0)->setPen(QPen(QColor(31, 119, 180), 2));
    body->addWidget(ui_.plot, 3);
    // Starts with no rows and two columns; show_value sets the row count on each redraw.
    ui_.points = new QTableWidget(0, 2, this);
    ui_.points->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_.points->setTabKeyNavigation(false);
    ui_.points->verticalHeader()->setVisible(false);
    ui_.points->horizontalHeader()->setStretchLastSection(true);
    body->addWidget(ui_.points, 2);
    root->addLayout(body, 1);
    auto *bottom = new QHBoxLayout;
    ui_.btn_close = new QPushButton(this);
    ui_.btn_close->setAutoDefault(false);
    bottom->addStretch(1);
    bottom->addWidget(ui_.btn_close);
    root->addLayout(bottom);
    connect(ui_.btn_close, &QPushButton::clicked, this, &TrendWindow::close);
    // The items are added empty and only get their texts in retranslate_ui, which writes one axis
    // title per compared value.
    for (int i = 0; i < int(kComparedValues.size()); ++i)
        ui_.combo_value->addItem(QString());
    connect(ui_.combo_value, &QComboBox::currentIndexChanged, this, &TrendWindow::show_value);
    retranslate_ui();
    show_value(0);
    resize(900, 480);
}

void TrendWindow::retranslate_ui()
{
    setWindowTitle(tr("Injector Trend"));
    // An empty customer is shown as a dash.
    ui_.lbl_injector->setText(
        tr("%1 in the jobs of %2").arg(name_, customer_.isEmpty() ? QStringLiteral("-") : customer_));
    ui_.lbl_value->setText(tr("&Value:"));
    ui_.btn_close->setText(tr("Close"));
    ui_.combo_value->setAccessibleName(tr("Value shown"));
    ui_.plot->setAccessibleName(tr("The value over time"));
    ui_.points->setAccessibleName(tr("The value in each job"));
    ui_.points->setHorizontalHeaderLabels({tr("Tested"), tr("Value")});
    for (int i = 0; i < int(kComparedValues.size()); ++i)
        ui_.combo_value->setItemText(i, axis_title(kComparedValues[std::size_t(i)], language_));
    // Redraws so that the axis label and the table cells, which are formatted text, are rebuilt as
    // well.
    show_value(ui_.combo_value->currentIndex());
}

void TrendWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate_ui();
    QDialog::changeEvent(event);
}

void TrendWindow::show_value(int index)
{
    // QComboBox reports -1 when it has no current item, and an out-of-range index is ignored here.
    if (index < 0 || index >= int(kComparedValues.size()))
        return;
    const ComparedValue value = kComparedValues[std::size_t(index)];
    QString error;
    std::vector<TrendSample> samples = database_.trend(customer_, name_, value, error);
    // The error is shown, and the plot and table are still rebuilt from whatever samples came
    // back.
    if (!error.isEmpty())
        prompts().critical(this, tr("Error"), tr("The trend could not be read from the job database: %1").arg(error));
    points_ = trend_points(std::move(samples));

    QVector<double> xs;
    QVector<double> ys;
    ui_.points->setRowCount(int(points_.size()));
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const TrendSample &p = points_[i];
        xs.append(double(p.time.toMSecsSinceEpoch()) / 1000.0);
        ys.append(*p.value);
        // A scratch entry holds only the chosen measurement, so that ReportTexts::value_text,
        // which takes an entry, can format the number.
        InjectorEntry shown;
        DeviceMessage *field = shown.measurement.field(value == ComparedValue::Resistance       ? "resistance"
                                                       : value == ComparedValue::OpeningCurrent ? "opening current"
                                                                                                : "opening time");
        *field = *p.value;
        ui_.points->setItem(int(i), 0, new QTableWidgetItem(ReportTexts::date_text(p.time, language_)));
        ui_.points->setItem(int(i), 1, new QTableWidgetItem(ReportTexts::value_text(shown, value, language_)));
    }
    ui_.points->resizeColumnToContents(0);
    // The true flag tells the graph its keys are already sorted, so points_ is relied on to come
    // in ascending time order.
    ui_.plot->graph(0)->setData(xs, ys, true);
    ui_.plot->yAxis->setLabel(axis_title(value, language_));
    ui_.plot->rescaleAxes();
    // A single point or a flat line still gets room around it.
    const QCPRange x = ui_.plot->xAxis->range();
    // A span under one day is widened to the centre plus or minus a day. A single sample has a
    // span of 0 and gets two days around it.
    if (x.size() < 86400.0)
        ui_.plot->xAxis->setRange(x.center() - 86400.0, x.center() + 86400.0);
    const QCPRange y = ui_.plot->yAxis->range();
    // Pads by 10% of the span; 2 to 4 becomes 1.8 to 4.2. A flat line pads by the larger of 1 and
    // 5% of its magnitude: a line at 100 shows 95 to 105, and a line at 3 shows 2 to 4.
    const double pad = y.size() > 0 ? y.size() * 0.1 : std::max(1.0, std::abs(y.center()) * 0.05);
    ui_.plot->yAxis->setRange(y.lower - pad, y.upper + pad);
    ui_.plot->replot();
}
