#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace taviro {

// Every one-line input box of the program goes through here, so that tests can answer it: a test
// sets the next answer (text, or nothing for Cancel), and the next box returns it without showing.
class InputBox
{
public:
    static std::optional<QString> ask(QWidget* parent, const QString& title, const QString& prompt,
                                      const QString& initialText = {}, bool secret = false);

    // Where nobody can see a box, one that no test answers is cancelled, its prompt written to
    // standard error.
    static void setUnattended(bool unattended);
    static void setNextAnswer(const std::optional<QString>& answer);
    static QString lastPrompt();

private:
    static inline bool s_unattended = false;
    static inline std::optional<std::optional<QString>> s_nextAnswer;
    static inline QString s_lastPrompt;
};

} // namespace taviro
