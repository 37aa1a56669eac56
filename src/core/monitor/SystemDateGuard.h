#pragma once

#include <QString>

namespace taviro {

class Prompts;
class SystemDateService;
struct MonitorState;

// Notices a system date changed while online (back, or forward by more than the one day of a
// midnight) and offers to put it back to the session's date. A refusal, or a date service that
// refuses, is not asked about again while the program runs.
class SystemDateGuard
{
public:
    SystemDateGuard(MonitorState& state, Prompts& prompts, SystemDateService& dateService);

    // `days`: day boundaries from the segment's start to today, as the tick counted them.
    void CheckSystemDateChange(int days);

    static QString question();

private:
    MonitorState& m_state;
    Prompts& m_prompts;
    SystemDateService& m_dateService;
    bool m_asking = false;
};

} // namespace taviro
