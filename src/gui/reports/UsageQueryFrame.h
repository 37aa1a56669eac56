#pragma once

#include "reports/QueryRequest.h"

#include <QWidget>

#include <memory>

namespace Ui {
class UsageQueryFrame;
}

namespace taviro {

// The "Usage Query" frame: account, user, field, calculation and dates in, the answer out.
class UsageQueryFrame : public QWidget
{
    Q_OBJECT

public:
    explicit UsageQueryFrame(QWidget* parent = nullptr);
    ~UsageQueryFrame() override;

    // "(all)" first, then the names; "(all)" is chosen.
    void setAccounts(const QStringList& accounts);
    void setUsers(const QStringList& users);
    void setChoices(int calculation, int field);
    QDate date(int index) const;
    void setDate(int index, const QDate& date);
    void focusDate(int index);
    QueryRequest request() const;
    void setAnswer(const QString& text);

signals:
    void calculateRequested();
    void calculationChosen(int index);
    void fieldChosen(int index);
    // A date picker (0 start, 1 end) lost the focus.
    void dateLeft(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::UsageQueryFrame> m_ui;
};

} // namespace taviro
