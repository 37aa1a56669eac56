/*
 * Runs one modal Add/Edit User dialog per call to run. The dialog only gathers text. Each OK click
 * goes to submit, which has UserEditor save the name and passwords to a UserDirectory and then
 * either closes the dialog or reports the refusal and keeps it open. The directory is the one
 * given by setDirectory, or else a UserStore over the settings made for that call. m_dialog points
 * at the dialog only while exec runs.
 */
#include "users/AddUserController.h"

#include "users/AddUserDialog.h"

#include "prompts/Prompts.h"
#include "users/UserStore.h"

namespace taviro {

AddUserController::AddUserController(SettingsStore& settings, Prompts& prompts)
    : m_settings(settings)
    , m_prompts(prompts)
{}

bool AddUserController::run(UserEditor::Mode mode, const QString& name, bool mandatory)
{
    UserStore store(m_settings);
    // store lives for the whole call, so the directory reference and the lambda below stay valid
    // until exec returns.
    UserDirectory& directory = m_directory ? *m_directory : store;
    UserEditor editor(directory, mode);
    AddUserDialog dialog(m_parentWindow);
    m_dialog = &dialog;
    if (mode == UserEditor::Mode::Supervisor) {
        dialog.setUpSupervisor();
    } else if (mode == UserEditor::Mode::Edit) {
        dialog.lockName(name);
    }
    if (mandatory) {
        dialog.disableCancel();
    }
    // The lambda holds locals by reference. It only runs during exec, and the dialog and its
    // connection end with run.
    QObject::connect(&dialog, &AddUserDialog::okClicked, &dialog,
                     [this, &dialog, &editor, &directory] { submit(dialog, editor, directory); });
    const bool saved = dialog.exec() == QDialog::Accepted;
    // The password fields are wiped however the dialog ended.
    dialog.clearPasswords();
    m_dialog = nullptr;
    return saved;
}

void AddUserController::submit(AddUserDialog& dialog, UserEditor& editor, const UserDirectory& directory)
{
    // The cleaned name is written back, so the user sees what is saved and a second save uses the
    // same name.
    dialog.setUserName(UserEditor::cleanName(dialog.userName()));
    UserEditor::Outcome outcome = editor.save(dialog.userName(), dialog.password(), dialog.confirmation());
    // A name that is already taken is replaced only after the user agrees; the second save passes
    // true for that. If the user declines, the dialog stays open with the focus on the name.
    if (outcome == UserEditor::Outcome::AlreadyExists) {
        PromptMessage question(UserEditor::replaceQuestion(), MessageIcon::Question,
                               MessageButtons::OkCancel);
        if (m_prompts.showMessage(question) != MessageAnswer::Ok) {
            dialog.focusName();
            return;
        }
        outcome = editor.save(dialog.userName(), dialog.password(), dialog.confirmation(), true);
    }
    switch (outcome) {
    case UserEditor::Outcome::NameRefused:
        m_prompts.inform(UserEditor::nameRefusedMessage());
        dialog.focusName();
        return;
    case UserEditor::Outcome::PasswordsRefused:
        m_prompts.inform(UserEditor::passwordsRefusedMessage());
        dialog.clearPasswords();
        dialog.focusPassword();
        return;
    case UserEditor::Outcome::NotSaved:
        // A problem text from the directory is shown as it is; with none, a generic error report
        // is shown instead.
        if (const QString problem = directory.lastProblem(); !problem.isEmpty()) {
            m_prompts.showMessage(PromptMessage(problem, MessageIcon::Exclamation));
        } else {
            m_prompts.showErrorReport(UserEditor::notSavedMessage());
        }
        return;
    // AlreadyExists after the replacing save closes the dialog as a save does.
    case UserEditor::Outcome::AlreadyExists:
    case UserEditor::Outcome::Saved:
        break;
    }
    // Accepting ends exec with Accepted, so run returns true.
    dialog.accept();
}

} // namespace taviro
