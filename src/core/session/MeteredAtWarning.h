#pragma once

#include <QObject>
#include <QString>

namespace taviro {

class ConnectionLayer;
class SettingsStore;
class UsageFigures;
class UsageTotals;

// For an account that asks for it, the connection is marked as metered while the month's data is
// within the warning margin of its limit or past it, so that updaters and other programs that
// honour the flag hold back. The mark follows the figures: a new account month, a raised limit or
// the option turned off take it off again, as does the program's end (clear()). It lives only as
// long as the connection does.
class MeteredAtWarning : public QObject
{
    Q_OBJECT

public:
    MeteredAtWarning(const SettingsStore& settings, UsageTotals& totals, const UsageFigures& figures,
                     ConnectionLayer& connection, QObject* parent = nullptr);

    bool isMarked() const { return m_marked; }
    // Takes the mark off before the program ends.
    void clear();

signals:
    // The connection could not be marked or unmarked; said once per connection.
    void refused(const QString& problem);

private:
    void follow();
    void mark(bool metered);

    const SettingsStore& m_settings;
    UsageTotals& m_totals;
    const UsageFigures& m_figures;
    ConnectionLayer& m_connection;
    bool m_marked = false;
    // The connection marked, or that refused; a new one starts afresh.
    QString m_handle;
    bool m_refused = false;
};

} // namespace taviro
