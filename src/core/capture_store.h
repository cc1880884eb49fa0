#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <vector>

#include "core/capture_decoder.h"
#include "core/device_message.h"
#include "core/test_set.h"

// The captured series the program shows, one per kind, each kept with the payload it came in:
// the graph draws them, Save Raw Data writes them (as payloads or as CSV, the same series either
// way) and the report keeps them with an injector. A capture of a kind already shown replaces it;
// a "no data" capture clears them all.
class CaptureStore : public QObject
{
    Q_OBJECT
public:
    struct Series
    {
        DeviceMessage payload;
        CaptureStyle style;
        std::vector<double> xs;
        std::vector<double> ys;
        AxisLimits x; // the time window the capture asks for
        AxisLimits y; // the value range it asks for in its view
    };

    // Series of kinds the program does not know, beside the four it does: a hostile instrument
    // inventing a new kind for every capture would otherwise add series without end.
    static constexpr int kMaxUnknownSeries = 4;

    using QObject::QObject;

    // Decodes one `capture` member and keeps its series (or clears them all, for "no data").
    void take(const DeviceMessage &capture);
    // Forgets every series (Reset Graph, a pulse run).
    void clear();

    bool empty() const { return series_.isEmpty(); }
    // In key order, as everything that lists them shows them.
    QStringList keys() const { return series_.keys(); }
    // The series of `key`, or null; valid until the store changes.
    const Series *series(const QString &key) const;
    // Every series with its unit symbol and samples (for the test set and the CSV).
    std::vector<TraceSeries> traces() const;
    // What Save Raw Data writes as JSON: the one payload as it came, or, when several series are
    // shown, the array of their payloads in the order of traces().
    DeviceMessage raw_data() const;

    // The unit symbol of a series of `key`: "A", "Ω" or "V".
    static QString unit_of(const QString &key);

Q_SIGNALS:
    // A capture came, whatever it holds.
    void capture_taken();
    // A series was added or replaced.
    void series_changed(const QString &key);
    // Every series is gone: `no_data` when the instrument said it has none, else a reset.
    void cleared(bool no_data);

private:
    void keep_spare(std::vector<double> &&buffer);
    std::vector<double> take_spare();
    void release(Series &&series);

    QMap<QString, Series> series_;
    bool unknown_dropped_said_ = false; // since the last clearing
    // Sample vectors of replaced series, lent to the next decode so that a new trace reuses
    // memory that is already mapped; at most kMaxSpareBuffers are kept.
    static constexpr std::size_t kMaxSpareBuffers = 8;
    std::vector<std::vector<double>> spare_buffers_;
};
