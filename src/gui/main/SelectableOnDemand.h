#pragma once

#include <QObject>

class QLabel;

namespace taviro {

// A label whose text can be selected with the mouse, at no cost while nobody does. A selectable
// label keeps its text in a text document, built and laid out again at every new text, and its
// repaints ask for further repaints; a figure that changes every second pays for that each time.
// So the label is plain while the pointer is away, and selectable from the moment the pointer
// comes over it until it holds neither the pointer, the focus nor a selection.
class SelectableOnDemand : public QObject
{
    Q_OBJECT

public:
    // Takes over a label's selection by mouse; the object lives as long as the label.
    static void apply(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SelectableOnDemand(QLabel* label);
    void settle();

    QLabel* m_label;
};

} // namespace taviro
