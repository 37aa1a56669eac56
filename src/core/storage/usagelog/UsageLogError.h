#pragma once

#include <QString>

#include <stdexcept>
#include <type_traits>

namespace taviro {

// What went wrong with the usage log, in terms a caller can act on. The message is complete
// enough to show to a person and never contains the database password.
class UsageLogError : public std::runtime_error
{
public:
    enum class Kind
    {
        Missing,
        WrongKeyOrNotADatabase,
        NotADatabase,
        DuplicateKey,
        DiskFull,
        ReadOnly,
        Busy,
        Damaged,
        TargetExists,
        Other,
        EarlierVersion
    };

    UsageLogError(Kind kind, const QString& message);

    // The kind that an SQLite result code (extended or primary) stands for.
    static Kind kindOfResult(int resultCode);
    // A short explanation of a kind, for messages.
    static QString explanation(Kind kind);
    // Throws the error an SQLite failure stands for, with the engine's own words after the explanation.
    [[noreturn]] static void Raise(int resultCode, const QString& engineMessage);
    // How many reads of any usage log in this process have met damage so far: a log that has
    // not met any since it was checked is still known to be sound.
    static quint64 damageReports();

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // The same error with what was being done put in front of its message.
    UsageLogError withContext(const QString& context) const;
    // Runs work and puts what was being done in front of the message of any error it throws.
    // The context may be a function giving the text, for work done every second that should not
    // build a message it will almost never need.
    template <typename Context, typename Work>
    static auto withContext(const Context& context, Work&& work) -> decltype(work())
    {
        try {
            return work();
        } catch (const UsageLogError& error) {
            if constexpr (std::is_invocable_v<const Context&>) {
                throw error.withContext(QString(context()));
            } else {
                throw error.withContext(QString(context));
            }
        }
    }

private:
    Kind m_kind;
    QString m_message;
};

} // namespace taviro
