#pragma once

#include <QLocale>
#include <QString>

namespace taviro {

// Loads the program's translation for `locale` from `folder` ("taviro_<locale>.qm"), and Qt's own
// for the standard buttons, and installs them in the running application. English is the source
// text, so nothing needs to exist for it. True when the program's own translation was found.
bool installTranslations(const QLocale& locale, const QString& folder);

// Where the installed translations lie, seen from the running program.
QString installedTranslationsFolder();

} // namespace taviro
