#pragma once

#include "net/DialResult.h"

#include <QString>
#include <QStringList>

namespace taviro {

// A dial or hang-up command from the settings: a program and its arguments, run without a shell.
class ExternalCommand
{
public:
    // `commandLine` is split like a command line (double quotes group words); then "%1" in any
    // argument is replaced by the entry name, which so stays inside that one argument.
    ExternalCommand(const QString& commandLine, const QString& entryName);

    bool isEmpty() const { return m_arguments.isEmpty(); }
    QString program() const;
    QStringList arguments() const;

    // Runs the command to its end with events running. `purpose` names it in messages ("dial").
    DialResult run(const QString& purpose, int timeoutSeconds) const;

private:
    QStringList m_arguments;
};

} // namespace taviro
