#include "main/SteadyLabelText.h"

#include <QLabel>
#include <QLayout>

namespace taviro {

namespace {

bool isFixed(const QLabel* label)
{
    return label->minimumSize() == label->maximumSize();
}

// The label's place in its cell, which the cell's stretch no longer decides.
void alignInItsCell(QLabel* label)
{
    QWidget* parent = label->parentWidget();
    if (!parent || !parent->layout()) {
        return;
    }
    const Qt::Alignment alignment = (label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (parent->layout()->setAlignment(label, alignment)) {
        return;
    }
    for (QLayout* inner : parent->layout()->findChildren<QLayout*>()) {
        if (inner->setAlignment(label, alignment)) {
            return;
        }
    }
}

} // namespace

void SteadyLabelText::set(QLabel* label, const QString& text)
{
    if (label->text() == text) {
        return;
    }
    if (!label->isVisible()) {
        // Hidden (the window in the tray, a row not shown), the label is not measured: its layout
        // sizes it for its text when it is shown again, before the next change fixes that size.
        if (isFixed(label)) {
            label->setMinimumSize(0, 0);
            label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        label->setText(text);
        return;
    }
    if (!isFixed(label)) {
        alignInItsCell(label);
        label->setFixedSize(label->sizeHint());
    }
    label->setText(text);
    // The label's size hint lays its text out, which costs more than the rest of a second's change:
    // it is asked only when the text no longer fits.
    const QMargins margins = label->contentsMargins();
    const int room = label->width() - margins.left() - margins.right() - 2 * label->margin();
    if (label->fontMetrics().horizontalAdvance(text) <= room) {
        return;
    }
    const QSize wanted = label->sizeHint();
    if (wanted.width() > label->maximumWidth() || wanted.height() > label->maximumHeight()) {
        label->setFixedSize(wanted.expandedTo(label->maximumSize()));
    }
}

} // namespace taviro
