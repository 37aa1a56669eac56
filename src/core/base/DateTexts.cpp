#include "base/DateTexts.h"

#include "base/TextScan.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace taviro {

namespace {

const QString MediumDateFormat = u"dd-MMM-yy"_s;

int YearOfTwoDigits(int twoDigitYear)
{
    return twoDigitYear < 30 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

// Newer locale data puts narrow or no-break spaces into times ("8:05 PM" with U+202F); plain spaces
// keep stored texts the same across Qt versions and let either kind be read back.
QString PlainSpaces(QString text)
{
    for (QChar& c : text) {
        if (c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009)) {
            c = u' ';
        }
    }
    return text;
}

// Rewrites each run of one repeated pattern letter of a QLocale format; quoted literal text is kept.
template <typename Rewrite> QString RewriteLetterRuns(const QString& format, Rewrite rewrite)
{
    QString result;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype end = i + 1;
        if (c == u'\'') {
            const qsizetype close = format.indexOf(u'\'', i + 1);
            end = close < 0 ? format.size() : close + 1;
            result += format.mid(i, end - i);
        } else if (c.isLetter()) {
            while (end < format.size() && format.at(end) == c) {
                ++end;
            }
            result += rewrite(format.mid(i, end - i));
        } else {
            result += c;
        }
        i = end;
    }
    return result;
}

QStringList LetterRuns(const QString& format)
{
    QStringList runs;
    RewriteLetterRuns(format, [&runs](const QString& run) {
        runs.append(run);
        return run;
    });
    return runs;
}

bool HasRunOf(const QString& format, QChar letter)
{
    const QStringList runs = LetterRuns(format);
    return std::any_of(runs.begin(), runs.end(),
                       [letter](const QString& run) { return run.front() == letter; });
}

bool HasTwoDigitYearOnly(const QString& format)
{
    const QStringList runs = LetterRuns(format);
    return runs.contains(u"yy"_s) && !runs.contains(u"yyyy"_s);
}

QString WithFourDigitYear(const QString& format)
{
    return RewriteLetterRuns(format,
                             [](const QString& run) { return run.front() == u'y' ? u"yyyy"_s : run; });
}

QString WithoutTimeZone(const QString& format)
{
    QString result =
        RewriteLetterRuns(format, [](const QString& run) { return run.front() == u't' ? QString() : run; });
    result.remove(u"()"_s);
    // simplified() also turns narrow and no-break spaces into plain ones.
    return result.simplified();
}

QString WithSeconds(const QString& format)
{
    if (!HasRunOf(format, u'm')) {
        return u"HH:mm:ss"_s;
    }
    return RewriteLetterRuns(
        format, [](const QString& run) { return run.front() == u'm' ? QString(run + u":ss"_s) : run; });
}

struct DigitGroup
{
    int value = 0;
    qsizetype length = 0;
    qsizetype start = 0;
};

// The digits of every script as 0-9, so that a text written with a locale's own digits can be read
// where the locale itself cannot (Qt does not read back digits beyond the Basic Multilingual Plane).
QString WithAsciiDigits(const QString& text)
{
    QString result;
    for (const char32_t codePoint : text.toUcs4()) {
        const int digit = QChar::digitValue(codePoint);
        if (digit >= 0) {
            result += QChar(u'0' + digit);
        } else {
            result += QString::fromUcs4(&codePoint, 1);
        }
    }
    return result;
}

// The runs of ASCII digits in a text.
QList<DigitGroup> DigitGroups(const QString& text)
{
    QList<DigitGroup> groups;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isAsciiDigit(text.at(i))) {
            continue;
        }
        if (groups.isEmpty() || groups.last().start + groups.last().length != i) {
            groups.append({0, 0, i});
        }
        DigitGroup& group = groups.last();
        if (++group.length > 9) {
            return {};
        }
        group.value = group.value * 10 + text.at(i).digitValue();
    }
    return groups;
}

