/*
 * Stands in for a login prompt where no window can be shown: it reports through Prompts and logs
 * nobody in.
 */
#include "users/UnattendedLoginGate.h"

#include "prompts/Prompts.h"

#include <QCoreApplication>

namespace taviro {

UnattendedLoginGate::UnattendedLoginGate(Prompts& prompts)
    : m_prompts(prompts)
{}

void UnattendedLoginGate::forceLogin()
{
    // Nothing here changes who is logged in.
    m_prompts.inform(QCoreApplication::translate(
        "UnattendedLoginGate",
        "A session has started with nobody logged in; its usage is charged to World."));
}

QString UnattendedLoginGate::supervisionNeedsDesktopMessage()
{
    // Text only; the caller decides when to show it.
    return QCoreApplication::translate(
        "UnattendedLoginGate",
        "Users must identify themselves, but nobody can log in without a window: usage is charged to World, "
        "and "
        "a refused user or a missing login is only reported here. Supervision needs the desktop program.");
}

} // namespace taviro
