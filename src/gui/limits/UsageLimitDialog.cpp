/*
 * Shows one usage-limit question and records the answer, which comes from a button, from Esc or a
 * window close, from the countdown running out or from the connection going away. With a
 * countdown, Countdown's ticks rewrite the seconds line; without one, m_lineWatch polls the
 * request's stillOnline. Every path ends in answerWith, which stops both timers before accepting.
 */
#include "UsageLimitDialog.h"

#include "ui_UsageLimitDialog.h"

#include <QStyle>

namespace taviro {

UsageLimitDialog::UsageLimitDialog(const UsageLimitRequest& request, int secondLengthMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_ui(std::make_unique<Ui::UsageLimitDialog>())
    , m_countdown(request.stillOnline)
{
    m_ui->setupUi(this);
    m_countdown.setSecondLength(secondLengthMs);
    QFont titleFont = m_ui->lblMsg_0->font();
    titleFont.setPointSizeF(12);
    titleFont.setBold(true);
    m_ui->lblMsg_0->setFont(titleFont);
    QFont countdownFont = m_ui->lblMsg_2->font();
    countdownFont.setBold(true);
    m_ui->lblMsg_2->setFont(countdownFont);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_ui->imgLimit->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));

    m_ui->lblMsg_0->setText(request.title);
    m_ui->lblMsg_1->setText(request.message);
    m_ui->lblMsg_2->setText(countdownText(m_countdown.secondsLeft()));
    // The seconds line is filled in either way but shown only with a countdown.
    m_ui->lblMsg_2->setVisible(request.countdown);

    connect(m_ui->cmdUsage_0, &QPushButton::clicked, this,
            [this] { answerWith(UsageLimitAnswer::Continue); });
    connect(m_ui->cmdUsage_1, &QPushButton::clicked, this,
            [this] { answerWith(UsageLimitAnswer::Disconnect); });
    connect(&m_countdown, &Countdown::ticked, this,
            [this](int secondsLeft) { m_ui->lblMsg_2->setText(countdownText(secondsLeft)); });
    // Running out of time answers Disconnect, as if the person had pressed it.
    connect(&m_countdown, &Countdown::finished, this, [this] { answerWith(UsageLimitAnswer::Disconnect); });
    if (request.countdown) {
        m_countdown.start();
    } else {
        // An empty stillOnline is never called, so without one the dialog waits for a button.
        connect(&m_lineWatch, &QTimer::timeout, this, [this, online = request.stillOnline] {
            if (online && !online()) {
                answerWith(UsageLimitAnswer::Disconnect);
            }
        });
        // Polled once per second length: every 1000 ms normally, faster when tests shorten it.
        m_lineWatch.start(secondLengthMs);
    }
}

UsageLimitDialog::~UsageLimitDialog() = default;

QString UsageLimitDialog::countdownText(int seconds)
{
    return tr("%1 Seconds Until Disconnection").arg(seconds);
}

// Stopping both timers first keeps a late tick or finish from answering a second time after a
// button press.
void UsageLimitDialog::answerWith(UsageLimitAnswer answer)
{
    m_countdown.stop();
    m_lineWatch.stop();
    m_answer = answer;
    accept();
}

} // namespace taviro
