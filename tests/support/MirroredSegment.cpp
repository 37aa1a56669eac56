/*
 * Polls the settings every 100 ms through a fresh SessionMirror until the interrupted session it
 * reports satisfies `done`, processing events between polls. One last look after the deadline
 * still returns a row that arrived at the very end.
 */
#include "MirroredSegment.h"

#include "session/SessionMirror.h"

#include <QDeadlineTimer>
#include <QTest>

namespace taviro {

std::optional<SessionRow> mirroredSegmentWhen(SettingsStore& settings,
                                              const std::function<bool(const SessionRow&)>& done,
                                              int timeoutMs)
{
    std::optional<SessionRow> mirrored;
    const auto reached = [&] {
        mirrored = SessionMirror(settings).interruptedSession();
        return mirrored && done(*mirrored);
    };
    const QDeadlineTimer deadline(timeoutMs);
    while (!reached() && !deadline.hasExpired()) {
        QTest::qWait(100);
    }
    return reached() ? mirrored : std::nullopt;
}

} // namespace taviro
