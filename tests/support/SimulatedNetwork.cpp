/*
 * Holds the simulated connection's state in memory and rewrites the whole file after each change,
 * starting in the constructor, so the backend finds a complete state from the first step. Only
 * fileShowsConnected() reads the file back, since the program may have changed it.
 */
#include "SimulatedNetwork.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

namespace taviro {

SimulatedNetwork::SimulatedNetwork(const QString& path, const QStringList& entries)
    : m_path(path)
    , m_entries(entries)
{
    write();
}

bool SimulatedNetwork::fileShowsConnected() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return !QJsonDocument::fromJson(file.readAll())
                .object()
                .value(QStringLiteral("connected"))
                .toString()
                .isEmpty();
}

void SimulatedNetwork::connect(const QString& entry, quint64 received, quint64 sent, const QString& session)
{
    m_connected = entry;
    // A new random UUID is used unless a session is given, so two connects to one entry look like
    // two separate connections.
    m_session = session.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : session;
    m_received = received;
    m_sent = sent;
    write();
}

void SimulatedNetwork::relink()
{
    m_session = QUuid::createUuid().toString(QUuid::WithoutBraces);
    write();
}

void SimulatedNetwork::setCounters(quint64 received, quint64 sent)
{
    m_received = received;
    m_sent = sent;
    write();
}

void SimulatedNetwork::disconnect()
{
    m_connected.clear();
    m_session.clear();
    write();
}

void SimulatedNetwork::write() const
{
    QJsonObject state;
    state.insert(QStringLiteral("entries"), QJsonArray::fromStringList(m_entries));
    state.insert(QStringLiteral("connected"), m_connected);
    state.insert(QStringLiteral("rx"), static_cast<qint64>(m_received));
    state.insert(QStringLiteral("tx"), static_cast<qint64>(m_sent));
    // Without a session the key is left out rather than written empty.
    if (!m_session.isEmpty()) {
        state.insert(QStringLiteral("session"), m_session);
    }
    // QSaveFile renames its temporary file into place on commit, so a reader never sees half a
    // state.
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(state).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

} // namespace taviro
