/*
 * Turns failures into error boxes through Prompts. reportCurrentFailure classifies the exception
 * being handled. report then skips repeats per source and reports that arrive while a box is open,
 * shows the text, and optionally runs the usage-log repair.
 */
#include "prompts/ErrorReporter.h"

#include <QCoreApplication>

#include "prompts/Prompts.h"
#include "storage/usagelog/UsageLog.h"

#include <QDebug>
#include <QScopedValueRollback>

namespace taviro {

namespace {

struct FailureDetails
{
    int number = 0;
    QString description;
};

// Rethrows the active exception to classify it, so it may only be called inside a catch block.
// UsageLogError gives 100 plus its kind (kind 3 gives 103), another std::exception gives 1, and
// anything else gives 2.
FailureDetails currentFailure()
{
    try {
        throw;
    } catch (const UsageLogError& error) {
        return {100 + static_cast<int>(error.kind()), error.message()};
    } catch (const std::exception& error) {
        return {1, QString::fromUtf8(error.what())};
    } catch (...) {
        return {2, QStringLiteral("unknown failure")};
    }
}

// An error, with its priority in the journal.
void logLine(const QString& line)
{
    qCritical().noquote() << line;
}

} // namespace

ErrorReporter::ErrorReporter(Prompts& prompts, std::function<void()> repairUsageLog)
    : m_prompts(prompts)
    , m_repairUsageLog(std::move(repairUsageLog))
{}

void ErrorReporter::reportCurrentFailure(const QString& source, const QString& message, bool repair) noexcept
{
    try {
        const FailureDetails failure = currentFailure();
        // Anything thrown while reporting is swallowed to keep the noexcept promise.
        report(source, failure.description, failure.number, message, repair);
    } catch (...) {
        // Reporting must never take the program down with it.
    }
}

void ErrorReporter::reportFailure(const QString& source, const QString& description, const QString& message,
                                  bool repair)
{
    // Failures that were not thrown always carry number 1.
    report(source, description, 1, message, repair);
}

QString ErrorReporter::reportText(int number, const QString& source, const QString& description,
                                  const QString& message)
{
    // The number, source and description fill the template, followed by a blank line and the
    // caller's message.
    return QCoreApplication::translate(
               "ErrorReporter", "An unexpected error has occurred in Taviro.  If the problem persists, "
                                "please contact Technical Support (Error #%1 occurred in %2: %3). ")
               .arg(QString::number(number), source, description) +
           QStringLiteral("\n\n") + message;
}

void ErrorReporter::report(const QString& source, const QString& description, int number,
                           const QString& message, bool repair)
{
    // The same description from the same source as last time is skipped. A different description
    // replaces the remembered one and is reported.
    const auto repeat = m_persisting.constFind(source);
    if (repeat != m_persisting.constEnd() && *repeat == description) {
        return;
    }
    // Remembered before the box opens, so a repeat that arrives while it is shown is also skipped.
    m_persisting.insert(source, description);
    if (m_showing) {
        // A report that arrives while a box is still open goes to the journal instead of opening a
        // second box.
        logLine(reportText(number, source, description, message));
        return;
    }
    {
        // The rollback restores m_showing even if showErrorReport throws.
        const QScopedValueRollback showing(m_showing, true);
        m_prompts.showErrorReport(reportText(number, source, description, message));
    }
    // The repair runs after the box closes. Its failures are only logged, so they cannot trigger
    // another report.
    if (repair && m_repairUsageLog) {
        try {
            m_repairUsageLog();
        } catch (const std::exception& error) {
            logLine(QStringLiteral("Taviro: the usage log could not be repaired: ") +
                    QString::fromUtf8(error.what()));
        } catch (...) {
            logLine(QStringLiteral("Taviro: the usage log could not be repaired."));
        }
    }
}

} // namespace taviro
