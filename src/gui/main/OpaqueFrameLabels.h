#pragma once

#include <QColor>
#include <QObject>

class QWidget;

namespace taviro {

// Makes the labels of a frame paint their own background, in the colour the frame shows behind
// them, so that a label whose text changes repaints itself alone: the frame, the tab page and the
// window under it are not drawn again. The colour is read from the window as drawn (the style's
// frame over the tab page) and read again when the palette or the style changes; labels added
// later get it as they are polished.
class OpaqueFrameLabels : public QObject
{
    Q_OBJECT

public:
    explicit OpaqueFrameLabels(QWidget* frame);

    QColor colour() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readColour();
    void applyTo(QWidget* label) const;

    QWidget* m_frame;
    QColor m_colour;
};

} // namespace taviro
