/*
 * Keeps a private, encrypted copy of a usage log in a temporary folder so other queries can run on
 * it. The constructor makes the folder and the empty copy under a random raw key, and it stays not
 * ready when either step fails. update locks the mutex, opens its own connection to the copy and
 * calls bringUpToDate. That refreshes the rows from the copy's newest key forward, and when the
 * row counts still differ it refills every row through UsageLogRefill page by page.
 */
#include "service/ServiceLogCopy.h"

#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogRefill.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>

namespace taviro {

namespace {

// In SQLCipher's raw form (x'…'): random already, it needs no derivation from a password, which
// would cost every opening of the copy a good part of a second.
QString randomKey()
{
    // Eight random 32-bit words, each written as eight zero-padded hex digits, give 64 hex digits.
    // For example, 0xabc becomes "00000abc".
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QString key;
    for (const quint32 word : words) {
        key += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    }
    return QStringLiteral("x'") + key + u'\'';
}

// Orders by day, then by logon time on the same day.
bool isBefore(const SessionKey& left, const SessionKey& right)
{
    return left.Date != right.Date ? left.Date < right.Date : left.TimeLogOn < right.TimeLogOn;
}

} // namespace

ServiceLogCopy::ServiceLogCopy()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        runtime = QDir::tempPath();
    }
    m_folder = std::make_unique<QTemporaryDir>(runtime + QStringLiteral("/taviro-service-log-XXXXXX"));
    // With no folder or no copy, m_path stays empty and isReady() is false, so update does
    // nothing.
    if (!m_folder->isValid()) {
        return;
    }
    const QString path = m_folder->filePath(QStringLiteral("Taviro3.mdb"));
    const QString key = randomKey();
    try {
        UsageLog copy;
        copy.open(path, key);
    } catch (const UsageLogError&) {
        return;
    }
    m_path = path;
    m_key = key;
}

ServiceLogCopy::~ServiceLogCopy() = default;

void ServiceLogCopy::update(const PageReader& pages, const std::function<qint64()>& sourceRows,
                            const std::function<bool()>& cancelled)
{
    if (!isReady()) {
        return;
    }
    // Serializes updates from any thread. Each update opens its own connection to the copy.
    const QMutexLocker updating(&m_updating);
    UsageLog copy;
    copy.open(m_path, m_key);
    bringUpToDate(copy, pages, sourceRows(), cancelled);
}

void ServiceLogCopy::bringUpToDate(UsageLog& copy, const PageReader& pages, qint64 sourceRows,
                                   const std::function<bool()>& cancelled)
{
    // An empty copy skips straight to the full refill.
    const QList<SessionRow> newest = copy.rowsBefore(std::nullopt, 1);
    if (!newest.isEmpty()) {
        // The rows from the copy's newest on, that one included: it may have been running.
        const SessionKey held = newest.constFirst().key();
        QList<SessionRow> fresh;
        std::optional<SessionKey> before;
        bool reached = false;
        while (!reached && !cancelled()) {
            const QList<SessionRow> page = pages(before, PageRows);
            for (const SessionRow& row : page) {
                // The held row is not before itself, so it is refreshed too. Reading stops at the
                // first older row.
                if (isBefore(row.key(), held)) {
                    reached = true;
                    break;
                }
                fresh.append(row);
            }
            // A page shorter than PageRows means the source has no older rows.
            if (page.size() < PageRows) {
                break;
            }
            before = page.constLast().key();
        }
        for (const SessionRow& row : fresh) {
            if (!copy.updateRow(row.key(), row)) {
                copy.addRow(row);
            }
        }
        // Equal counts end the update. For example, a copy of 500 rows plus 3 fresh new rows
        // matches a source of 503. A removed row leaves the counts unequal and forces the refill.
        if (cancelled() || copy.rowCount() == sourceRows) {
            return;
        }
    }
    // The rows read until a cancel are kept: the next update reads every row again all the same.
    std::optional<SessionKey> before;
    bool read = false;
    // The callback hands over one page per call and an empty page once the short last page has
    // gone or a cancel came.
    UsageLogRefill::replaceRows(copy.path(), copy.key(), [&]() -> QList<SessionRow> {
        if (read || cancelled()) {
            return {};
        }
        QList<SessionRow> page = pages(before, PageRows);
        read = page.size() < PageRows;
        if (!read) {
            before = page.constLast().key();
        }
        return page;
    });
}

} // namespace taviro
