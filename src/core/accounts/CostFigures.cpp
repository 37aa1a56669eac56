#include "accounts/CostFigures.h"

#include "base/FigureTexts.h"

namespace taviro {

std::optional<double> CostFigures::amount(Cost cost) const
{
    if (!m_account || !m_phone) {
        return std::nullopt;
    }
    switch (cost) {
    case Cost::Account:
        return m_account;
    case Cost::Phone:
        return m_phone;
    case Cost::Total:
        break;
    }
    return *m_account + *m_phone;
}

QString CostFigures::text(Cost cost) const
{
    const std::optional<double> value = amount(cost);
    return value ? currencyText(*value) : QString();
}

void CostFigures::setCosts(double account, double phone)
{
    m_account = account;
    m_phone = phone;
    emit changed();
}

void CostFigures::clear()
{
    m_account.reset();
    m_phone.reset();
    emit changed();
}

} // namespace taviro
