#include "net/SysfsNet.h"

#include <QDir>

namespace taviro {

SysfsNet::SysfsNet(const QString& root)
    : m_root(root)
{}

QStringList SysfsNet::interfaces() const
{
    QStringList names = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral("lo"));
    return names;
}

std::optional<quint64> SysfsNet::counter(const QString& interfaceName, bool received) const
{
    if (!isPlainName(interfaceName)) {
        return std::nullopt;
    }
    return m_files.readNumber(m_root + u'/' + interfaceName +
                              (received ? u"/statistics/rx_bytes" : u"/statistics/tx_bytes"));
}

bool SysfsNet::isUp(const QString& interfaceName) const
{
    if (!isPlainName(interfaceName)) {
        return false;
    }
    const QString device = m_root + u'/' + interfaceName;
    const std::optional<QByteArray> state = m_files.readAll(device + u"/operstate");
    if (!state) {
        return false;
    }
    const QByteArray operstate = state->trimmed();
    if (operstate == "up") {
        return true;
    }
    // Reading the carrier of an interface that is down fails; that too means no carrier.
    return operstate == "unknown" && m_files.readNumber(device + u"/carrier") == 1u;
}

bool SysfsNet::isPlainName(const QString& interfaceName)
{
    return !interfaceName.isEmpty() && !interfaceName.contains(u'/') && interfaceName != u"." &&
           interfaceName != u"..";
}

} // namespace taviro
