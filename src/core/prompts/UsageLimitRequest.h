#pragma once

#include <QString>

#include <functional>

namespace taviro {

// The answers of the usage-limit dialog, with the numbers the dialog has always returned.
enum class UsageLimitAnswer
{
    Continue = 1,
    // Pressed, or the countdown ran out, or the connection went during the countdown.
    Disconnect = 2
};

// The usage-limit dialog: a title, a message, Continue or Disconnect, and optionally a countdown
// that answers Disconnect by itself.
struct UsageLimitRequest
{
    QString title;
    QString message;
    bool countdown = false;
    // Asked each second of the countdown; once false, the dialog closes at that second.
    std::function<bool()> stillOnline = [] {
        return true;
    };
};

} // namespace taviro
