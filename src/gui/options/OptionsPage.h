#pragma once

#include <QString>

class QWidget;

namespace taviro {

// One tab of the options window. The window fills every page as it opens and closes every page
// as it closes; between the two each page stores what is changed the moment it changes.
class OptionsPage
{
public:
    virtual ~OptionsPage() = default;

    virtual QWidget* pageWidget() = 0;
    virtual QString pageTitle() const = 0;
    // Reads the settings into the page.
    virtual void fillPage() = 0;
    // Stores a field still being typed in and closes what is open on the page.
    virtual void closePage() = 0;
};

} // namespace taviro
