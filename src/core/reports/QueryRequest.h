#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace taviro {

// The calculations and fields of the usage query, in the order of their lists.
enum class QueryCalculation
{
    Sum,
    Average,
    Minimum,
    Maximum,
    Count
};

enum class QueryField
{
    SessionTime,
    DailyTime,
    MonthlyTime,
    SessionData,
    DailyData,
    MonthlyData
};

// One question to the usage query. An empty account or user means "(all)". The dates may come in
// either order.
struct QueryRequest
{
    QueryCalculation calculation = QueryCalculation::Sum;
    QueryField field = QueryField::SessionTime;
    QDate start;
    QDate end;
    std::optional<QString> account;
    std::optional<QString> user;
};

} // namespace taviro
