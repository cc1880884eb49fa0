/*
 * Keeps one decoded series per key and recycles their sample vectors: take decodes a payload into
 * buffers borrowed from the spare pool, replaces or clears series, and emits signals; release and
 * keep_spare return replaced vectors to the pool, which take_spare lends to the next decode,
 * largest first.
 */
#include "core/capture_store.h"

#include <algorithm>

#include "core/core_log.h"

void CaptureStore::take(const DeviceMessage &capture)
{
    // Emitted before decoding, so listeners hear even ignored or dropped captures.
    Q_EMIT capture_taken();
    // Taken into a local so xs surely gets the largest spare; the two arguments of one call have
    // no fixed order.
    std::vector<double> xs_buffer = take_spare();
    DecodedCapture decoded = decode_capture(capture, std::move(xs_buffer), take_spare());
    if (decoded.no_data) {
        keep_spare(std::move(decoded.xs));
        keep_spare(std::move(decoded.ys));
        // Each series' vectors are moved into the pool before its entry is erased.
        for (auto it = series_.begin(); it != series_.end(); it = series_.erase(it))
            release(std::move(*it));
        unknown_dropped_said_ = false;
        Q_EMIT cleared(true);
        return;
    }
    if (!decoded.has_data) {
        keep_spare(std::move(decoded.xs));
        keep_spare(std::move(decoded.ys));
        return;
    }
    const QString key = decoded.style.key;
    // Only a new unknown key is counted: a known kind, or an unknown key already shown, always
    // replaces its series without the limit.
    if (!decoded.style.known && !series_.contains(key)) {
        const auto unknown = std::count_if(series_.cbegin(), series_.cend(), [](const Series &s) { return !s.style.known; });
        if (unknown >= kMaxUnknownSeries) {
            // Warns once until the next clearing, however many captures are dropped.
            if (!unknown_dropped_said_) {
                qCWarning(lcCore,
                          "Capture of an unknown kind dropped: at most %d unknown kinds are shown until the graph is "
                          "reset.",
                          kMaxUnknownSeries);
                unknown_dropped_said_ = true;
            }
            keep_spare(std::move(decoded.xs));
            keep_spare(std::move(decoded.ys));
            return;
        }
    }
    // The replaced series' vectors go to the pool before insert overwrites the entry.
    if (const auto old = series_.find(key); old != series_.end())
        release(std::move(*old));
    // Moved, not copied: a long trace is several megabytes.
    series_.insert(key, Series{capture, decoded.style, std::move(decoded.xs), std::move(decoded.ys), decoded.x,
                               decoded.y});
    Q_EMIT series_changed(key);
}

void CaptureStore::clear()
{
    for (auto it = series_.begin(); it != series_.end(); it = series_.erase(it))
        release(std::move(*it));
    unknown_dropped_said_ = false;
    Q_EMIT cleared(false);
}

const CaptureStore::Series *CaptureStore::series(const QString &key) const
{
    const auto it = series_.constFind(key);
    return it == series_.cend() ? nullptr : &*it;
}

QString CaptureStore::unit_of(const QString &key)
{
    // Reuses the kind mapping: "current" gives A, "resistance" Ω, and voltage, battery and any
    // unknown key V.
    const CaptureView view = capture_style(DeviceMessage(key.toStdString())).view;
    return view == CaptureView::Current      ? QStringLiteral("A")
           : view == CaptureView::Resistance ? QStringLiteral("\u03A9")
                                             : QStringLiteral("V");
}

std::vector<TraceSeries> CaptureStore::traces() const
{
    std::vector<TraceSeries> traces;
    for (auto it = series_.cbegin(); it != series_.cend(); ++it)
        traces.push_back(TraceSeries{it.key(), unit_of(it.key()), it->xs, it->ys});
    return traces;
}

DeviceMessage CaptureStore::raw_data() const
{
    // With no series this gives an empty array, with one the payload itself.
    if (series_.size() == 1)
        return series_.first().payload;
    DeviceMessage payloads = DeviceMessage::array();
    for (const Series &series : series_)
        payloads.push_back(series.payload);
    return payloads;
}

void CaptureStore::release(Series &&series)
{
    keep_spare(std::move(series.xs));
    keep_spare(std::move(series.ys));
}

void CaptureStore::keep_spare(std::vector<double> &&buffer)
{
    // A vector with no capacity adds nothing; clear keeps capacity while forgetting the samples.
    if (buffer.capacity() == 0)
        return;
    buffer.clear();
    if (spare_buffers_.size() < kMaxSpareBuffers) {
        spare_buffers_.push_back(std::move(buffer));
        return;
    }
    // Full: the smallest one makes room for a larger one.
    auto smallest = std::min_element(spare_buffers_.begin(), spare_buffers_.end(),
                                     [](const auto &a, const auto &b) { return a.capacity() < b.capacity(); });
    // A buffer no larger than every kept one is not kept.
    if (smallest->capacity() < buffer.capacity())
        *smallest = std::move(buffer);
}

std::vector<double> CaptureStore::take_spare()
{
    // An empty pool makes decode allocate fresh memory.
    if (spare_buffers_.empty())
        return {};
    auto largest = std::max_element(spare_buffers_.begin(), spare_buffers_.end(),
                                    [](const auto &a, const auto &b) { return a.capacity() < b.capacity(); });
    std::vector<double> buffer = std::move(*largest);
    spare_buffers_.erase(largest);
    return buffer;
}
