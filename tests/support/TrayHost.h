#pragma once

#include <QProcess>
#include <QString>

namespace taviro {

// A tray host (Debian's trayer) on the test's X server, which embeds tray icons as a desktop's
// panel would.
class TrayHost
{
public:
    ~TrayHost();

    // Empty when the host runs; otherwise why it does not, for the test's skip.
    QString start();
    void stop();

private:
    QProcess m_process;
};

} // namespace taviro
