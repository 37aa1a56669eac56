#pragma once

#include "storage/usagelog/SessionRow.h"

#include <optional>

namespace taviro {

// What a write did to the log, told to whoever keeps figures derived from its rows. A row
// written carries its values before (none when added) and after; anything that changed many
// rows at once (deleting old rows, a repair, another file opened) says only that everything may
// have changed.
struct UsageLogChange
{
    enum class Kind
    {
        RowWritten,
        Everything
    };

    Kind kind = Kind::Everything;
    std::optional<SessionRow> before;
    std::optional<SessionRow> after;
};

} // namespace taviro
