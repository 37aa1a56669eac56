#include "accounts/UsageFigures.h"

#include "base/FigureTexts.h"

#include <QCoreApplication>

namespace taviro {

UsageFigures::UsageFigures(QObject* parent)
    : QObject(parent)
{}

double UsageFigures::number(UsagePeriod period, UsageKind kind) const
{
    return m_numbers[static_cast<size_t>(period)][static_cast<size_t>(kind)];
}

QString UsageFigures::text(UsagePeriod period, UsageKind kind) const
{
    if (period == UsagePeriod::Session && kind == UsageKind::Data && !m_sessionDataKnown) {
        return unknownDataText();
    }
    return textOf(kind, number(period, kind));
}

void UsageFigures::setNumber(UsagePeriod period, UsageKind kind, double value)
{
    m_numbers[static_cast<size_t>(period)][static_cast<size_t>(kind)] = value;
    emit figureChanged(period, kind);
    if (period == UsagePeriod::Session) {
        emit sessionFiguresChanged();
    } else {
        emit totalsChanged();
    }
}

double UsageFigures::userNumber(UsageKind kind) const
{
    return m_user[static_cast<size_t>(kind)];
}

QString UsageFigures::userText(UsageKind kind) const
{
    if (kind == UsageKind::Data && !m_sessionDataKnown) {
        return unknownDataText();
    }
    return textOf(kind, userNumber(kind));
}

void UsageFigures::setUserNumber(UsageKind kind, double value)
{
    m_user[static_cast<size_t>(kind)] = value;
    emit userFigureChanged(kind);
}

void UsageFigures::setSessionDataKnown(bool known)
{
    if (known == m_sessionDataKnown) {
        return;
    }
    m_sessionDataKnown = known;
    emit figureChanged(UsagePeriod::Session, UsageKind::Data);
    emit userFigureChanged(UsageKind::Data);
}

QString UsageFigures::unknownDataText()
{
    return QCoreApplication::translate("UsageFigures", "Unknown");
}

QString UsageFigures::textOf(UsageKind kind, double value)
{
    return kind == UsageKind::Time ? timeText(value) : dataText(value);
}

} // namespace taviro
