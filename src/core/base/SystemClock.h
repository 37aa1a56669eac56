#pragma once

#include "base/Clock.h"

namespace taviro {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    qint64 monotonicMs() const override;
};

} // namespace taviro
