#pragma once

namespace taviro {

class SettingsStore;

// The view choices of the main window that outlive a run, each written the moment it changes.
class ViewDefaults
{
public:
    explicit ViewDefaults(SettingsStore& settings);

    // Whether the connection details (costs, user) are shown: "DefaultDetail".
    bool detailShown() const;
    void setDetailShown(bool shown);

private:
    SettingsStore& m_settings;
};

} // namespace taviro
