/*
 * Keeps a small JSON file in the profile folder that carries the shared usage figures from the
 * running program to the command line. write() turns SharedFigures into one compact JSON object
 * and replaces the file with it. read() loads that object again and replaces its "written" time
 * with two derived fields, "ageSeconds" and "stale". Hours and megabytes are stored as whole
 * seconds and bytes. Times are stored as UTC ISO text, or null when they are invalid.
 */
#include "accounts/SharedFiguresRecord.h"

#include "accounts/SharedFigures.h"
#include "base/SaturatedWhole.h"
#include "storage/PrivateFile.h"

#include <QDir>
#include <QJsonDocument>

#include <array>

namespace taviro {

namespace {

// Upper bound handed to PrivateFile::readSmall, so read() loads at most 64 KiB.
constexpr qint64 MostFileBytes = 64 * 1024;
// Fixes both the JSON key for each period and the order in which figuresOf writes them.
constexpr std::array<std::pair<UsagePeriod, const char16_t*>, 4> PeriodNames{
    {{UsagePeriod::Session, u"session"},
     {UsagePeriod::Daily, u"today"},
     {UsagePeriod::Monthly, u"month"},
     {UsagePeriod::Total, u"total"}}};

// Builds {"name", and for each period {"seconds", "bytes"}} from a callable that returns hours or
// megabytes. Hours are multiplied by 3600 and megabytes by 1048576, and each product goes through
// saturatedWhole. For example, 1.5 h becomes 5400 seconds and 2.5 MB becomes 2621440 bytes.
template <typename Number> QJsonObject figuresOf(const QString& name, Number number)
{
    QJsonObject object{{QStringLiteral("name"), name}};
    for (const auto& [period, word] : PeriodNames) {
        object.insert(
            QString::fromUtf16(word),
            QJsonObject{
                {QStringLiteral("seconds"), saturatedWhole(number(period, UsageKind::Time) * 3600)},
                {QStringLiteral("bytes"), saturatedWhole(number(period, UsageKind::Data) * 1048576)}});
    }
    return object;
}

// An invalid time is written as JSON null. read() then parses null as empty text, which gives an
// invalid QDateTime again.
QJsonValue timeValue(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

} // namespace

// The file is always named "shared-figures" inside the folder it is given.
SharedFiguresRecord::SharedFiguresRecord(const QString& profileFolder)
    : m_path(QDir(profileFolder).filePath(QStringLiteral("shared-figures")))
{}

// Writes "user" as null when no user is set, and "problem" as null when there is none. read()
// treats a non-null problem as stale. The return value is the one PrivateFile::replace gives.
bool SharedFiguresRecord::write(const SharedFigures& figures, const QDateTime& now) const
{
    QJsonObject record{
        {QStringLiteral("account"), figuresOf(figures.account(),
                                              [&figures](UsagePeriod period, UsageKind kind) {
                                                  return figures.accountNumber(period, kind);
                                              })},
        {QStringLiteral("user"), figures.user().isEmpty()
                                     ? QJsonValue(QJsonValue::Null)
                                     : QJsonValue(figuresOf(figures.user(),
                                                            [&figures](UsagePeriod period, UsageKind kind) {
                                                                return figures.userNumber(period, kind);
                                                            }))},
        {QStringLiteral("readAt"), timeValue(figures.readAt())},
        {QStringLiteral("written"), timeValue(now)},
        {QStringLiteral("problem"),
         figures.problem().isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(figures.problem())},
    };
    return PrivateFile::replace(m_path, QJsonDocument(record).toJson(QJsonDocument::Compact));
}

std::optional<QJsonObject> SharedFiguresRecord::read(const QDateTime& now) const
{
    // A missing, unreadable or empty file gives empty bytes here, and read() reports nothing.
    const QByteArray bytes = PrivateFile::readSmall(m_path, MostFileBytes);
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    // Text that is not a JSON object gives an empty object, which fails the "account" check below.
    // So a damaged file reads as if there were none.
    QJsonObject record = QJsonDocument::fromJson(bytes).object();
    if (!record.value(u"account").isObject()) {
        return std::nullopt;
    }
    // A missing or null time gives empty text, which parses as an invalid QDateTime.
    const QDateTime readAt = QDateTime::fromString(record.value(u"readAt").toString(), Qt::ISODate);
    const QDateTime written = QDateTime::fromString(record.value(u"written").toString(), Qt::ISODate);
    // The write time is not passed on. It only feeds the staleness test below.
    record.remove(QStringLiteral("written"));
    // The age is clamped at 0, so a readAt later than now reports 0 seconds rather than a negative
    // age.
    record.insert(QStringLiteral("ageSeconds"), readAt.isValid()
                                                    ? QJsonValue(std::max<qint64>(0, readAt.secsTo(now)))
                                                    : QJsonValue(QJsonValue::Null));
    // Stale when the reading's time is unknown, when the last attempt failed, or when the file was
    // written more than KeptCurrentSeconds ago. For example, a file written 90 s before now is
    // stale even without a problem. A record without a "problem" key also counts as stale, because
    // a missing value is undefined, not null.
    record.insert(QStringLiteral("stale"), !readAt.isValid() || !record.value(u"problem").isNull() ||
                                               !written.isValid() ||
                                               written.secsTo(now) > KeptCurrentSeconds);
    return record;
}

} // namespace taviro
