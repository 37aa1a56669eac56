#pragma once

#include <QObject>

namespace taviro {

class Clock;
class Monitor;
class SessionRecorder;
class Supervision;

// A user has logged in: from now on usage is charged to them. A login forced at the start of a
// session takes the whole session so far; a login during a session splits it, so the time until
// now stays with the previous user and a new row starts for the new one. A login while offline
// charges the next session.
class SessionLogin : public QObject
{
    Q_OBJECT

public:
    SessionLogin(const Clock& clock, Supervision& supervision, SessionRecorder& recorder,
                 const Monitor& monitor, QObject* parent = nullptr);

    // `user` is the display name; `forced` marks the login asked for on going online.
    void logIn(const QString& user, bool forced);

signals:
    void currentUserChanged(const QString& user);

private:
    const Clock& m_clock;
    Supervision& m_supervision;
    SessionRecorder& m_recorder;
    const Monitor& m_monitor;
};

} // namespace taviro