// Last resort for a date written under a locale that is neither the current one nor en_US: a year
// of three or more digits in front means year-month-day; otherwise the year is last and a first
// number above 12 must be the day. When both could be the month, "/" means month first (as the
// stored defaults are written) and any other separator day first.
std::optional<QDate> DateFromDigits(const QString& written)
{
    const QString text = WithAsciiDigits(written);
    const QList<DigitGroup> groups = DigitGroups(text);
    if (groups.size() != 3 || text.contains(u':')) {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    qsizetype yearLength = 0;
    if (groups[0].length >= 3) {
        year = groups[0].value;
        yearLength = groups[0].length;
        month = groups[1].value;
        day = groups[2].value;
    } else {
        year = groups[2].value;
        yearLength = groups[2].length;
        const qsizetype separatorStart = groups[0].start + groups[0].length;
        const QString separator = text.mid(separatorStart, groups[1].start - separatorStart).trimmed();
        const bool monthFirst = groups[0].value <= 12 && (groups[1].value > 12 || separator == u"/"_s);
        month = monthFirst ? groups[0].value : groups[1].value;
        day = monthFirst ? groups[1].value : groups[0].value;
    }
    if (yearLength <= 2) {
        year = YearOfTwoDigits(year);
    }
    const QDate date(year, month, day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

struct DayHalfMarker
{
    QString text;
    bool afternoon = false;
};

// The AM and PM texts of every locale, longest first, so that the most specific one found in a text
// decides ("p. m." rather than a shorter marker it happens to contain).
const QList<DayHalfMarker>& DayHalfMarkers()
{
    static const QList<DayHalfMarker> markers = [] {
        QList<DayHalfMarker> all;
        const auto locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale& locale : locales) {
            for (const DayHalfMarker& marker :
                 {DayHalfMarker{locale.amText(), false}, DayHalfMarker{locale.pmText(), true}}) {
                const QString text = PlainSpaces(marker.text).trimmed();
                const QList<uint> codePoints = text.toUcs4();
                if (std::any_of(codePoints.begin(), codePoints.end(),
                                [](uint c) { return QChar::isLetter(c); })) {
                    all.append({text, marker.afternoon});
                }
            }
        }
        std::stable_sort(all.begin(), all.end(), [](const DayHalfMarker& a, const DayHalfMarker& b) {
            return a.text.size() > b.text.size();
        });
        return all;
    }();
    return markers;
}

std::optional<bool> IsAfternoon(const QString& text)
{
    for (const DayHalfMarker& marker : DayHalfMarkers()) {
        if (text.contains(marker.text, Qt::CaseInsensitive)) {
            return marker.afternoon;
        }
    }
    return std::nullopt;
}

// Last resort for a time written under another locale: hours, minutes and perhaps seconds in digits,
// with whatever AM or PM marker a locale writes ("오후 8시 5분 3초", "8:05:03 p. m.").
std::optional<QTime> TimeFromDigits(const QString& written)
{
    const QString text = WithAsciiDigits(written);
    const QList<DigitGroup> groups = DigitGroups(text);
    if (groups.size() < 2 || groups.size() > 3) {
        return std::nullopt;
    }
    int hour = groups[0].value;
    if (const auto afternoon = IsAfternoon(text)) {
        if (*afternoon && hour < 12) {
            hour += 12;
        } else if (!*afternoon && hour == 12) {
            hour = 0;
        }
    }
    const QTime time(hour, groups[1].value, groups.size() == 3 ? groups[2].value : 0);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

struct LocaleFormat
{
    QLocale locale;
    QString format;
};

std::optional<QDate> DateWithFormat(const QString& text, const LocaleFormat& attempt)
{
    QDate date = attempt.locale.toDate(text, PlainSpaces(attempt.format));
    if (!date.isValid()) {
        return std::nullopt;
    }
    // QLocale reads a two-digit year as 19yy.
    if (HasTwoDigitYearOnly(attempt.format)) {
        date = QDate(YearOfTwoDigits(date.year() % 100), date.month(), date.day());
    }
    return date;
}

std::optional<QTime> TimeWithFormat(const QString& text, const LocaleFormat& attempt)
{
    const QTime time = attempt.locale.toTime(text, PlainSpaces(attempt.format));
    return time.isValid() ? std::optional(time) : std::nullopt;
}

// The value of the first of the locale's formats that reads the text; the order of the list decides
// between readings.
template <typename Read>
auto FirstRead(const QString& text, std::initializer_list<LocaleFormat> attempts, Read read)
    -> decltype(read(text, *attempts.begin()))
{
    for (const LocaleFormat& attempt : attempts) {
        if (const auto value = read(text, attempt)) {
            return value;
        }
    }
    return std::nullopt;
}

QLocale UnitedStates()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

QDate dateFromParts(int day, int month, int year)
{
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    const QDate first(year, month, 1);
    // Days below 1 count back from the month's first day rather than giving no date at all.
    return first.addDays(std::min(day, first.daysInMonth()) - 1);
}

QString shortDateFormat()
{
    return WithFourDigitYear(QLocale().dateFormat(QLocale::ShortFormat));
}

QString shortDateText(const QDate& date)
{
    return QLocale().toString(date, shortDateFormat());
}

QString longTimeFormat()
{
    const QLocale locale;
    const QString format = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    return HasRunOf(format, u's') ? format
                                  : PlainSpaces(WithSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

QString longTimeText(const QTime& time)
{
    return PlainSpaces(QLocale().toString(time, longTimeFormat()));
}

QString mediumDateText(const QDate& date)
{
    return QLocale().toString(date, MediumDateFormat);
}

QString weekdayAbbreviation(const QDate& date)
{
    return weekdayAbbreviation(date.dayOfWeek());
}

QString weekdayAbbreviation(int dayOfWeek)
{
    return QLocale().dayName(dayOfWeek, QLocale::ShortFormat);
}

QString monthAbbreviation(const QDate& date)
{
    return monthAbbreviation(date.month());
}

QString monthAbbreviation(int month)
{
    return QLocale().monthName(month, QLocale::ShortFormat);
}

std::optional<QDate> parseDateText(const QString& text)
{
    const QString plain = PlainSpaces(text).trimmed();
    const QLocale current;
    const QLocale c = QLocale::c();
    const auto date = FirstRead(plain,
                                {{current, shortDateFormat()},
                                 {current, current.dateFormat(QLocale::ShortFormat)},
                                 {current, current.dateFormat(QLocale::LongFormat)},
                                 {current, MediumDateFormat},
                                 {c, u"yyyy-MM-dd"_s},
                                 {UnitedStates(), u"M/d/yyyy"_s},
                                 {UnitedStates(), u"M/d/yy"_s},
                                 {UnitedStates(), MediumDateFormat},
                                 {c, c.dateFormat(QLocale::ShortFormat)},
                                 {c, c.dateFormat(QLocale::LongFormat)}},
                                DateWithFormat);
    return date ? date : DateFromDigits(plain);
}

namespace {

std::optional<QTime> readTimeText(const QString& text)
{
    const QString plain = PlainSpaces(text).trimmed();
    const QLocale current;
    const QLocale c = QLocale::c();
    const auto time = FirstRead(plain,
                                {{current, longTimeFormat()},
                                 {current, current.timeFormat(QLocale::ShortFormat)},
                                 {c, u"HH:mm:ss"_s},
                                 {c, u"HH:mm"_s},
                                 {UnitedStates(), u"h:mm:ss AP"_s},
                                 {UnitedStates(), u"h:mm AP"_s},
                                 {UnitedStates(), u"H:mm:ss"_s},
                                 {UnitedStates(), u"H:mm"_s},
                                 {c, c.timeFormat(QLocale::ShortFormat)}},
                                TimeWithFormat);
    return time ? time : TimeFromDigits(plain);
}

} // namespace

std::optional<QTime> parseTimeText(const QString& text)
{
    // The refreshes read the same few stored times again and again (the peak windows, a user's
    // hours), and each reading tries the locale's formats one by one: the answers are kept, for
    // the locale they were read in.
    struct Answers
    {
        QLocale locale;
        QHash<QString, std::optional<QTime>> times;
    };
    constexpr qsizetype KeptAnswers = 64;
    thread_local Answers kept;
    if (kept.locale != QLocale() || kept.times.size() >= KeptAnswers) {
        kept = {QLocale(), {}};
    }
    const auto known = kept.times.constFind(text);
    if (known != kept.times.constEnd()) {
        return *known;
    }
    const std::optional<QTime> time = readTimeText(text);
    kept.times.insert(text, time);
    return time;
}

QString monthDayYearText(const QDate& date)
{
    return QLocale::c().toString(date, u"MM/dd/yy"_s);
}

QString dayMonthLongYearText(const QDate& date)
{
    return QLocale::c().toString(date, u"dd/MM/yyyy"_s);
}

QString monthYearText(const QDate& date)
{
    return QLocale::c().toString(date, u"MM/yy"_s);
}

QString slashMonthYearText(const QDate& date)
{
    return QLocale::c().toString(date, u"/MM/yy"_s);
}

QString dayMonthYearUnderscoreText(const QDate& date)
{
    return QLocale::c().toString(date, u"dd_MM_yy"_s);
}

QString dayOfMonthText(const QDate& date)
{
    return QLocale::c().toString(date, u"dd"_s);
}

QString monthNumberText(const QDate& date)
{
    return QLocale::c().toString(date, u"MM"_s);
}

QString yearText(const QDate& date)
{
    return QLocale::c().toString(date, u"yyyy"_s);
}

QString secondsText(const QTime& time)
{
    return QLocale::c().toString(time, u"ss"_s);
}

} // namespace taviro
