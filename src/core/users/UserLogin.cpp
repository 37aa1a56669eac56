/*
 * Checks one press of the login dialog's OK button and turns it into a LoginAnswer: the name is
 * cleaned and checked for completeness, then the throttle and finally the stored password decide.
 * Supervisor and user attempts made through one UserLogin feed the same throttle.
 */
#include "users/UserLogin.h"

#include "users/LoginThrottle.h"
#include "users/UserStore.h"

#include <QCoreApplication>

namespace taviro {

namespace {

QString tryAgain(const QString& text)
{
    return text + QStringLiteral("\n\n") +
           QCoreApplication::translate("UserLogin", "Please try again, or Cancel.");
}

LoginAnswer incomplete(bool supervisorName)
{
    LoginAnswer answer;
    answer.kind = LoginAnswer::Kind::Incomplete;
    // A supervisor attempt needs only a password, so the focus goes to the password box.
    answer.focusName = !supervisorName;
    answer.message = tryAgain(
        supervisorName
            ? QCoreApplication::translate("UserLogin", "You must enter the Supervisor password to continue.  "
                                                       "Note: The password is case sensitive.")
            : QCoreApplication::translate("UserLogin",
                                          "Please enter your User Name and Password to continue.  "
                                          "Note: You cannot login as the Supervisor."));
    return answer;
}

LoginAnswer refused(bool supervisorName)
{
    LoginAnswer answer;
    answer.kind = LoginAnswer::Kind::Refused;
    answer.message = tryAgain(
        supervisorName
            ? QCoreApplication::translate("UserLogin", "You have entered an invalid Supervisor password.  "
                                                       "Note: The password is case sensitive.")
            : QCoreApplication::translate("UserLogin", "You have entered an invalid password (or user).  "
                                                       "Note: The password is case sensitive."));
    return answer;
}

} // namespace

UserLogin::UserLogin(UserStore& store, LoginThrottle& throttle)
    : m_store(store)
    , m_throttle(throttle)
{}

LoginAnswer UserLogin::submit(const QString& name, const QString& password, bool supervisorPrompt)
{
    const QString stored = UserStore::storedName(name);
    const bool supervisorName = stored == UserStore::Supervisor;
    // The supervisor name outside the supervisor prompt counts as incomplete, not refused, and so
    // costs no attempt.
    if (stored.isEmpty() || password.isEmpty() || (supervisorName && !supervisorPrompt)) {
        return incomplete(supervisorName);
    }
    // Waiting is checked before the password, so an attempt during a wait neither reveals whether
    // it was right nor adds a failure.
    if (const int wait = m_throttle.secondsToWait(); wait > 0) {
        LoginAnswer answer;
        answer.kind = LoginAnswer::Kind::Wait;
        answer.waitSeconds = wait;
        return answer;
    }
    if (!m_store.checkUserPassword(stored, password)) {
        m_throttle.recordFailure();
        return refused(supervisorName);
    }
    // A right password clears the count, so the next wrong one starts again at the first of the
    // five free attempts.
    m_throttle.recordSuccess();
    LoginAnswer answer;
    if (supervisorName) {
        answer.kind = LoginAnswer::Kind::SupervisorConfirmed;
    } else {
        answer.kind = LoginAnswer::Kind::UserLoggedIn;
        answer.user = UserStore::displayName(stored);
    }
    return answer;
}

} // namespace taviro
