#pragma once

#include <QColor>

#include "core/test_set.h"
#include "measurement/qcustomplot_include.h"

// The set's traces on one graph, one colour per injector with its name in the legend: the
// current trace of each entry (another trace where it has none). The window shows it and the
// report draws the same plot as vectors.
class TraceOverlayPlot : public QCustomPlot
{
    Q_OBJECT
public:
    explicit TraceOverlayPlot(QWidget *parent = nullptr);

    void show_set(const TestSet &set, const QString &language);

    // The trace of an entry that the overlay shows; null when the entry has none.
    static const TraceSeries *shown_trace(const InjectorEntry &entry);
    // Distinct colours that stay apart on white paper and in grey print.
    static QColor entry_colour(std::size_t index);
    // The entry's colour for a name written on white: darkened where the line's colour would be too
    // pale to read (contrast to white at least 4.5 : 1), the hue kept so the name still matches.
    static QColor text_colour(std::size_t index);
    // The contrast ratio of a colour against white, 1 to 21.
    static double contrast_to_white(const QColor &colour);

    QCPItemText *empty_text() const { return empty_text_; }

    // Lays the legend out in as many columns as a plot of this height needs, so that a long set
    // never runs its names below the plot.
    void fit_legend(int plot_height);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCPItemText *empty_text_ = nullptr;
};
