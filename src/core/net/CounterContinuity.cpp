#include "net/CounterContinuity.h"

namespace taviro {

void CounterContinuity::reset()
{
    m_running = false;
    m_source.clear();
    m_lastRaw = 0;
    m_lastReported = 0;
    m_offset = 0;
}

quint64 CounterContinuity::report(const QString& source, quint64 raw)
{
    if (!m_running) {
        m_running = true;
        m_source = source;
        m_offset = 0;
    } else if (source != m_source) {
        // Another device carries the connection: what it counted before is not ours.
        m_source = source;
        m_offset = m_lastReported - raw;
    } else if (raw < m_lastRaw) {
        // The device was recreated: all it has counted since is new traffic.
        m_offset = m_lastReported;
    }
    m_lastRaw = raw;
    m_lastReported = raw + m_offset;
    return m_lastReported;
}

} // namespace taviro
