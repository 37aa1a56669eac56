/*
 * Builds the "All Machines" frame into the window, straight after the usage frame. It refreshes
 * the frame from SharedFigures both on its changed signal and on a one-second clock. The frame is
 * a grid: a header row naming the account and the user; four period rows, each with a caption and
 * then account time, account data, user time and user data; and a state line across the full
 * width. show() hides the frame and stops the clock when sharing is disabled. Otherwise it writes
 * every figure, greys them while stale, and passes the tray tip to the window only when it
 * changes.
 */
#include "main/SharedFigureRows.h"

#include "main/MainWindow.h"
#include "main/SelectableOnDemand.h"

#include "accounts/SharedFigures.h"
#include "accounts/UsageFigures.h"
#include "base/FigureTexts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace taviro {

namespace {

// Once a second, because this machine's own part and the age of the others' both move each second.
constexpr int RefreshMs = 1000;
// The grid's row order: row r of m_figures shows Periods[r], and the captions in the constructor
// follow the same order.
constexpr std::array<UsagePeriod, 4> Periods{UsagePeriod::Session, UsagePeriod::Daily, UsagePeriod::Monthly,
                                             UsagePeriod::Total};

QLabel* figureLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SelectableOnDemand::apply(label);
    return label;
}

// Turns seconds into hours for timeText: 5400 seconds becomes 1.5.
QString ageText(qint64 seconds)
{
    return timeText(double(seconds) / 3600);
}

} // namespace

