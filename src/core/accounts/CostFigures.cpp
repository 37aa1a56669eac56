/*
 * Holds the account and phone costs that AccountCost sets, and gives each, or their sum, as a
 * number or a currency text. changed is emitted on each set or clear.
 */
#include "accounts/CostFigures.h"

#include "base/CurrencyAmount.h"
#include "base/FigureTexts.h"

namespace taviro {

std::optional<double> CostFigures::amount(Cost cost) const
{
    // Both amounts are set and cleared together, so while either is missing no cost is known.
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
    if (!value) {
        return {};
    }
    // The total shown is the sum of the two amounts as they are shown.
    return currencyText(cost == Cost::Total ? shownCurrencyAmount(*m_account) + shownCurrencyAmount(*m_phone)
                                            : *value);
}

void CostFigures::setCosts(double account, double phone)
{
    m_account = account;
    m_phone = phone;
    // Emitted on every call, even when the values are the same.
    emit changed();
}

void CostFigures::clear()
{
    m_account.reset();
    m_phone.reset();
    emit changed();
}

} // namespace taviro
