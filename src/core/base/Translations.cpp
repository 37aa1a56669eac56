/*
 * Installs Qt's own translation from Qt's translations path, then the program's from the given
 * folder. Only the program's result is reported, so a missing Qt translation goes unnoticed.
 */
#include "base/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace taviro {

namespace {

bool install(const QLocale& locale, const QString& name, const QString& folder)
{
    // Owned by the application, which keeps its translators for the rest of its life.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, name, QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    // Not found: the translator is deleted at once rather than kept as an unused child of the
    // application.
    delete translator;
    return false;
}

} // namespace

bool installTranslations(const QLocale& locale, const QString& folder)
{
    install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return install(locale, QStringLiteral("taviro"), folder);
}

QString installedTranslationsFolder()
{
    // The build-set path is resolved against the executable's folder.
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(TAVIRO_TRANSLATIONS_FROM_BINARY));
}

} // namespace taviro
