#pragma once

#include <QString>

namespace taviro {

class Prompts;
class SettingsStore;

// The welcome of the very first start, after which the window is left open; every later start
// goes straight to the tray.
class FirstRun
{
public:
    // Shows the welcome and remembers it; false, showing nothing, on every later start.
    static bool showFirstRunMessage(SettingsStore& settings, Prompts& prompts);
    static QString message();
};

} // namespace taviro
