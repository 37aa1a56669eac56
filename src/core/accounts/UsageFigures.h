#pragma once

#include <QObject>
#include <QString>

#include "base/UsagePeriod.h"

#include <array>

namespace taviro {

// The usage the program shows for the account in use: time in hours and data in megabytes for
// the session, today, the account's month and all time, and the current user's share of the
// session. Readers take the numbers; the texts are what the window shows beside them.
class UsageFigures : public QObject
{
    Q_OBJECT

public:
    explicit UsageFigures(QObject* parent = nullptr);

    double number(UsagePeriod period, UsageKind kind) const;
    QString text(UsagePeriod period, UsageKind kind) const;
    void setNumber(UsagePeriod period, UsageKind kind, double value);

    // The session's usage charged to the user logged in now.
    double userNumber(UsageKind kind) const;
    QString userText(UsageKind kind) const;
    void setUserNumber(UsageKind kind, double value);

    static QString textOf(UsageKind kind, double value);

signals:
    void figureChanged(taviro::UsagePeriod period, taviro::UsageKind kind);
    // A session figure changed (every second while online).
    void sessionFiguresChanged();
    // A figure of today, the month or all time changed (every refresh of the totals).
    void totalsChanged();
    void userFigureChanged(taviro::UsageKind kind);

private:
    std::array<std::array<double, 2>, 4> m_numbers{};
    std::array<double, 2> m_user{};
};

} // namespace taviro
