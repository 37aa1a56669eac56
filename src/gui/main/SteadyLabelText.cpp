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
    if (!isFixed(label)) {
        alignInItsCell(label);
        label->setFixedSize(label->sizeHint());
    }
    // The label's size hint lays its text out, which costs more than the rest of a second's change:
    // it is asked only when the text grew wider.
    const int before = label->fontMetrics().horizontalAdvance(label->text());
    label->setText(text);
    if (label->fontMetrics().horizontalAdvance(text) <= before) {
        return;
    }
    const QSize wanted = label->sizeHint();
    if (wanted.width() > label->maximumWidth() || wanted.height() > label->maximumHeight()) {
        label->setFixedSize(wanted.expandedTo(label->maximumSize()));
    }
}

} // namespace taviro
