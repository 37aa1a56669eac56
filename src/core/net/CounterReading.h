#pragma once

#include <QString>

namespace taviro {

// The device a byte counter belongs to.
struct CounterSource
{
    // The device: an interface name, or whatever the backend knows it by.
    QString device;
    // Which incarnation of the device (its ifindex): one deleted and made again under the same name
    // gets a new number. 0 when not known.
    quint64 instance = 0;
};

// A raw reading of a connection's byte counter and where it came from.
struct CounterReading
{
    quint64 value = 0;
    CounterSource source;
};

} // namespace taviro
