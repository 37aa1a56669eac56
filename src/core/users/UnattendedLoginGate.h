#pragma once

#include "users/LoginGate.h"

namespace taviro {

class Prompts;

// Where nobody can log in (the headless program): a session that starts with nobody logged in is
// charged to World, and that is reported instead of asking.
class UnattendedLoginGate final : public LoginGate
{
public:
    explicit UnattendedLoginGate(Prompts& prompts);

    void forceLogin() override;

    // Said once at start when users must identify themselves.
    static QString supervisionNeedsDesktopMessage();

private:
    Prompts& m_prompts;
};

} // namespace taviro
