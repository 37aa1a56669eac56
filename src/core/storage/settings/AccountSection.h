#pragma once

#include <QString>

namespace taviro {

// The settings section that holds an account's values: its name, except for an account named like
// one of the program's own sections ("Options", "Users", in any case) or like such a section of an
// account: its values go under "Account:" and its name, apart from the program's.
QString accountSection(const QString& account);

} // namespace taviro
