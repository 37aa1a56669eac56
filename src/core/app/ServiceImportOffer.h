#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <functional>

namespace taviro {

class Prompts;
class SettingsStore;

// The offer, made once, to move this person's profile into the system service when one runs
// (its name on the system bus) and this profile's log holds rows: only an administrator can do it,
// so the import runs through pkexec, which asks for their password. "Not now" is remembered, and
// so is an import that worked; one that failed or was cancelled is offered again at the next start.
class ServiceImportOffer : public QObject
{
    Q_OBJECT

public:
    static const QString ServiceName;

    // `command`: the program and first arguments that run the import as root; the profile folder
    // is added after them.
    ServiceImportOffer(SettingsStore& settings, Prompts& prompts, const QDBusConnection& systemBus,
                       const QStringList& command, QObject* parent = nullptr);
    // pkexec with the recorder installed beside this program; empty when pkexec is missing.
    static QStringList pkexecCommand();

    // Asks when the offer is due (`logHasRows` is only called once the service was found); on a
    // yes starts the import and returns true (finished() follows).
    bool offer(const QString& profileFolder, const std::function<bool()>& logHasRows);

signals:
    void finished(bool imported);

private:
    void importFinished(bool imported);

    SettingsStore& m_settings;
    Prompts& m_prompts;
    QDBusConnection m_systemBus;
    QStringList m_command;
    QString m_profileFolder;
    QProcess m_import;
};

} // namespace taviro
