#include "session/SessionLogin.h"

#include "base/Clock.h"
#include "base/WholeSecond.h"
#include "session/Monitor.h"
#include "session/SessionRecorder.h"
#include "users/Supervision.h"

namespace taviro {

SessionLogin::SessionLogin(const Clock& clock, Supervision& supervision, SessionRecorder& recorder,
                           const Monitor& monitor, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_supervision(supervision)
    , m_recorder(recorder)
    , m_monitor(monitor)
{}

void SessionLogin::logIn(const QString& user, bool forced)
{
    m_supervision.setCurrentUser(user);
    emit currentUserChanged(user);
    if (!m_monitor.isOnline() || !m_recorder.isRecording()) {
        return;
    }
    m_recorder.markCurrentSessionRow();
    if (!m_recorder.runningRow()) {
        return;
    }
    // A login in the very second the row started takes that row: a split would give a second row
    // with the same key.
    const bool sameSecond = m_recorder.runningRow()->TimeLogOn == toWholeSecond(m_clock.now()).time() &&
                            m_recorder.runningRow()->Date == m_clock.now().date();
    if (forced || sameSecond) {
        // The row takes the user at its next update.
        m_recorder.setRunningRowUser(user);
    } else {
        // The row so far keeps the user it was started for; the new one starts with `user`.
        m_recorder.splitSession(false);
    }
}

} // namespace taviro
