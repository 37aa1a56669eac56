/*
 * Shows a welcome message once, on the first start. The OptionsSettings not-first-run flag records
 * that it has been shown.
 */
#include "app/FirstRun.h"

#include <QCoreApplication>

#include "prompts/Prompts.h"
#include "storage/settings/OptionsSettings.h"

namespace taviro {

QString FirstRun::message()
{
    return QCoreApplication::translate("FirstRun", "Congratulations on choosing Taviro!") +
           QStringLiteral("\n\n") +
           QCoreApplication::translate(
               "FirstRun",
               "To initially setup Taviro, please read the 'Inital Setup' help topic, which can be "
               "found in the Taviro help file.  In future, Taviro will be minimised to the System "
               "Tray on startup.");
}

// The flag is set only after inform() returns, so the welcome is shown before it is remembered.
// Returns true only on the call that shows it.
bool FirstRun::showFirstRunMessage(SettingsStore& settings, Prompts& prompts)
{
    OptionsSettings options(settings);
    if (options.notFirstRun()) {
        return false;
    }
    prompts.inform(message());
    options.setNotFirstRun();
    return true;
}

} // namespace taviro
