#pragma once

#include <QByteArray>
#include <QString>

namespace taviro {

// Interface names are bytes to the kernel, not text: most are UTF-8, but any bytes but '/', ':'
// and white space are allowed. Names become text losslessly and stay readable: valid UTF-8 is
// kept, and every other byte, control characters and the backslash itself are written "\xNN".
class KernelName
{
public:
    static QString fromKernel(const QByteArray& name);
    static QByteArray toKernel(const QString& name);
};

} // namespace taviro
