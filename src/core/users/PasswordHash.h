#pragma once

#include <QString>

namespace taviro {

// The stored form of a password: an Argon2id hash with its own random salt and cost in the text
// ("$argon2id$v=19$m=...,t=...,p=1$salt$digest"), at the interactive cost, well under a second.
// An older store holds the scrambled password instead, digits only.
class PasswordHash
{
public:
    // Empty when no hash could be made (out of memory).
    static QString hash(const QString& password);
    // Compares in constant time; false for a text that is not a hash.
    static bool verify(const QString& stored, const QString& password);
    // A hash begins with a character that is not a digit; the older form is digits only.
    static bool isHashed(const QString& stored);
};

} // namespace taviro
