#pragma once

#include <QString>

#include <stdexcept>

namespace taviro {

// A failure of the shared log, with a text to show.
class SharedLogError : public std::runtime_error
{
public:
    explicit SharedLogError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace taviro
