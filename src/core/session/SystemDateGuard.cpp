/*
 * Offers, while the program runs, to put back a system date that changed while online, and sets it
 * to the session's date through the date service when the answer is Ok. checkSystemDateChange is
 * meant to run at each tick. m_asking keeps a tick that runs while the question is open from
 * asking again. m_declined stops every later question once the person refuses or the service
 * fails.
 */
#include "session/SystemDateGuard.h"

#include <QCoreApplication>

#include "base/SystemDateService.h"
#include "prompts/Prompts.h"

#include <QScopedValueRollback>

namespace taviro {

SystemDateGuard::SystemDateGuard(Prompts& prompts, SystemDateService& dateService)
    : m_prompts(prompts)
    , m_dateService(dateService)
{}

QString SystemDateGuard::question()
{
    return QCoreApplication::translate(
               "SystemDateGuard",
               "Taviro has detected that the System Date has been changed.  As you are currently "
               "online, changing the "
               "date will seriously affect Taviro's log.  Please change the date when you are not "
               "online (or exit "
               "Taviro, change the date, and then restart this program).") +
           QStringLiteral("\n\n") +
           QCoreApplication::translate("SystemDateGuard",
                                       "Would you like to reverse the date change now? (Highly Recommended)");
}

void SystemDateGuard::checkSystemDateChange(int days, const QDate& sessionDate)
{
    // Ticks go on while the question is open; they must not ask it a second time.
    if ((days >= 0 && days <= 1) || m_declined || m_asking) {
        return;
    }
    MessageAnswer answer = MessageAnswer::Cancel;
    {
        // Puts m_asking back to false when the block ends, however showMessage leaves it.
        const QScopedValueRollback asking(m_asking, true);
        PromptMessage message(question(), MessageIcon::Stop, MessageButtons::OkCancel);
        message.systemModal = true;
        answer = m_prompts.showMessage(message);
    }
    // Any answer but Ok, Cancel included, counts as a refusal for the rest of the run.
    if (answer != MessageAnswer::Ok) {
        m_declined = true;
        return;
    }
    const DateChangeResult result = m_dateService.setSystemDate(sessionDate);
    if (!result.ok) {
        // Asking again each second would only meet the same refusal.
        m_declined = true;
        m_prompts.showMessage(PromptMessage(
            QCoreApplication::translate("SystemDateGuard", "The system date could not be changed (") +
                result.message + QStringLiteral(").  Please set the date yourself."),
            MessageIcon::Exclamation));
    }
}

} // namespace taviro
