#pragma once

#include "HeadlessProgram.h"
#include "PrivateBus.h"
#include "SimulatedNetwork.h"

#include "storage/SettingsStore.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace taviro {

// What a program run as nobody answered.
struct Answer
{
    int exitCode = -1;
    QString output;
    QString errors;

    bool ok() const { return exitCode == 0; }
    QString all() const { return output + errors; }
};

// A program run as nobody (uid 65534), with the private bus at `busAddress` as its system bus.
Answer runAsNobody(const QString& busAddress, const QStringList& command);

// The system service (taviro-recorder --system) as root on a private system bus that knows only
// its policy file, with its profile in a state folder of its own and a simulated connection with
// one entry, Account; clients are run as nobody. The caller must be root.
class SystemServiceRig
{
public:
    static inline const QString Account = QStringLiteral("Home ISP");
    static inline const QString Service = QStringLiteral("org.orvelle.Taviro1");
    static inline const QString Interface = QStringLiteral("org.orvelle.Taviro1.Recorder");
    static inline const QString SupervisorPassword = QStringLiteral("Sup3r-visor");
    static inline const QString UserPassword = QStringLiteral("alice-pw");

    // `binary`: the taviro executable.
    explicit SystemServiceRig(const QString& binary);
    ~SystemServiceRig();
    SystemServiceRig(const SystemServiceRig&) = delete;
    SystemServiceRig& operator=(const SystemServiceRig&) = delete;

    // Why the rig cannot run here (not root, a tool missing); empty when it can.
    static QString unavailableReason();

    SettingsStore& settings() { return m_settings; }
    SimulatedNetwork& network() { return m_network; }
    HeadlessProgram& program() { return m_program; }
    QString profile() const { return m_profile; }
    QString busAddress() const { return m_bus.address(); }

    // A supervisor, and Alice, a user; identification required, a forced login as asked.
    void defineUsers(bool forceLogin);
    bool start(QString* problem);

    // A method of the service called by nobody through gdbus; the arguments as gdbus reads them.
    Answer call(const QString& method, const QStringList& arguments = {}) const;
    QString currentUser() const;

    // Before start(): polkit's stand-in runs on the bus, allowing `allowedAction` to everyone.
    void runPolkit(const QString& allowedAction);
    // `gdbus monitor` of the service as nobody, a client that only listens.
    void listenAsNobody(QProcess& monitor) const;

private:
    QString polkitPolicy() const;
    bool startPolkit(QString* problem);

    QTemporaryDir m_root;
    QString m_profile;
    SimulatedNetwork m_network;
    SettingsStore m_settings;
    PrivateBus m_bus;
    HeadlessProgram m_program;
    QProcess m_polkit;
    bool m_withPolkit = false;
    QString m_allowedAction;
};

} // namespace taviro
