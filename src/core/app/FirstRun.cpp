#include "app/FirstRun.h"

#include "base/Formats.h"
#include "prompts/Prompts.h"
#include "storage/SettingsStore.h"

namespace taviro {

namespace {
const QString Section = QStringLiteral("Options");
const QString NotFirstRun = QStringLiteral("NotFirstRun");
} // namespace

QString FirstRun::message()
{
    return QStringLiteral("Congratulations on choosing Taviro!") + QStringLiteral("\n\n") +
           QStringLiteral(
               "To initially setup Taviro, please read the 'Inital Setup' help topic, which can be "
               "found in the Taviro help file.  In future, Taviro will be minimised to the System "
               "Tray on startup.");
}

bool FirstRun::showFirstRunMessage(SettingsStore& settings, Prompts& prompts)
{
    if (leadingNumber(settings.readSetting(Section, NotFirstRun)) != 0) {
        return false;
    }
    prompts.inform(message());
    settings.writeSetting(Section, NotFirstRun, QStringLiteral("1"));
    return true;
}

} // namespace taviro
