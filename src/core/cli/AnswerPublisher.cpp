#include "cli/AnswerPublisher.h"

#include "base/Clock.h"
#include "cli/CliRunner.h"
#include "cli/UsageReader.h"

#include <array>
#include <exception>

namespace taviro {

namespace {

// While the answers are kept current, how often every account's figures are worked out again,
// and the running account's while offline: settings changed by another program show within this
// time.
constexpr qint64 RenewAllMs = 5'000;
// The same while nobody asks.
constexpr qint64 IdleRenewMs = 60'000;
// How long after a call the answers are kept current: a status bar asks every few seconds.
constexpr qint64 DemandMs = 120'000;

// How often the kept settings are checked against the file.
constexpr qint64 ChangeCheckMs = 900;

constexpr std::array Formats{OutputFormat::Table, OutputFormat::Json, OutputFormat::Csv};

bool renewedWithin(qint64 renewedAtMs, qint64 periodMs, qint64 nowMs)
{
    return renewedAtMs >= 0 && nowMs >= renewedAtMs && nowMs - renewedAtMs < periodMs;
}

bool sameName(const QString& one, const QString& other)
{
    return one.compare(other, Qt::CaseInsensitive) == 0;
}

} // namespace

AnswerPublisher::AnswerPublisher(const QString& profileFolder, const Clock& clock)
    : m_profileFolder(profileFolder)
    , m_clock(clock)
    , m_answers(profileFolder)
{}

AnswerPublisher::~AnswerPublisher()
{
    if (m_hasPublished) {
        m_answers.withdraw();
    }
    m_answers.takeDemand();
}

void AnswerPublisher::refresh()
{
    const qint64 nowMs = m_clock.monotonicMs();
    if (m_answers.takeDemand()) {
        if (!keptCurrent(nowMs)) {
            // What was worked out while nobody asked may be a minute old.
            renewAll();
        }
        m_demandUntilMs = nowMs + DemandMs;
        m_keptUntil = m_clock.now().addMSecs(DemandMs);
    }
    const bool kept = keptCurrent(nowMs);
    if (!kept) {
        m_keptUntil = {};
    }
    const qint64 renewEveryMs = !kept ? IdleRenewMs : m_current.online ? 0 : RenewAllMs;
    if (renewedWithin(m_currentRenewedAtMs, renewEveryMs, nowMs)) {
        return;
    }
    try {
        if (!m_reader) {
            m_reader = std::make_unique<UsageReader>(m_profileFolder, m_clock);
            // Each answer reads dozens of settings; asked every second, that would be most of the
            // recorder's work.
            m_reader->keepSettingsRead(ChangeCheckMs);
        } else {
            m_reader->reopenLog();
        }
        const StatusFigures before = m_current;
        m_current = m_reader->status();
        m_currentRenewedAtMs = nowMs;
        if (!renewedWithin(m_allRenewedAtMs, kept ? RenewAllMs : IdleRenewMs, nowMs) ||
            before.online != m_current.online || before.sessionAccount != m_current.sessionAccount ||
            m_clock.now().date() != m_published.day) {
            renewFigures();
        } else if (m_current.online) {
            for (auto& [name, status] : m_accounts) {
                if (sameName(name, m_current.sessionAccount)) {
                    status = name == m_current.sessionAccount ? m_current : m_reader->status(name);
                }
            }
        }
        const PublishedAnswers::Publication answers = publication();
        if (!m_hasPublished || answers != m_published) {
            m_hasPublished = m_answers.publish(answers);
            m_published = answers;
        }
        // A connection to the log kept open from one tick to the next held back the recorder's
        // own writes of the session when its settings could not be written; the settings'
        // connection and its kept values do no harm and spare reading them at each refresh.
        m_reader->closeLog();
    } catch (const std::exception&) {
        // The log may have been closed for a restore or a repair: read it afresh next time.
        m_reader.reset();
        renewAll();
        m_answers.withdraw();
        m_hasPublished = false;
    }
}

void AnswerPublisher::renewAll()
{
    m_currentRenewedAtMs = -1;
    m_allRenewedAtMs = -1;
}

void AnswerPublisher::renewFigures()
{
    m_uses = m_reader->accountUses();
    m_accounts.clear();
    for (const QString& name : m_reader->accountNames()) {
        m_accounts.append({name, name == m_current.sessionAccount && m_current.online
                                     ? m_current
                                     : m_reader->status(name)});
    }
    m_allRenewedAtMs = m_clock.monotonicMs();
}

StatusFigures AnswerPublisher::statusOf(const StatusFigures& kept) const
{
    StatusFigures status = kept;
    status.recording = m_current.recording;
    status.online = m_current.online;
    status.user = m_current.user;
    status.session = m_current.session;
    status.sessionStart = m_current.sessionStart;
    status.sessionAccount = m_current.sessionAccount;
    return status;
}

PublishedAnswers::Publication AnswerPublisher::publication() const
{
    PublishedAnswers::Publication publication;
    publication.day = m_clock.now().date();
    publication.online = m_current.online;
    publication.keptUntil = m_keptUntil;
    QStringList names;
    QList<StatusFigures> statuses;
    for (const auto& [name, kept] : m_accounts) {
        names.append(name);
        statuses.append(statusOf(kept));
    }
    QList<ListedAccount> listed;
    for (const AccountUse& use : m_uses) {
        ListedAccount account{use, {}};
        for (const StatusFigures& status : statuses) {
            if (status.figures && sameName(status.figures->account, use.name)) {
                account.costs = status.figures->costs;
                break;
            }
        }
        listed.append(account);
    }
    const int currentAlert = CliRunner::alertExit(m_current);
    for (const OutputFormat format : Formats) {
        publication.answers.insert(PublishedAnswers::key(CliCommand::Status, format),
                                   {CliRunner::statusText(m_current, format), currentAlert});
        QList<AccountFigures> every;
        for (qsizetype index = 0; index < names.size(); ++index) {
            const StatusFigures& status = statuses.at(index);
            publication.answers.insert(PublishedAnswers::key(CliCommand::Status, format, names.at(index)),
                                       {CliRunner::statusText(status, format), CliRunner::alertExit(status)});
            if (status.figures) {
                every.append(*status.figures);
                publication.answers.insert(PublishedAnswers::key(CliCommand::Totals, format, names.at(index)),
                                           {CliRunner::totalsText({*status.figures}, format)});
            }
        }
        publication.answers.insert(PublishedAnswers::key(CliCommand::Totals, format),
                                   {CliRunner::totalsText(every, format)});
        publication.answers.insert(PublishedAnswers::key(CliCommand::Accounts, format),
                                   {CliRunner::accountsText(listed, format)});
    }
    publication.answers.insert(PublishedAnswers::key(CliCommand::Accounts, OutputFormat::Table, {}, true),
                               {CliRunner::namesText(names)});
    return publication;
}

} // namespace taviro
