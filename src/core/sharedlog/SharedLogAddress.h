#pragma once

#include <QString>

namespace taviro {

// Checks a libpq connection string before it is stored: Taviro never keeps a password, which
// belongs in libpq's password file, its service file, the environment or a client certificate.
class SharedLogAddress
{
public:
    // Empty when the text may be stored; otherwise the reason, to show.
    static QString problemWith(const QString& conninfo);
};

} // namespace taviro
