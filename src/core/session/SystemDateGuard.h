#pragma once

#include <QDate>
#include <QString>

namespace taviro {

class Prompts;
class SystemDateService;

// Notices a system date changed while online (back, or forward by more than the one day of a
// midnight) and offers to put it back to the session's date. A refusal, or a date service that
// refuses, is not asked about again while the program runs.
class SystemDateGuard
{
public:
    SystemDateGuard(Prompts& prompts, SystemDateService& dateService);

    // `days`: day boundaries from the segment's start to today, as the tick counted them;
    // `sessionDate`: the date the running segment started on.
    void checkSystemDateChange(int days, const QDate& sessionDate);
    // The person refused to reverse a change (or the service could not): not asked again.
    bool dateChangeDeclined() const { return m_declined; }

    static QString question();

private:
    Prompts& m_prompts;
    SystemDateService& m_dateService;
    bool m_asking = false;
    bool m_declined = false;
};

} // namespace taviro
