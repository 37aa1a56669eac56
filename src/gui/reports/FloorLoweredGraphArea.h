#pragma once

#include <QScrollArea>

namespace taviro {

// Shows a 3D graph's window taller than the room it is given, with the part below the room cut
// off. Q3DBars always aims its camera at the floor, so the bars stand in the upper half of their
// window and the lower half holds little more than the labels in front; a window taller by a
// fraction of the room brings the floor down by half of that fraction. (A scroll area is the
// parent a window container clips its window to.)
class FloorLoweredGraphArea : public QScrollArea
{
    Q_OBJECT

public:
    FloorLoweredGraphArea(QWidget* graph, double extraBelow, QWidget* parent = nullptr);

    // The part of the graph's window that is shown, from its top left corner.
    QSize shownSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The cut-off part is never scrolled into view.
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double m_extraBelow;
};

} // namespace taviro
