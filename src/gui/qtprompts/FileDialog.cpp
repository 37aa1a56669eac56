/*
 * Chooses one existing file for the program, answering from test settings where they are given.
 * Each request is recorded first; a queued answer is returned once without any dialog; when
 * unattended the request is logged to stderr and cancelled; otherwise a modal QFileDialog opens
 * with the request's title, folder, filters and default suffix.
 */
#include "qtprompts/FileDialog.h"

#include <QFileDialog>
#include <QTextStream>

#include <utility>

namespace taviro {

std::optional<QString> FileDialog::chooseExisting(QWidget* parent, const FileRequest& request)
{
    // Recorded even when a test answers, so a test can check what was asked.
    s_lastRequest = request;
    if (s_nextAnswer) {
        // The outer optional says whether an answer waits; exchange clears it so it answers one
        // call only, and an inner empty value means Cancel.
        return *std::exchange(s_nextAnswer, std::nullopt);
    }
    if (s_unattended) {
        QTextStream(stderr) << request.title << QStringLiteral(" (cancelled)\n");
        return std::nullopt;
    }
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The hook sees the dialog fully set up, just before it opens.
    if (s_onShow) {
        s_onShow(dialog);
    }
    // A cancelled dialog or one with nothing selected gives no file; otherwise the first selected
    // file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void FileDialog::setUnattended(bool unattended)
{
    s_unattended = unattended;
}

void FileDialog::setNextAnswer(const std::optional<QString>& answer)
{
    s_nextAnswer = answer;
}

void FileDialog::setOnShow(std::function<void(QFileDialog&)> onShow)
{
    s_onShow = std::move(onShow);
}

FileRequest FileDialog::lastRequest()
{
    return s_lastRequest;
}

} // namespace taviro
