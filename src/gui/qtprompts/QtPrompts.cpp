/*
 * Adapts the core's prompt requests to the Qt boxes: icons and button sets map to QMessageBox
 * values, and the clicked button maps back to a MessageAnswer. Text and file requests go to
 * InputBox and FileDialog, usage-limit questions to the UsageLimitAsker, each with a parent chosen
 * per call from the tracked window.
 */
#include "qtprompts/QtPrompts.h"

#include "main/MainWindow.h"
#include "qtprompts/FileDialog.h"
#include "qtprompts/InputBox.h"
#include "qtprompts/MessageBox.h"

namespace taviro {

namespace {

// None and any unlisted value fall through to NoIcon; Exclamation maps to Warning and Stop to
// Critical.
QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Plain Ok and any unlisted value fall through to a single Ok button.
QMessageBox::StandardButtons boxButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Only the four buttons boxButtons can offer map to an answer; NoButton, which unattended mode
// returns, and any other button give nothing.
std::optional<MessageAnswer> answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        return std::nullopt;
    }
}

} // namespace

// The limit asker gets the window only if it is a MainWindow; otherwise qobject_cast hands it
// null.
QtPrompts::QtPrompts(QWidget* window)
    : m_window(window)
    , m_limitAsker(qobject_cast<MainWindow*>(window))
{}

void QtPrompts::setWindow(QWidget* window)
{
    m_window = window;
    // Kept in step with m_window so both prompt paths use the same window.
    m_limitAsker.setWindow(qobject_cast<MainWindow*>(window));
}

// m_window is a QPointer, so a deleted window reads as null and boxes get no parent.
QWidget* QtPrompts::dialogParent() const
{
    // A box over a window hidden in the tray would be hidden with it on some desktops.
    return m_window && m_window->isVisible() && !m_window->isMinimized() ? m_window.data() : nullptr;
}

MessageAnswer QtPrompts::showMessage(const PromptMessage& message)
{
    const QMessageBox::StandardButton button =
        MessageBox::show(dialogParent(), boxIcon(message.icon), message.title, message.text,
                         boxButtons(message.buttons), QMessageBox::NoButton, message.systemModal);
    // A box closed some other way (the desktop ending) counts as the answer that changes nothing.
    return answerOf(button).value_or(message.answerWhenNobodyAsks());
}

std::optional<QString> QtPrompts::askText(const TextRequest& request)
{
    return InputBox::ask(dialogParent(), request.title, request.prompt, request.initialText, request.secret);
}

std::optional<UsageLimitAnswer> QtPrompts::askUsageLimit(const UsageLimitRequest& request)
{
    return m_limitAsker.ask(request);
}

std::optional<QString> QtPrompts::chooseFile(const FileRequest& request)
{
    return FileDialog::chooseExisting(dialogParent(), request);
}

} // namespace taviro
