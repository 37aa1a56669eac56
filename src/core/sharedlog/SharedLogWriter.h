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
    // All rows, and the removal of this machine's rows under the keys `removed`, in one
    // transaction: when this returns, the server has committed them; when it throws, none may be
    // taken as done. Removing a row the server does not have is no fault, so a retry is harmless.
    void send(const QList<SessionRow>& rows, const QList<SessionKey>& removed = {});

    // The keys of this machine's rows on the server; throws SharedLogError.
    QList<SessionKey> keys();

    // The stored figures in whole seconds and bytes, saturated rather than wrapped.
    static qint64 seconds(const SessionRow& row);
    static qint64 bytes(const SessionRow& row);

private:
    PostgresConnection& m_server;
    QString m_machineId;
};

} // namespace taviro
