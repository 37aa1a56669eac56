#pragma once

#include <QHash>
#include <QString>

#include <exception>
#include <functional>

namespace taviro {

class Prompts;

// The one way a failure reaches the person: a box titled "Taviro Error" with the failure and the
// caller's own message, then, when asked for, a repair of the usage log. The caller goes on with
// its next step. A step that keeps failing the same way is reported once, not once a second, and
// a failure met while a report is still open is not stacked on top of it.
class ErrorReporter
{
public:
    ErrorReporter(Prompts& prompts, std::function<void()> repairUsageLog);

    // Runs one step. A failure is reported under `source` and false is returned.
    template <typename Step>
    bool guard(const QString& source, const QString& message, bool repair, Step&& step) noexcept
    {
        try {
            std::forward<Step>(step)();
            m_persisting.remove(source);
            return true;
        } catch (...) {
            reportCurrentFailure(source, message, repair);
            return false;
        }
    }

    // Reports the exception being handled; call only inside a catch block.
    void reportCurrentFailure(const QString& source, const QString& message, bool repair) noexcept;

    // Reports a failure that was not thrown (a backend's own report).
    void reportFailure(const QString& source, const QString& description, const QString& message,
                       bool repair);

    static QString reportText(int number, const QString& source, const QString& description,
                              const QString& message);

private:
    void report(const QString& source, const QString& description, int number, const QString& message,
                bool repair);

    Prompts& m_prompts;
    std::function<void()> m_repairUsageLog;
    QHash<QString, QString> m_persisting; // source -> description of its unreported repeat
    bool m_showing = false;
};

} // namespace taviro
