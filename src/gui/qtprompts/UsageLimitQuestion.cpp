/*
 * Asks the Continue-or-Disconnect question in a hand-built QMessageBox, with a static flag
 * allowing one open box at a time. With a countdown, a Countdown rewrites the informative text
 * each tick and, when finished, closes the box as a reject, which reads as Disconnect.
 */
#include "qtprompts/UsageLimitQuestion.h"

#include "qtprompts/MessageBox.h"

#include "prompts/Countdown.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace taviro {

namespace {

QString secondsLeftText(int seconds)
{
    return QCoreApplication::translate("UsageLimitQuestion", "%n Seconds Until Disconnection", nullptr,
                                       seconds);
}

} // namespace

std::optional<UsageLimitAnswer> UsageLimitQuestion::ask(QWidget* parent, const UsageLimitRequest& request)
{
    if (s_open) {
        return std::nullopt;
    }
    if (MessageBox::unattended()) {
        // Unattended mode answers without a box: Disconnect when a countdown was asked for,
        // matching what an unanswered countdown gives, else Continue.
        const UsageLimitAnswer answer =
            request.countdown ? UsageLimitAnswer::Disconnect : UsageLimitAnswer::Continue;
        std::fprintf(stderr, "%s\n", qUtf8Printable(request.title + QStringLiteral(": ") + request.message));
        return answer;
    }
    // Set before exec so a request arriving through the box's own event loop gets nothing; cleared
    // once exec returns.
    s_open = true;
    QMessageBox box(QMessageBox::Warning, request.title, request.message, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("frmUsageLimit"));
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QPushButton* continueButton =
        box.addButton(QCoreApplication::translate("UsageLimitQuestion", "Continue"), QMessageBox::AcceptRole);
    QPushButton* disconnectButton = box.addButton(
        QCoreApplication::translate("UsageLimitQuestion", "Disconnect"), QMessageBox::RejectRole);
    continueButton->setObjectName(QStringLiteral("cmdContinue"));
    disconnectButton->setObjectName(QStringLiteral("cmdDisconnect"));
    box.setDefaultButton(continueButton);
    Countdown countdown(request.stillOnline);
    countdown.setSecondLength(s_secondLengthMs);
    if (request.countdown) {
        box.setInformativeText(secondsLeftText(Countdown::DefaultSeconds));
        QObject::connect(&countdown, &Countdown::ticked, &box,
                         [&box](int seconds) { box.setInformativeText(secondsLeftText(seconds)); });
        // done with RejectRole leaves clickedButton null, so the countdown running out reads as
        // Disconnect below.
        QObject::connect(&countdown, &Countdown::finished, &box,
                         [&box] { box.done(QMessageBox::RejectRole); });
        countdown.start();
    }
    box.exec();
    s_open = false;
    // Only a click on Continue answers Continue; Disconnect, Escape, closing the box or the
    // countdown all answer Disconnect.
    return box.clickedButton() == continueButton ? UsageLimitAnswer::Continue : UsageLimitAnswer::Disconnect;
}

} // namespace taviro
