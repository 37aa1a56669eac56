/*
 * Blocks the calling thread forever, after a line on standard error, when TAVIRO_PAUSE_AT equals
 * the step name.
 */
#include "base/StepPause.h"

#include <QByteArray>

#include <chrono>
#include <cstdio>
#include <thread>

namespace taviro {

void pauseAtStep(const char* step)
{
    const QByteArray wanted = qgetenv("TAVIRO_PAUSE_AT");
    // An unset or empty variable never matches, so ordinary runs return at once.
    if (wanted.isEmpty() || wanted != step) {
        return;
    }
    std::fprintf(stderr, "paused at %s\n", step);
    std::fflush(stderr);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

} // namespace taviro
