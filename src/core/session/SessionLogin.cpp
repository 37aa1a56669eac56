#include "session/SessionLogin.h"

#include "session/Monitor.h"
#include "session/SessionRecorder.h"
#include "users/Supervision.h"

namespace taviro {

SessionLogin::SessionLogin(Supervision& supervision, SessionRecorder& recorder, const Monitor& monitor,
                           QObject* parent)
    : QObject(parent)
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
    if (forced) {
        // The row takes the user at its next update.
        m_recorder.setRunningRowUser(user);
    } else {
        // The row so far keeps the user it was started for; the new one starts with `user`.
        m_recorder.splitSession(false);
    }
}

} // namespace taviro
