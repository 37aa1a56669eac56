#pragma once

#include <QString>

namespace taviro {

class SettingsStore;
class Supervision;

// Switches user identification on or off. Either way nobody is logged in afterwards ("World"),
// at once, also during a session; stored users and the supervisor password stay.
class IdentificationSwitch
{
public:
    IdentificationSwitch(SettingsStore& store, Supervision& supervision);

    // False when the choice could not be stored; it holds for this run all the same. Switching on
    // needs the supervisor password stored first: without one nothing changes.
    bool set(bool required);

    // Shown before the first supervisor password has to be set.
    static QString supervisorNeededMessage();
    static QString supervisorSetMessage();
    static QString failedMessage();

private:
    SettingsStore& m_store;
    Supervision& m_supervision;
};

} // namespace taviro
