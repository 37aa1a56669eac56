#pragma once

class QLabel;
class QString;

namespace taviro {

// Text for a label that changes every second without laying the window out again. A label of
// fixed size asks its layout for nothing when its text changes (a layout pass would end in the tab
// widget repainting the whole window), so the label is given the size of its text, kept where its
// text stood in its cell, and only grows, once, when a longer text needs more room.
class SteadyLabelText
{
public:
    static void set(QLabel* label, const QString& text);
};

} // namespace taviro
