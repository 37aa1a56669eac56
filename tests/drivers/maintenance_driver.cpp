// Runs one command of the database menu in a process of its own, for the tests that kill the
// program half-way: "remove <age>" or "restore <backup>", or "start" for nothing but a start. The
// profile folder is TAVIRO_HOME; every question is answered OK, the age or the file as given. What
// the program said goes to standard output.
#include "ScriptedPrompts.h"
#include "app/Application.h"
#include "base/SystemClock.h"
#include "storage/SettingsStore.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace taviro;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("taviro"));
    const QStringList arguments = QCoreApplication::arguments();
    const bool startOnly = arguments.size() == 2 && arguments.at(1) == QLatin1String("start");
    if (arguments.size() != 3 && !startOnly) {
        return 2;
    }
    SettingsStore settings;
    SystemClock clock;
    ScriptedPrompts prompts;
    Application taviro(settings, clock, prompts);
    if (taviro.start() != StartupSequence::Result::Started || !taviro.usageLog().isOpen()) {
        return 3;
    }
    prompts.queueAnswer(MessageAnswer::Ok);
    if (arguments.at(1) == QLatin1String("remove")) {
        prompts.queueText(arguments.at(2));
        taviro.databaseCommands().removeObsoleteRecords();
    } else if (!startOnly) {
        prompts.queueFile(arguments.at(2));
        taviro.databaseCommands().restoreBackup();
    }
    for (const PromptMessage& message : prompts.messages()) {
        QTextStream(stdout) << message.text << '\n';
    }
    taviro.exit(ExitReason::ByCode);
    return prompts.errorReports() == 0 ? 0 : 1;
}
