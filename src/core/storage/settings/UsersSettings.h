#pragma once

namespace taviro {

class SettingsStore;

// Typed access to the user store's program-wide values. Every call reads the store afresh.
class UsersSettings
{
public:
    explicit UsersSettings(const SettingsStore& store);

    // Whether users must identify themselves: "DefineUsers".
    bool identificationRequired() const;

private:
    const SettingsStore& m_store;
};

} // namespace taviro
