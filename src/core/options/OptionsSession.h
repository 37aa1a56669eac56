#pragma once

namespace taviro {

class MonitorHooks;
class Supervision;

// What comes before and after the options window: the supervisor's password first while users
// must identify themselves, and once it closes the limits checked and the cost worked out in full
// with whatever was changed.
class OptionsSession
{
public:
    OptionsSession(const Supervision& supervision, MonitorHooks& hooks);

    // False when the supervisor's password was wanted and not given.
    bool mayOpen();
    void closed();

private:
    const Supervision& m_supervision;
    MonitorHooks& m_hooks;
};

} // namespace taviro
