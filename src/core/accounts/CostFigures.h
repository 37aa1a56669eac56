#pragma once

#include <QObject>

#include <optional>

namespace taviro {

// The three costs of the account in use for its billing period: what the provider charges, what
// the telephone calls cost, and their sum. Nothing is known before the first working-out and
// after the session display is cleared.
class CostFigures : public QObject
{
    Q_OBJECT

public:
    enum class Cost
    {
        Account = 0,
        Phone = 1,
        Total = 2
    };
    Q_ENUM(Cost)

    using QObject::QObject;

    std::optional<double> amount(Cost cost) const;
    // The amount in the locale's currency, rounded there and only there; empty when unknown.
    QString text(Cost cost) const;

    void setCosts(double account, double phone);
    void clear();

signals:
    void changed();

private:
    std::optional<double> m_account;
    std::optional<double> m_phone;
};

} // namespace taviro
