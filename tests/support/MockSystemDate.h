#pragma once

#include "MockClock.h"
#include "base/SystemDateService.h"

#include <QList>

namespace taviro {

// The computer's date as a test sees it: setting it moves the mock clock to that day, keeping the
// time of day, unless the test has it refuse.
class MockSystemDate final : public SystemDateService
{
public:
    explicit MockSystemDate(MockClock& clock)
        : m_clock(clock)
    {}

    DateChangeResult setSystemDate(const QDate& date) override
    {
        m_requests.append(date);
        if (!m_refusal.isEmpty()) {
            return {false, m_refusal};
        }
        m_clock.setNow(QDateTime(date, m_clock.now().time()));
        return {true, {}};
    }

    void refuseWith(const QString& reason) { m_refusal = reason; }
    const QList<QDate>& requests() const { return m_requests; }

private:
    MockClock& m_clock;
    QString m_refusal;
    QList<QDate> m_requests;
};

} // namespace taviro
