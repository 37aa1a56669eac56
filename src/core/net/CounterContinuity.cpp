#include "net/CounterContinuity.h"

namespace taviro {

void CounterContinuity::reset()
{
    m_running = false;
    m_source = {};
    m_lastRaw = 0;
    m_lastReported = 0;
    m_offset = 0;
}

quint64 CounterContinuity::report(const CounterReading& reading)
{
    const quint64 raw = reading.value;
    const CounterSource& source = reading.source;
    if (!m_running) {
        m_running = true;
        m_offset = 0;
    } else if (source.device != m_source.device) {
        // Another device carries the connection: what it counted before is not ours.
        m_offset = m_lastReported - raw;
    } else if (raw < m_lastRaw ||
               (source.instance != 0 && m_source.instance != 0 && source.instance != m_source.instance)) {
        // The device was recreated, perhaps between two readings and already busier than the old
        // one was: all it has counted is new traffic.
        m_offset = m_lastReported;
    }
    m_source = source;
    m_lastRaw = raw;
    m_lastReported = raw + m_offset;
    return m_lastReported;
}

} // namespace taviro
