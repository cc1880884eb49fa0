/*
 * Packs a trace's samples into the blob the job database stores, and unpacks it again. The blob is
 * a 4-byte tag, a little-endian 32-bit count and a one-byte kind. Then come either the first time
 * and the step as two doubles or every time as a double, and then each value as a float. Encoding
 * first reduces an over-long trace to per-column minima and maxima.
 */
#include "history/trace_blob.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

#include "core/graph_support.h"

namespace {

constexpr char kMagic[4] = {'V', 'T', 'R', '1'};
constexpr quint8 kEvenTimes = 0;
constexpr quint8 kListedTimes = 1;
constexpr int kHeaderBytes = 4 + 4 + 1;

bool evenly_spaced(const std::vector<double> &xs, double &step)
{
    // Zero or one sample counts as even with step 0, so such a trace takes the short form.
    if (xs.size() < 2) {
        step = 0.0;
        return true;
    }
    step = (xs.back() - xs.front()) / double(xs.size() - 1);
    if (!std::isfinite(step) || step <= 0.0)
        return false;
    // A capture's times are whole multiples of its sample period up to the rounding of its text.
    const double allowed = step * 1e-6;
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (!(std::abs(xs[i] - (xs.front() + double(i) * step)) <= allowed))
            return false;
    return true;
}

template <typename T> void append_raw(QByteArray &out, T value)
{
    T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

template <typename T> T read_raw(const char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return qFromLittleEndian(value);
}

} // namespace

TraceBlob encode_trace_samples(const TraceSeries &trace)
{
    const std::vector<double> *xs = &trace.xs;
    const std::vector<double> *ys = &trace.ys;
    std::vector<double> reduced_x;
    std::vector<double> reduced_y;
    // Only pairs with both a time and a value count; extra entries in the longer vector are
    // ignored.
    const std::size_t n = std::min(trace.xs.size(), trace.ys.size());
    if (n > kMaxStoredTraceSamples) {
        // Two samples per column, plus the neighbours just outside the span that the reduction adds.
        const int columns = int(kMaxStoredTraceSamples / 2) - 2;
        reduce_min_max(trace.xs, trace.ys, trace.xs.front(), trace.xs[n - 1], columns, reduced_x, reduced_y);
        xs = &reduced_x;
        ys = &reduced_y;
    }
    const std::size_t count = std::min(xs->size(), ys->size());

    TraceBlob blob;
    blob.sample_count = count;
    std::vector<double> times(xs->begin(), xs->begin() + std::ptrdiff_t(count));
    double step = 0.0;
    const bool even = evenly_spaced(times, step);
    blob.bytes.reserve(kHeaderBytes + 16 + qsizetype(count) * (even ? 4 : 12));
    blob.bytes.append(kMagic, 4);
    append_raw<quint32>(blob.bytes, quint32(count));
    append_raw<quint8>(blob.bytes, even ? kEvenTimes : kListedTimes);
    // Three even samples at 0, 0.5 and 1.0 take 9 header bytes, 16 for first and step, and 12 of
    // floats: 37 bytes.
    if (even) {
        append_raw<double>(blob.bytes, count ? times.front() : 0.0);
        append_raw<double>(blob.bytes, step);
    } else {
        for (const double x : times)
            append_raw<double>(blob.bytes, x);
    }
    for (std::size_t i = 0; i < count; ++i)
        append_raw<float>(blob.bytes, float((*ys)[i]));
    return blob;
}

bool decode_trace_samples(const QByteArray &bytes, TraceSeries &trace)
{
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.constData(), kMagic, 4) != 0)
        return false;
    const char *at = bytes.constData() + 4;
    const auto count = std::size_t(read_raw<quint32>(at));
    at += 4;
    const quint8 times_kind = quint8(*at);
    at += 1;
    // The bound allows the few samples a reduced trace may carry beyond kMaxStoredTraceSamples,
    // and keeps count·8 far from overflow.
    if (count > kMaxStoredTraceSamples + 4)
        return false;
    const qsizetype times_bytes = times_kind == kEvenTimes ? 16 : qsizetype(count) * 8;
    if (times_kind != kEvenTimes && times_kind != kListedTimes)
        return false;
    // The exact length check puts every read below inside the buffer and rejects a truncated or
    // padded blob.
    if (bytes.size() != kHeaderBytes + times_bytes + qsizetype(count) * 4)
        return false;
    trace.xs.resize(count);
    trace.ys.resize(count);
    if (times_kind == kEvenTimes) {
        const double first = read_raw<double>(at);
        const double step = read_raw<double>(at + 8);
        for (std::size_t i = 0; i < count; ++i)
            trace.xs[i] = first + double(i) * step;
    } else {
        for (std::size_t i = 0; i < count; ++i)
            trace.xs[i] = read_raw<double>(at + i * 8);
    }
    at += times_bytes;
    for (std::size_t i = 0; i < count; ++i)
        trace.ys[i] = double(read_raw<float>(at + i * 4));
    return true;
}
