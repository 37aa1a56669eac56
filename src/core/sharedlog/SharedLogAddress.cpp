/*
 * Checks a connection string with libpq's own parser, so it is judged the way libpq will read it.
 * The result is a translated reason when the string does not parse or when it sets a non-empty
 * password, and an empty string otherwise.
 */
#include "sharedlog/SharedLogAddress.h"

#include <QCoreApplication>

#include <libpq-fe.h>

namespace taviro {

QString SharedLogAddress::problemWith(const QString& conninfo)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        const QString reason = error ? QString::fromUtf8(error).trimmed() : QString();
        PQfreemem(error);
        return QCoreApplication::translate("SharedLogAddress",
                                           "The shared log's connection string is not valid: %1")
            .arg(reason);
    }
    bool hasPassword = false;
    // libpq ends the options array with an entry whose keyword is null.
    for (const PQconninfoOption* option = options; option->keyword; ++option) {
        // A password keyword with an empty value counts as no password.
        if (qstrcmp(option->keyword, "password") == 0 && option->val && *option->val) {
            hasPassword = true;
        }
    }
    PQconninfoFree(options);
    if (hasPassword) {
        return QCoreApplication::translate(
            "SharedLogAddress",
            "The shared log's connection string holds a password, and Taviro stores none: "
            "put it in libpq's password file (~/.pgpass), a service file or use a client "
            "certificate, and leave it out of the connection string.");
    }
    return {};
}

} // namespace taviro
