#pragma once

#include <QString>

namespace taviro {

class SettingsStore;

// Typed access to the shared log's values of section "Options": "SharedLog", the libpq connection
// string of the server (empty: no shared log), and "SharedLogMachine", the id this profile's rows
// carry there, made once and kept.
class SharedLogSettings
{
public:
    explicit SharedLogSettings(SettingsStore& store);

    QString connectionString() const;
    // The caller has checked the text (no password in it).
    bool setConnectionString(const QString& conninfo);
    // Made at the first call and stored; empty only when the store cannot be written.
    QString machineId();

private:
    SettingsStore& m_store;
};

} // namespace taviro
