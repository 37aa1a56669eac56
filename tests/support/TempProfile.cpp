/*
 * Points TAVIRO_HOME at the temporary folder for the object's lifetime.
 */
#include "TempProfile.h"

namespace taviro {

TempProfile::TempProfile()
    : m_previous(qgetenv("TAVIRO_HOME"))
    , m_hadPrevious(qEnvironmentVariableIsSet("TAVIRO_HOME"))
{
    qputenv("TAVIRO_HOME", m_dir.path().toLocal8Bit());
}

TempProfile::~TempProfile()
{
    // The flag tells an unset variable from an empty one, which qgetenv returns alike.
    if (m_hadPrevious) {
        qputenv("TAVIRO_HOME", m_previous);
    } else {
        qunsetenv("TAVIRO_HOME");
    }
}

} // namespace taviro
