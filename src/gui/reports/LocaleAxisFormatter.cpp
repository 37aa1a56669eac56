/*
 * Formats the 3D chart's axis labels in the current locale's number form with a fixed count of
 * decimals. The chart makes its own copies through createNewInstance and populateCopy, and both
 * carry that count over.
 */
#include "reports/LocaleAxisFormatter.h"

namespace taviro {

LocaleAxisFormatter::LocaleAxisFormatter(int decimals, QObject* parent)
    : QValue3DAxisFormatter(parent)
    , m_decimals(decimals)
{}

QValue3DAxisFormatter* LocaleAxisFormatter::createNewInstance() const
{
    return new LocaleAxisFormatter(m_decimals);
}

void LocaleAxisFormatter::populateCopy(QValue3DAxisFormatter& copy) const
{
    QValue3DAxisFormatter::populateCopy(copy);
    // The cast holds because the copy was made by createNewInstance of this class.
    static_cast<LocaleAxisFormatter&>(copy).m_decimals = m_decimals;
}

QString LocaleAxisFormatter::stringForValue(qreal value, const QString&) const
{
    return QLocale().toString(value, 'f', m_decimals);
}

} // namespace taviro
