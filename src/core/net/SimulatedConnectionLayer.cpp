/*
 * A connection layer backed by a SimulationFile, which every method reads afresh. isConnected
 * keeps the last good contents and a count of malformed readings in a row, so a briefly malformed
 * file keeps the last connection for up to MaxMissedReadings polls. reading() applies the same
 * rule for counters without advancing the count. Dialling writes the chosen entry as connected,
 * and hanging up writes it empty.
 */
#include "net/SimulatedConnectionLayer.h"

#include <QDebug>

namespace taviro {

namespace {

QString fileNameFrom(const ConnectionOptions& options)
{
    // The file named in the options wins; TAVIRO_SIMULATION is used only when none is given.
    return options.simulationFile.isEmpty() ? qEnvironmentVariable("TAVIRO_SIMULATION")
                                            : options.simulationFile;
}

} // namespace

SimulatedConnectionLayer::SimulatedConnectionLayer(const ConnectionOptions& options, const Clock& clock,
                                                   QObject* parent)
    : ConnectionLayer(clock, parent)
    , m_file(fileNameFrom(options))
{}

QString SimulatedConnectionLayer::backendName() const
{
    return QStringLiteral("simulated");
}

QStringList SimulatedConnectionLayer::listEntries()
{
    return m_file.read().entries;
}

SimulationFile::Contents SimulatedConnectionLayer::reading() const
{
    const SimulationFile::Contents contents = m_file.read();
    // The count is compared without being incremented, so counters follow the same decision that
    // isConnected last made.
    const bool missed = contents.status == SimulationFile::Status::Malformed &&
                        !m_lastGood.connected.trimmed().isEmpty() && m_missedReadings <= MaxMissedReadings;
    return missed ? m_lastGood : contents;
}

bool SimulatedConnectionLayer::isConnected()
{
    // With "Home" last good, malformed readings 1 to 5 keep "Home", with a warning only on the
    // first. The sixth raises the count to 6, above 5, and falls to the else branch, which clears
    // m_lastGood and reports a detection failure.
    SimulationFile::Contents contents = m_file.read();
    if (contents.status == SimulationFile::Status::Ok) {
        m_lastGood = contents;
        m_missedReadings = 0;
    } else if (contents.status == SimulationFile::Status::Malformed &&
               !m_lastGood.connected.trimmed().isEmpty() && ++m_missedReadings <= MaxMissedReadings) {
        if (m_missedReadings == 1) {
            qWarning().noquote() << QStringLiteral(
                                        "The simulation file %1 is not valid: %2; the connection is "
                                        "taken as it was a second ago.")
                                        .arg(m_file.path(), contents.problem);
        }
        contents = m_lastGood;
    } else {
        // Reached for a missing file, for a malformed file with no connection remembered, and for
        // one past the limit.
        m_lastGood = {};
    }
    // Substituted contents carry the Ok status of m_lastGood, so only an unsubstituted malformed
    // file is reported here.
    if (contents.status == SimulationFile::Status::Malformed) {
        recordDetectionFailure(
            QStringLiteral("The simulation file %1 is not valid: %2.").arg(m_file.path(), contents.problem));
        return false;
    }
    recordDetectionSuccess();
    if (contents.connected.trimmed().isEmpty()) {
        recordNotConnected();
        return false;
    }
    // The connection's name serves as both handle and entry name, with no interface name.
    recordConnected(contents.connected, QString(), contents.connected);
    return true;
}

QString SimulatedConnectionLayer::linkInstance()
{
    // The file names the connection's session; without one, nothing tells whether it stayed up.
    const SimulationFile::Contents contents = m_file.read();
    if (contents.status != SimulationFile::Status::Ok || contents.connected.trimmed().isEmpty() ||
        contents.session.isEmpty()) {
        return {};
    }
    // For example, connection "Home" with session "s1" gives "Home/s1".
    return contents.connected + u'/' + contents.session;
}

DialResult SimulatedConnectionLayer::dialAccount(const QString& entryName)
{
    const SimulationFile::Contents contents = m_file.read();
    if (contents.status == SimulationFile::Status::Missing) {
        return DialResult::failure(QStringLiteral("There is no simulation file to dial in."));
    }
    if (contents.status == SimulationFile::Status::Malformed) {
        return DialResult::failure(
            QStringLiteral("The simulation file %1 is not valid: %2.").arg(m_file.path(), contents.problem));
    }
    // The entry must match exactly; it is not trimmed.
    if (!contents.entries.contains(entryName)) {
        return DialResult::failure(
            QStringLiteral("The simulation has no entry named \"%1\".").arg(entryName));
    }
    QString problem;
    if (!m_file.writeConnected(entryName, &problem)) {
        return DialResult::failure(QStringLiteral("The simulation file cannot be written: %1").arg(problem));
    }
    recordDialHandle(entryName);
    return DialResult::success();
}

std::optional<CounterReading> SimulatedConnectionLayer::readConnectionCounter(bool received)
{
    const SimulationFile::Contents contents = reading();
    // Counters are given only while the file names the active handle, which dialAccount sets to
    // the entry name.
    if (contents.status != SimulationFile::Status::Ok || contents.connected != active().handle) {
        return std::nullopt;
    }
    return CounterReading{received ? contents.rx : contents.tx, {active().handle, 0}};
}

HangUpResult SimulatedConnectionLayer::hangUpConnectionsNamed(const QString& entryName)
{
    const SimulationFile::Contents contents = m_file.read();
    // A connection that is not named, or a file that does not read, leaves nothing to hang up, and
    // that counts as success.
    if (contents.status != SimulationFile::Status::Ok || contents.connected.trimmed() != entryName) {
        return HangUpResult::success();
    }
    QString problem;
    if (!m_file.writeConnected(QString(), &problem)) {
        return HangUpResult::failure(
            QStringLiteral("The simulation file cannot be written: %1").arg(problem));
    }
    return HangUpResult::success();
}

} // namespace taviro
