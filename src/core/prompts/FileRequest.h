#pragma once

#include <QString>
#include <QStringList>

namespace taviro {

// A dialog that chooses an existing file to open.
struct FileRequest
{
    QString title;
    // Name filters in Qt's form, "Taviro Database (Taviro3.mdb)", the first one chosen.
    QStringList filters;
    // Added to a typed name that has no extension.
    QString defaultSuffix;
    // Where the dialog starts.
    QString folder;
};

} // namespace taviro
