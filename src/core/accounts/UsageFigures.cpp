/*
 * Holds the usage shown for the account in use: hours and megabytes for each UsagePeriod, plus the
 * current user's session share. Every setter stores its number and emits Qt signals, so views
 * redraw without polling. Texts are formatted on demand from the stored numbers through
 * FigureTexts.
 */
#include "accounts/UsageFigures.h"

#include "base/FigureTexts.h"

namespace taviro {

UsageFigures::UsageFigures(QObject* parent)
    : QObject(parent)
{}

double UsageFigures::number(UsagePeriod period, UsageKind kind) const
{
    // Indexed [period][kind] by the enum values. These must stay below 4 and 2, which are the
    // array sizes.
    return m_numbers[static_cast<size_t>(period)][static_cast<size_t>(kind)];
}

QString UsageFigures::text(UsagePeriod period, UsageKind kind) const
{
    return textOf(kind, number(period, kind));
}

// figureChanged is emitted even when the value is unchanged. After it comes exactly one of
// sessionFiguresChanged (for the session) or totalsChanged (for every other period).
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
    return textOf(kind, userNumber(kind));
}

// The user share is only held for the session, so it has no period index.
void UsageFigures::setUserNumber(UsageKind kind, double value)
{
    m_user[static_cast<size_t>(kind)] = value;
    emit userFigureChanged(kind);
}

// Time is formatted with timeText and every other kind with dataText.
QString UsageFigures::textOf(UsageKind kind, double value)
{
    return kind == UsageKind::Time ? timeText(value) : dataText(value);
}

} // namespace taviro
