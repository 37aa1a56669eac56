/*
 * Small helpers for names and list choices. Each works only on its arguments and matches exactly
 * and case-sensitively through QStringList::indexOf.
 */
#include "base/NameTexts.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace taviro {

QString stripApostrophes(const QString& text)
{
    QString stripped = text;
    stripped.remove(u'\'');
    return stripped;
}

int comboIndexOf(const QString& text, const QStringList& entries)
{
    // indexOf returns -1 when nothing matches, and max lifts that to 0.
    return std::max<int>(0, int(entries.indexOf(text)));
}

int userListIndexOf(const QString& text, const QStringList& users)
{
    return int(users.indexOf(text));
}

int largerOf(int a, int b)
{
    return a > b ? a : b;
}

QString zeroAsBlank(const QString& text)
{
    return text == u"0"_s ? QString() : text;
}

} // namespace taviro
