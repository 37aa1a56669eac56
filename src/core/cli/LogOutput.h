#pragma once

#include "cli/CliRequest.h"
#include "storage/usagelog/SessionRow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace taviro {

// The rows of `taviro log` written as they are read, so that memory stays flat at any size: in
// blocks to `write`, the table's columns aligned over a block at a time (widths only grow).
class LogOutput
{
public:
    using Write = std::function<void(const QString&)>;

    // With machineColumn, each row names its machine (the shared log's rows).
    LogOutput(OutputFormat format, Write write, bool machineColumn = false);

    void add(const SessionRow& row, const QString* machine = nullptr);
    // Writes what is left and the format's end.
    void finish();

private:
    void flush();

    OutputFormat m_format;
    Write m_write;
    QString m_pending;
    QList<QStringList> m_cells;
    QList<int> m_widths;
    qint64 m_rows = 0;
};

} // namespace taviro
