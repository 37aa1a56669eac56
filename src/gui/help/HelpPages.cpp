/*
 * Finds the folder of the HTML help and turns a page name into a local file address that the
 * desktop's browser opens. folder is searched again on every call, so a folder added or removed
 * while the program runs is noticed.
 */
#include "help/HelpPages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace taviro {

QString HelpPages::folder()
{
    // Beside the program first, then the source tree; the first folder holding index.html wins.
    const QStringList candidates{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TAVIRO_HELP_FROM_BINARY)),
        QStringLiteral(TAVIRO_HELP_SOURCE_DIR),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(QDir(candidate).filePath(Index))) {
            // The canonical path resolves ".." and links in the relative path taken from the
            // program's folder.
            return QDir(candidate).canonicalPath();
        }
    }
    return {};
}

QUrl HelpPages::url(const QString& page)
{
    const QString base = folder();
    if (base.isEmpty()) {
        return {};
    }
    const QString file = QDir(base).filePath(page);
    // A folder that exists but lacks this page gives an empty address too.
    return QFileInfo::exists(file) ? QUrl::fromLocalFile(file) : QUrl();
}

bool HelpPages::open(const QString& page)
{
    const QUrl address = url(page);
    // An invalid address never reaches the desktop services.
    return address.isValid() && QDesktopServices::openUrl(address);
}

} // namespace taviro
