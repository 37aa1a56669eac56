#pragma once

#include "storage/usagelog/SessionRow.h"

#include <QList>
#include <QString>

namespace taviro {

class PostgresConnection;

// Writes this machine's rows to the shared log. A row sent again replaces itself (the key is the
// machine and the row's own Date and TimeLogOn), so a retry, a send repeated after a crash or two
// senders never double a row.
class SharedLogWriter
{
public:
    SharedLogWriter(PostgresConnection& server, const QString& machineId);

    // Claims the machine id for the connection's role the first time; throws SharedLogError when
    // another role owns it or the server fails.
    void registerMachine();
    // All rows in one transaction: when this returns, the server has committed them; when it
    // throws, none may be taken as stored.
    void send(const QList<SessionRow>& rows);

    // The stored figures in whole seconds and bytes, saturated rather than wrapped.
    static qint64 seconds(const SessionRow& row);
    static qint64 bytes(const SessionRow& row);

private:
    PostgresConnection& m_server;
    QString m_machineId;
};

} // namespace taviro