SharedFigureRows::SharedFigureRows(MainWindow& window, const SharedFigures& shared, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_shared(shared)
{
    // The window must hold a group box named fmeStatus_1 whose parent is laid out by a
    // QVBoxLayout; the new frame joins that column.
    auto* usage = window.findChild<QGroupBox*>(QStringLiteral("fmeStatus_1"));
    auto* column = qobject_cast<QVBoxLayout*>(usage->parentWidget()->layout());
    m_frame = new QGroupBox(tr("All Machines"), usage->parentWidget());
    m_frame->setObjectName(QStringLiteral("fmeShared"));
    m_frame->setToolTip(tr("The figures of every machine that shares its usage log on the server"));
    auto* grid = new QGridLayout(m_frame);
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(18);
    // Columns 1 to 4 hold the figures and share the spare width equally, while column 0, the
    // captions, keeps its natural width.
    for (int index = 1; index <= 4; ++index) {
        grid->setColumnStretch(index, 1);
    }
    m_accountHead = new QLabel(m_frame);
    m_accountHead->setObjectName(QStringLiteral("lblSharedHead_0"));
    m_userHead = new QLabel(m_frame);
    m_userHead->setObjectName(QStringLiteral("lblSharedHead_1"));
    m_accountHead->setAlignment(Qt::AlignCenter);
    m_userHead->setAlignment(Qt::AlignCenter);
    // Each head spans two columns: the account head sits over the account's time and data, the
    // user head over the user's.
    grid->addWidget(m_accountHead, 0, 1, 1, 2);
    grid->addWidget(m_userHead, 0, 3, 1, 2);
    const std::array<QString, 4> captions{tr("Sessions Now:"), tr("Daily Total:"), tr("Monthly Total:"),
                                          tr("Absolute Total:")};
    for (size_t row = 0; row < Periods.size(); ++row) {
        auto* caption = new QLabel(captions[row], m_frame);
        caption->setObjectName(QStringLiteral("lblSharedRow_%1").arg(row));
        grid->addWidget(caption, int(row) + 1, 0);
        for (size_t column = 0; column < 4; ++column) {
            m_figures[row][column] =
                figureLabel(m_frame, QStringLiteral("lblShared_%1_%2").arg(row).arg(column));
            grid->addWidget(m_figures[row][column], int(row) + 1, int(column) + 1);
        }
    }
    m_state = new QLabel(m_frame);
    m_state->setObjectName(QStringLiteral("lblSharedState"));
    m_state->setWordWrap(true);
    // Row 5 lies under the four period rows and spans all five columns.
    grid->addWidget(m_state, int(Periods.size()) + 1, 0, 1, 5);
    column->insertWidget(column->indexOf(usage) + 1, m_frame);
    connect(&shared, &SharedFigures::changed, this, &SharedFigureRows::show);
    // This machine's part changes each second, and so does the age of the others'.
    connect(&m_clock, &QTimer::timeout, this, &SharedFigureRows::show);
    m_clock.start(RefreshMs);
    // Fills the frame at once instead of waiting a second for the first tick.
    show();
}

QString SharedFigureRows::stateText(const SharedFigures& shared)
{
    // There are three cases. When fresh, the age says when the log was read, and a missing age
    // counts as 0 seconds. When stale with no age, nothing was ever read. When stale with an age,
    // the last figures read still count toward the limits.
    const std::optional<qint64> age = shared.ageSeconds();
    if (!shared.stale()) {
        return tr("Read from the shared log %1 ago.").arg(ageText(age.value_or(0)));
    }
    if (!age) {
        return tr("The shared log cannot be reached: only this machine's figures are known.");
    }
    return tr("Stale: the shared log cannot be reached. Limits count the other machines' figures of %1 ago.")
        .arg(ageText(*age));
}

QString SharedFigureRows::tipText(const SharedFigures& shared)
{
    QString tip = tr("All machines today: %1, %2")
                      .arg(UsageFigures::textOf(UsageKind::Time,
                                                shared.accountNumber(UsagePeriod::Daily, UsageKind::Time)),
                           UsageFigures::textOf(UsageKind::Data,
                                                shared.accountNumber(UsagePeriod::Daily, UsageKind::Data)));
    // While fresh the tip stays one line. Stale, it adds the age, or "this machine only" when
    // there is no age.
    if (shared.stale()) {
        const std::optional<qint64> age = shared.ageSeconds();
        tip += u' ' + (age ? tr("(stale, %1 old)").arg(ageText(*age)) : tr("(this machine only)"));
    }
    return tip;
}

void SharedFigureRows::show()
{
    const bool enabled = m_shared.enabled();
    m_frame->setVisible(enabled);
    if (!enabled) {
        // A hidden frame needs no ticking.
        m_clock.stop();
        return;
    }
    m_accountHead->setText(m_shared.account().isEmpty() ? tr("Account") : m_shared.account());
    m_userHead->setText(m_shared.user().isEmpty() ? tr("User") : m_shared.user());
    for (size_t row = 0; row < Periods.size(); ++row) {
        for (const UsageKind kind : {UsageKind::Time, UsageKind::Data}) {
            // The kind's enum value gives the column offset, Time then Data, matching the column
            // order of m_figures; the user's columns sit two further on.
            const auto offset = static_cast<size_t>(kind);
            m_figures[row][offset]->setText(
                UsageFigures::textOf(kind, m_shared.accountNumber(Periods[row], kind)));
            // With no user, the user columns are blanked instead of showing figures for nobody.
            m_figures[row][2 + offset]->setText(
                m_shared.user().isEmpty()
                    ? QString()
                    : UsageFigures::textOf(kind, m_shared.userNumber(Periods[row], kind)));
        }
    }
    const bool stale = m_shared.stale();
    for (const auto& row : m_figures) {
        for (QLabel* label : row) {
            // While stale, every figure label is disabled, which greys it, but its text stays
            // readable.
            label->setEnabled(!stale);
        }
    }
    // A dynamic property, so a style sheet can match the frame while it is stale.
    m_frame->setProperty("stale", stale);
    m_state->setText(stateText(m_shared));
    // The server's own words can run over several lines: they stay out of the frame's way.
    m_state->setToolTip(m_shared.problem());
    const QString tip = tipText(m_shared);
    // The tip is compared with the last one sent, so the window's tray tip is set only on a change
    // and not every second.
    if (tip != m_tip) {
        m_tip = tip;
        m_window.setSharedTip(tip);
    }
}

} // namespace taviro
