#pragma once

#include "prompts/FileRequest.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace taviro {

// Every file chooser of the program goes through here, so that tests can answer it: a test sets
// the next answer (a path, or nothing for Cancel), and the next dialog returns it without showing.
class FileDialog
{
public:
    static std::optional<QString> chooseExisting(QWidget* parent, const FileRequest& request);

    // Where nobody can see a dialog, one that no test answers is cancelled.
    static void setUnattended(bool unattended);
    static void setNextAnswer(const std::optional<QString>& answer);
    // Called with each dialog once it is set up and before it opens (screenshots look at it).
    static void setOnShow(std::function<void(QFileDialog&)> onShow);
    static FileRequest lastRequest();

private:
    static inline bool s_unattended = false;
    static inline std::optional<std::optional<QString>> s_nextAnswer;
    static inline std::function<void(QFileDialog&)> s_onShow;
    static inline FileRequest s_lastRequest;
};

} // namespace taviro
