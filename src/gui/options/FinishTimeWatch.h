#pragma once

#include <QObject>
#include <QPointer>

class QTimeEdit;

namespace taviro {

class Prompts;

// Warns when the finish of a window of the day is left at or before its start, and takes the
// focus back to it; the finish stays as it was stored.
class FinishTimeWatch : public QObject
{
    Q_OBJECT

public:
    FinishTimeWatch(QTimeEdit* start, QTimeEdit* finish, Prompts& prompts, const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QTimeEdit> m_start;
    QPointer<QTimeEdit> m_finish;
    Prompts& m_prompts;
    QString m_message;
};

} // namespace taviro
