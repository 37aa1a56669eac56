#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class UsageChartFrame;
}

namespace taviro {

// The "Usage Chart" frame: which chart, 2D or 3D, and the button that shows or removes it.
class UsageChartFrame : public QWidget
{
    Q_OBJECT

public:
    explicit UsageChartFrame(QWidget* parent = nullptr);
    ~UsageChartFrame() override;

    // -1 when nothing is chosen.
    int kind() const;
    void setKind(int index);
    bool in3D() const;
    void setIn3D(bool in3D);
    void setDescription(const QString& text);
    // A one-line note under the description (the 3D fallback); empty hides it.
    void setNote(const QString& text);
    void focusKinds();

signals:
    void kindChosen(int index);
    void chartTypeChosen(bool in3D);
    void displayRequested();

private:
    std::unique_ptr<Ui::UsageChartFrame> m_ui;
};

} // namespace taviro
