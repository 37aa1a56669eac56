#pragma once

#include <QString>
#include <QUrl>

namespace taviro {

// The HTML help, opened in the person's browser. Installed beside the program under
// share/taviro/help; a program run from its build folder finds the pages in the source tree.
class HelpPages
{
public:
    static inline const QString Index = QStringLiteral("index.html");
    static inline const QString InitialSetup = QStringLiteral("initial-setup.html");
    static inline const QString Options = QStringLiteral("options.html");

    // The folder that holds the pages; empty when none is found.
    static QString folder();
    // The page's file address, or an empty address when the page is missing.
    static QUrl url(const QString& page);
    // False when the page is missing or no browser could take it.
    static bool open(const QString& page);
};

} // namespace taviro
