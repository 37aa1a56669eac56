#pragma once

#include <QString>

#include <QCoreApplication>

namespace taviro {

// What a failure during start-up tells the person, whichever step of it failed.
inline QString startupErrorMessage()
{
    return QCoreApplication::translate(
        "StartupSequence",
        "The error occured during Startup.  Please ensure the Taviro3.mdb database exists in the "
        "Taviro folder. The database will be repaired as a precaution.");
}

} // namespace taviro
