#pragma once

#include <QString>

namespace taviro {

// What became of a request to the system's networking: ok, or a plain sentence saying why not.
struct DialResult
{
    bool ok = false;
    QString message;

    static DialResult success() { return {true, {}}; }
    static DialResult failure(const QString& message) { return {false, message}; }
};

// A hang-up reports the same way as a dial.
using HangUpResult = DialResult;

} // namespace taviro
