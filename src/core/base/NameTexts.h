#pragma once

#include <QString>
#include <QStringList>

namespace taviro {

// Names taken in from outside, and choices in lists.
// Drops every "'", so a name taken in from outside can be stored, selected and compared safely.
QString stripApostrophes(const QString& text);
// Index of the first entry equal to text (exact, case-sensitive); 0 when none is, so a stored value
// that is no longer in the list selects its first entry.
int comboIndexOf(const QString& text, const QStringList& entries);
// As ComboIndexOf, but -1 when no user is equal.
int userListIndexOf(const QString& text, const QStringList& users);
int largerOf(int a, int b);
// An unset numeric setting ("0") is shown as an empty field; "00" and " 0" stay as they are.
QString zeroAsBlank(const QString& text);

} // namespace taviro
