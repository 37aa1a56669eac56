/*
 * Offers to move this person's profile into a system service found on the system bus, and runs
 * that import as a child process. offer() checks a chain of conditions. It then either shows the
 * command an administrator can type, when no command is set, or asks a yes/no question. On a yes
 * it starts the QProcess with the profile folder added to the command. When the process ends, or
 * fails to start, importFinished() shows its output and emits finished(). The "answered" option is
 * set on a no, after the typed-command message and after a successful import. A failed import
 * therefore leaves the offer due at the next start.
 */
#include "app/ServiceImportOffer.h"

#include "prompts/Prompts.h"
#include "storage/settings/OptionsSettings.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QStandardPaths>

namespace taviro {

namespace {} // namespace

const QString ServiceImportOffer::ServiceName = QStringLiteral("org.orvelle.Taviro1");

ServiceImportOffer::ServiceImportOffer(SettingsStore& settings, Prompts& prompts,
                                       const QDBusConnection& systemBus, const QStringList& command,
                                       QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_prompts(prompts)
    , m_systemBus(systemBus)
    , m_command(command)
{
    // Merged so that importFinished() reads the program's errors and its report from one stream.
    m_import.setProcessChannelMode(QProcess::MergedChannels);
    // Only a normal exit with code 0 counts as imported; a crash or any non-zero code, such as
    // pkexec's 126 or 127, does not.
    connect(&m_import, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        importFinished(status == QProcess::NormalExit && exitCode == 0);
    });
    // Only FailedToStart is handled, because QProcess emits no finished() in that case; other
    // errors, such as a crash, are followed by finished() and would otherwise be reported twice.
    connect(&m_import, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            importFinished(false);
        }
    });
}

QStringList ServiceImportOffer::pkexecCommand()
{
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty()) {
        return {};
    }
    // The recorder is looked up beside the running executable; offer() adds the profile folder as
    // the last argument.
    return {pkexec, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("taviro-recorder")),
            QStringLiteral("--system"), QStringLiteral("--import")};
}

bool ServiceImportOffer::offer(const QString& profileFolder, const std::function<bool()>& logHasRows)
{
    OptionsSettings options(m_settings);
    // The conditions short-circuit in this order, so logHasRows is called only once the service is
    // registered; the running-process check keeps a second offer from starting while an import
    // runs.
    if (options.serviceImportAnswered() || m_import.state() != QProcess::NotRunning ||
        !m_systemBus.isConnected() || !m_systemBus.interface() ||
        !m_systemBus.interface()->isServiceRegistered(ServiceName).value() || !logHasRows()) {
        return false;
    }
    const QString manual = QStringLiteral("sudo taviro-recorder --system --import ") + profileFolder;
    // Without a command, only the administrator's command is shown, and the offer is marked
    // answered so the message comes once.
    if (m_command.isEmpty()) {
        m_prompts.showMessage(PromptMessage(
            tr("Taviro runs as a system service on this computer, which records and supervises for "
               "everyone. An administrator can move your own usage log, settings and users into it "
               "with:\n%1")
                .arg(manual)));
        options.setServiceImportAnswered();
        return false;
    }
    PromptMessage question(
        tr("Taviro runs as a system service on this computer, which records and supervises "
           "for everyone, and keeps a usage log of its own.\n\n"
           "Move your usage log into it? While the service has recorded nothing yet, your "
           "settings and users go with it. Only an administrator can do this: their password "
           "will be asked for. Your own profile is left as it is.\n\n"
           "Answer No for not now: Taviro will not ask again, and an administrator can "
           "still do it with:\n%1")
            .arg(manual),
        MessageIcon::Question, MessageButtons::YesNo);
    // Any answer but Yes, including closing the prompt, is remembered as "not now".
    if (m_prompts.showMessage(question) != MessageAnswer::Yes) {
        options.setServiceImportAnswered();
        return false;
    }
    m_profileFolder = profileFolder;
    // The first element is the program and the rest are its arguments, e.g. pkexec, the recorder
    // path, --system, --import, then the folder.
    m_import.start(m_command.first(), m_command.mid(1) << profileFolder);
    return true;
}

void ServiceImportOffer::importFinished(bool imported)
{
    const QString said = QString::fromLocal8Bit(m_import.readAll()).trimmed();
    if (imported) {
        // Only a success is remembered; a failure leaves the offer due again.
        OptionsSettings(m_settings).setServiceImportAnswered();
        m_prompts.showMessage(PromptMessage(said));
    } else {
        // pkexec: 126, the administrator's password was not given; 127, not authorised.
        m_prompts.showMessage(PromptMessage(tr("Your profile was not moved into the system service.") +
                                                (said.isEmpty() ? QString() : QStringLiteral("\n\n") + said),
                                            MessageIcon::Exclamation));
    }
    emit finished(imported);
}

} // namespace taviro
