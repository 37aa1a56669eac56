/*
 * Turns user identification on or off, both for the running program and in the stored settings,
 * refusing to turn it on until a supervisor password exists. The static messages supply the texts
 * shown around that switch.
 */
#include "options/IdentificationSwitch.h"

#include "storage/settings/UsersSettings.h"
#include "users/Supervision.h"
#include "users/UserStore.h"

#include <QCoreApplication>

namespace taviro {

IdentificationSwitch::IdentificationSwitch(SettingsStore& store, Supervision& supervision)
    : m_store(store)
    , m_supervision(supervision)
{}

bool IdentificationSwitch::set(bool required)
{
    // Identified users without a supervisor password would lock everyone out of the options.
    if (required && !UserStore(m_store).hasSupervisorPassword()) {
        // Nothing is changed: supervision and the stored setting both stay as they were.
        return false;
    }
    // Supervision changes before the setting is stored, so a failed store still leaves
    // identification switched for this run. The current user is reset to World in both directions.
    m_supervision.setUsersEnabled(required);
    m_supervision.setCurrentUser(Supervision::World);
    // Turning off never needs the supervisor password; the return value reports only whether
    // storing succeeded.
    return UsersSettings(m_store).setIdentificationRequired(required);
}

QString IdentificationSwitch::supervisorNeededMessage()
{
    return QCoreApplication::translate(
        "IdentificationSwitch",
        "A Supervisor password is required to change Options in Taviro.  This password should only be known "
        "by the Internet Supervisor for this PC.  You are required to set a Supervisor password before "
        "continuing...");
}

QString IdentificationSwitch::supervisorSetMessage()
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("IdentificationSwitch", text);
    };
    return tr("A Supervisor password has been set.") + QStringLiteral("\n\n") +
           tr("Please create new user profiles for each person who uses the Internet on this PC (by clicking "
              "'Add' in the 'User List' frame).") +
           QStringLiteral("\n\n") +
           tr("If you are currently online, please ensure you login the current user of the Internet, after "
              "the user profiles have been created (by clicking the 'Login' button in the 'User List' "
              "frame).");
}

QString IdentificationSwitch::failedMessage()
{
    return QCoreApplication::translate("IdentificationSwitch",
                                       "An Error has occured while attempting to change the user settings.");
}

} // namespace taviro
