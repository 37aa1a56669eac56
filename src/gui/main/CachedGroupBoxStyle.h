#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace taviro {

// The application's style for one group box whose figures change every second: its frame is drawn
// once for its size and kept, so the repaint behind a changed label copies pixels instead of
// stretching the style's frame picture again (which the raster engine splits into slices for the
// thread pool, a wake-up each).
class CachedGroupBoxStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit CachedGroupBoxStyle(QObject* parent = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    // The frame drawn last, and what it was drawn for.
    mutable QPixmap m_frame;
    mutable QSize m_size;
    mutable qint64 m_paletteKey = 0;
    mutable QStyle::State m_state;
    mutable qreal m_ratio = 0;
};

} // namespace taviro
