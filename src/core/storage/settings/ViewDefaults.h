#pragma once

#include <QString>
#include <QStringList>

namespace taviro {

class SettingsStore;

// The view choices of the main window that outlive a run, each written the moment it changes.
class ViewDefaults
{
public:
    explicit ViewDefaults(SettingsStore& settings);

    // Whether the connection details (costs, user) are shown: "DefaultDetail".
    bool detailShown() const;
    void setDetailShown(bool shown);

    // The account last used, chosen or connected: "DefaultAccount".
    QString lastAccount() const;
    void setLastAccount(const QString& entryName);
    // The entry the account list starts on, so that the day's, month's and all-time figures show
    // from the start: the last one used while it exists, else the only one, else none.
    QString startingEntry(const QStringList& entryNames) const;

private:
    SettingsStore& m_settings;
};

} // namespace taviro
