#pragma once

#include <QString>

namespace taviro {

// Every setting the program reads, with the default it reads as, in one table.
//
// Sections: "Options" (program-wide values and the phone tariffs), "Users" (the user store) and one
// section per account, named after the account. An account may be called "Options" or "Users", so
// those two sections also answer for the account values.
class SettingsCatalogue
{
public:
    static QString optionsSection() { return QStringLiteral("Options"); }
    static QString usersSection() { return QStringLiteral("Users"); }

    // The default of a value; "" for a name the catalogue does not know. Sections and names are
    // matched without regard to letter case. Tariff values carry the tariff's number at the end of
    // their name ("TariffName0", "Tariff4PeakTime12").
    static QString defaultValue(const QString& section, const QString& name);
};

} // namespace taviro
