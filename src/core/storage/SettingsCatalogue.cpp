#include "storage/SettingsCatalogue.h"

#include <QString>

#include <algorithm>
#include <array>
#include <optional>

namespace taviro {

using namespace Qt::StringLiterals;

namespace {

enum class Scope
{
    Options,
    Users,
    Account
};

// Numbered: the name is followed by a tariff number (one or more digits).
enum class Form
{
    Plain,
    Numbered
};

struct Entry
{
    Scope scope;
    QLatin1StringView name;
    QLatin1StringView defaultValue;
    Form form = Form::Plain;
};

constexpr auto PeakStart = "8:00:00 AM"_L1;
constexpr auto PeakFinish = "6:00:00 PM"_L1;
constexpr auto Midnight = "12:00:00 AM"_L1;

// clang-format off
constexpr std::array Catalogue{
    // Program-wide values.
    Entry{Scope::Options, "Database"_L1,               ""_L1},
    Entry{Scope::Options, "DatabasePassword"_L1,       "Rb8Vq-Ge"_L1},
    Entry{Scope::Options, "InstallPath"_L1,            ""_L1},
    Entry{Scope::Options, "ForceQuit"_L1,              "false"_L1},
    Entry{Scope::Options, "NotFirstRun"_L1,            "0"_L1},
    Entry{Scope::Options, "LastRemoveObs"_L1,          "01/01/1990"_L1},
    Entry{Scope::Options, "DefaultDetail"_L1,          "1"_L1},
    Entry{Scope::Options, "DefaultAccount"_L1,         ""_L1},
    Entry{Scope::Options, "DefaultChart"_L1,           "0"_L1},
    Entry{Scope::Options, "DefaultChartD"_L1,          "1"_L1},
    Entry{Scope::Options, "DefaultQueryCalc"_L1,       "0"_L1},
    Entry{Scope::Options, "DefaultQueryField"_L1,      "0"_L1},
    Entry{Scope::Options, "ConnectionBackend"_L1,      "auto"_L1},
    Entry{Scope::Options, "DialCommand"_L1,            ""_L1},
    Entry{Scope::Options, "HangUpCommand"_L1,          ""_L1},
    // The shared log's libpq connection string (never a password) and this profile's machine id.
    Entry{Scope::Options, "SharedLog"_L1,              ""_L1},
    Entry{Scope::Options, "SharedLogMachine"_L1,       ""_L1},
    // What the usage log was like when a run last closed it whole; empty while a run has it open.
    Entry{Scope::Options, "UsageLogClosed"_L1,         ""_L1},
    // Whether the person answered the offer to move the profile into the system service.
    Entry{Scope::Options, "ServiceImportAnswered"_L1,  "0"_L1},
    // The mirror of the running session; empty BackupDate means none is running.
    Entry{Scope::Options, "BackupDate"_L1,             ""_L1},
    Entry{Scope::Options, "BackupTimeLogOn"_L1,        Midnight},
    Entry{Scope::Options, "BackupTimeLogOff"_L1,       Midnight},
    Entry{Scope::Options, "BackupTotalSessionTime"_L1, "0"_L1},
    Entry{Scope::Options, "BackupTotalSessionData"_L1, "0"_L1},
    Entry{Scope::Options, "BackupISPName"_L1,          ""_L1},
    Entry{Scope::Options, "BackupUser"_L1,             "World"_L1},
    // What a restart needs to go on with a segment whose connection stayed up.
    Entry{Scope::Options, "BackupEntryName"_L1,        ""_L1},
    Entry{Scope::Options, "BackupBytesAtStart"_L1,     ""_L1},
    Entry{Scope::Options, "BackupCounters"_L1,         ""_L1},
    Entry{Scope::Options, "BackupStartMonotonic"_L1,   ""_L1},
    Entry{Scope::Options, "BackupBootId"_L1,           ""_L1},
    Entry{Scope::Options, "BackupLinkInstance"_L1,     ""_L1},
    // Phone tariffs, numbered from 0; digits 4 to 7: weekday peak, weekday off-peak, weekend
    // peak, weekend off-peak.
    Entry{Scope::Options, "TariffCount"_L1,            "0"_L1},
    Entry{Scope::Options, "TariffName"_L1,             ""_L1,  Form::Numbered},
    Entry{Scope::Options, "TariffFlagfall"_L1,         "0"_L1, Form::Numbered},
    Entry{Scope::Options, "Tariff4PeakTime"_L1,        PeakStart,  Form::Numbered},
    Entry{Scope::Options, "Tariff5PeakTime"_L1,        PeakFinish, Form::Numbered},
    Entry{Scope::Options, "Tariff6PeakTime"_L1,        PeakStart,  Form::Numbered},
    Entry{Scope::Options, "Tariff7PeakTime"_L1,        PeakFinish, Form::Numbered},
    Entry{Scope::Options, "Tariff4PeakRate"_L1,        "0"_L1, Form::Numbered},
    Entry{Scope::Options, "Tariff5PeakRate"_L1,        "0"_L1, Form::Numbered},
    Entry{Scope::Options, "Tariff6PeakRate"_L1,        "0"_L1, Form::Numbered},
    Entry{Scope::Options, "Tariff7PeakRate"_L1,        "0"_L1, Form::Numbered},

    // The user store.
    Entry{Scope::Users,   "defineusers"_L1,            "0"_L1},

    // Account values; a leading digit 0 to 3 is the period: session, day, month, total.
    Entry{Scope::Account, "StartOfMonth"_L1,           "1"_L1},
    Entry{Scope::Account, "0LimitHour"_L1,             "0"_L1},
    Entry{Scope::Account, "1LimitHour"_L1,             "0"_L1},
    Entry{Scope::Account, "2LimitHour"_L1,             "0"_L1},
    Entry{Scope::Account, "3LimitHour"_L1,             "0"_L1},
    Entry{Scope::Account, "0LimitMinute"_L1,           "0"_L1},
    Entry{Scope::Account, "1LimitMinute"_L1,           "0"_L1},
    Entry{Scope::Account, "2LimitMinute"_L1,           "0"_L1},
    Entry{Scope::Account, "3LimitMinute"_L1,           "0"_L1},
    Entry{Scope::Account, "0LimitData"_L1,             "0"_L1},
    Entry{Scope::Account, "1LimitData"_L1,             "0"_L1},
    Entry{Scope::Account, "2LimitData"_L1,             "0"_L1},
    Entry{Scope::Account, "3LimitData"_L1,             "0"_L1},
    // 1: the limit counts the use of every machine in the shared log, not this one's alone.
    Entry{Scope::Account, "0LimitTimeShared"_L1,       "0"_L1},
    Entry{Scope::Account, "1LimitTimeShared"_L1,       "0"_L1},
    Entry{Scope::Account, "2LimitTimeShared"_L1,       "0"_L1},
    Entry{Scope::Account, "3LimitTimeShared"_L1,       "0"_L1},
    Entry{Scope::Account, "0LimitDataShared"_L1,       "0"_L1},
    Entry{Scope::Account, "1LimitDataShared"_L1,       "0"_L1},
    Entry{Scope::Account, "2LimitDataShared"_L1,       "0"_L1},
    Entry{Scope::Account, "3LimitDataShared"_L1,       "0"_L1},
    Entry{Scope::Account, "WarnMeTime"_L1,             "5"_L1},
    Entry{Scope::Account, "LogData"_L1,                "10"_L1},
    Entry{Scope::Account, "HangupIfUsed"_L1,           "0"_L1},
    Entry{Scope::Account, "MeteredAtWarning"_L1,       "0"_L1},
    Entry{Scope::Account, "BillingType"_L1,            "0"_L1},
    Entry{Scope::Account, "Amount"_L1,                 "0"_L1},
    Entry{Scope::Account, "Cost"_L1,                   "0"_L1},
    Entry{Scope::Account, "Excess"_L1,                 "0"_L1},
    Entry{Scope::Account, "Period"_L1,                 "0"_L1},
    // Peak windows and rates of the account's billing: 0 and 1 weekdays, 2 and 3 weekends.
    Entry{Scope::Account, "0PeakTime"_L1,              PeakStart},
    Entry{Scope::Account, "1PeakTime"_L1,              PeakFinish},
    Entry{Scope::Account, "2PeakTime"_L1,              PeakStart},
    Entry{Scope::Account, "3PeakTime"_L1,              PeakFinish},
    Entry{Scope::Account, "0PeakRate"_L1,              "0"_L1},
    Entry{Scope::Account, "1PeakRate"_L1,              "0"_L1},
    Entry{Scope::Account, "2PeakRate"_L1,              "0"_L1},
    Entry{Scope::Account, "3PeakRate"_L1,              "0"_L1},
    Entry{Scope::Account, "MyTariffName"_L1,           "(none)"_L1},
};
// clang-format on

bool matches(const Entry& entry, QStringView name)
{
    if (entry.form == Form::Plain) {
        return name.compare(entry.name, Qt::CaseInsensitive) == 0;
    }
    if (!name.startsWith(entry.name, Qt::CaseInsensitive)) {
        return false;
    }
    const QStringView number = name.sliced(entry.name.size());
    return !number.isEmpty() &&
           std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<QString> lookUp(Scope scope, QStringView name)
{
    const auto found = std::find_if(Catalogue.begin(), Catalogue.end(), [&](const Entry& entry) {
        return entry.scope == scope && matches(entry, name);
    });
    if (found == Catalogue.end()) {
        return std::nullopt;
    }
    return QString(found->defaultValue);
}

} // namespace

QString SettingsCatalogue::defaultValue(const QString& section, const QString& name)
{
    std::optional<QString> value;
    if (section.compare(optionsSection(), Qt::CaseInsensitive) == 0) {
        value = lookUp(Scope::Options, name);
    } else if (section.compare(usersSection(), Qt::CaseInsensitive) == 0) {
        value = lookUp(Scope::Users, name);
    }
    if (!value) {
        value = lookUp(Scope::Account, name);
    }
    return value.value_or(QString());
}

} // namespace taviro
