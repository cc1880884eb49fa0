#pragma once

#include <QByteArray>
#include <optional>

#include "core/test_set.h"

// How the job database keeps a trace: compact and bounded.
//
// - Values are kept as 32-bit floats: the instrument's converters resolve far less than their
//   24-bit mantissa, and a trace takes half the room.
// - Times that are evenly spaced (every capture the instrument sends) are kept as the first time
//   and the step; others as 64-bit floats.
// - A trace of more than kMaxStoredTraceSamples samples keeps, per one of kMaxStoredTraceSamples / 2
//   columns over its time span, the lowest and the highest value: what the report draws of it at
//   any width it can be printed at. Shorter traces (a whole 330,000-sample capture) are kept whole.
//
// So a stored trace is at most about 1.6 MB of values plus 3.2 MB of uneven times.
inline constexpr std::size_t kMaxStoredTraceSamples = 400'000;

struct TraceBlob
{
    QByteArray bytes;
    std::size_t sample_count = 0;
};

// The samples of `trace` in their stored form (kind and unit are kept beside, as text).
TraceBlob encode_trace_samples(const TraceSeries &trace);

// Fills `trace`'s times and values from `bytes`; false when they are not a stored trace.
bool decode_trace_samples(const QByteArray &bytes, TraceSeries &trace);
