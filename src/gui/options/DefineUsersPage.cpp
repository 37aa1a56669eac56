/*
 * Runs the user-identification options: switching identification on or off, the user list and its
 * commands, and the permissions of the selected user. A user's permissions are read into
 * m_permissions when the user is selected; each widget change updates that copy and writes it
 * through storePermissions, but only while m_permissionsUser names a user. showPermissions clears
 * that name while it loads the widgets, so the signals they raise write nothing, and then sets it.
 * Every user command hides the permissions frame first, which also clears the name.
 */
#include "options/DefineUsersPage.h"

#include "main/MainWindow.h"
#include "options/FinishTimeWatch.h"
#include "options/PeakTimeEdits.h"
#include "users/AddUserController.h"

#include "ui_DefineUsersPage.h"

#include "options/IdentificationSwitch.h"
#include "options/NumberField.h"
#include "options/TimeOrder.h"
#include "prompts/Prompts.h"
#include "storage/settings/UserPermissionSettings.h"
#include "storage/settings/UsersSettings.h"
#include "users/UserDirectory.h"

namespace taviro {

namespace {

// The four pickers dtpPermission_0 to _3 form two windows, 0/1 and 2/3, each a start then a
// finish.
QTimeEdit* picker(QWidget* page, int index)
{
    return page->findChild<QTimeEdit*>(QStringLiteral("dtpPermission_%1").arg(index));
}

// chkTimeAllowed_0 and _1 switch the first and second window on; enablePickers maps picker i to
// box i / 2.
QCheckBox* windowBox(QWidget* page, int index)
{
    return page->findChild<QCheckBox*>(QStringLiteral("chkTimeAllowed_%1").arg(index));
}

} // namespace

DefineUsersPage::DefineUsersPage(UsersPlace place, Prompts& prompts, MainWindow& window,
                                 AddUserController& addUser, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::DefineUsersPage>())
    , m_place(std::move(place))
    , m_prompts(prompts)
    , m_window(window)
    , m_addUser(addUser)
{
    m_ui->setupUi(this);
    bindUsers();
    bindPermissions();
}

DefineUsersPage::~DefineUsersPage() = default;

QString DefineUsersPage::pageTitle() const
{
    return tr("Define Users");
}

void DefineUsersPage::bindUsers()
{
    connect(m_ui->chkDefine, &QCheckBox::clicked, this, &DefineUsersPage::switchIdentification);
    // Forced login is written to the settings at once on each click.
    connect(m_ui->chkForce, &QCheckBox::clicked, this,
            [this](bool force) { UsersSettings(m_place.settings).setForceLogin(force); });
    const std::array<QPushButton*, 4> buttons{m_ui->cmdUsers_0, m_ui->cmdUsers_1, m_ui->cmdUsers_2,
                                              m_ui->cmdUsers_3};
    for (int i = 0; i < 4; ++i) {
        // Buttons 0 to 3 go to userCommand as Add, Edit, Delete and, by its default case, Login.
        connect(buttons[size_t(i)], &QPushButton::clicked, this, [this, i] { userCommand(i); });
    }
    connect(m_ui->cmdSupervisor, &QPushButton::clicked, this,
            [this] { m_addUser.run(UserEditor::Mode::Supervisor); });
    // However the row changes (a click, the arrow keys, a letter typed), the frame follows it.
    connect(m_ui->lstUsers, &QListWidget::itemSelectionChanged, this, &DefineUsersPage::showPermissions);
    // A click on the row already selected changes no selection, so itemClicked shows the frame
    // again after a user command hid it.
    connect(m_ui->lstUsers, &QListWidget::itemClicked, this, &DefineUsersPage::showPermissions);
}

void DefineUsersPage::bindPermissions()
{
    for (int i = 0; i < 2; ++i) {
        connect(windowBox(this, i), &QCheckBox::clicked, this, [this, i](bool enforced) {
            // The window's enforcement is stored, then that window's pickers are enabled or
            // disabled to match.
            m_permissions.enforced[size_t(i)] = enforced;
            storePermissions();
            enablePickers();
        });
    }
    for (int i = 0; i < 4; ++i) {
        QTimeEdit* edit = picker(this, i);
        PeakTimeEdits::setUp(edit);
        connect(edit, &QTimeEdit::timeChanged, this, [this, i](const QTime& time) {
            m_permissions.times[size_t(i)] = time;
            storePermissions();
        });
        if (i % 2 == 1) {
            // Each finish picker is watched against its start; the watch is owned by the finish
            // picker.
            new FinishTimeWatch(picker(this, i - 1), edit, m_prompts, TimeOrder::permissionTimeMessage());
        }
    }
    // The limit is stored as it is typed; what cannot be stored is said when the box is left.
    connect(m_ui->txtUserUsage, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // tidy gets the current limit as well; a refused text changes neither the copy nor the
        // stored settings.
        const NumberField::Result result = NumberField::tidy(typed, m_permissions.usageLimit);
        if (result.accepted) {
            m_permissions.usageLimit = result.value;
            storePermissions();
        }
    });
    connect(m_ui->txtUserUsage, &QLineEdit::editingFinished, this, [this] {
        // Only a text changed since it was shown or last checked is checked again; clearing the
        // flag first keeps a second editingFinished for the same edit silent.
        if (!m_ui->txtUserUsage->isModified()) {
            return;
        }
        m_ui->txtUserUsage->setModified(false);
        const NumberField::Result result =
            NumberField::tidy(m_ui->txtUserUsage->text(), m_permissions.usageLimit);
        if (!result.accepted) {
            // A refused text is replaced by what the result shows, while the stored limit stays
            // the last accepted one.
            m_ui->txtUserUsage->setText(result.shown);
            m_prompts.inform(result.message);
        }
    });
    connect(m_ui->cmbUserUsage, &QComboBox::activated, this, [this](int unit) {
        // The list index is cast straight to the enum, so the list order must match LimitUnit's
        // values; the period list below relies on the same match with LimitPeriod.
        m_permissions.unit = static_cast<UserPermissions::LimitUnit>(unit);
        storePermissions();
    });
    connect(m_ui->cmbUserPeriod, &QComboBox::activated, this, [this](int period) {
        m_permissions.period = static_cast<UserPermissions::LimitPeriod>(period);
        storePermissions();
    });
    connect(m_ui->chkUserUsageShared, &QCheckBox::clicked, this, [this](bool all) {
        m_permissions.countsAllMachines = all;
        storePermissions();
    });
}

void DefineUsersPage::fillPage()
{
    // setChecked does not emit clicked, so switchIdentification does not run while the page is
    // filled.
    const bool enabled = m_place.identificationRequired();
    m_ui->chkDefine->setChecked(enabled);
    showIdentification(enabled);
    if (enabled) {
        fillUserList();
    }
    m_ui->chkForce->setChecked(UsersSettings(m_place.settings).forceLogin());
}

void DefineUsersPage::closePage()
{
    if (m_ui->txtUserUsage->isModified()) {
        // Emitting editingFinished by hand runs the check above for a limit still being typed when
        // the page closes.
        emit m_ui->txtUserUsage->editingFinished();
    }
}

void DefineUsersPage::showIdentification(bool enabled)
{
    m_ui->fmeUsers_0->setVisible(enabled);
    m_ui->fmeUsers_1->setVisible(enabled);
    m_ui->lblDummy_30->setVisible(enabled);
    hidePermissions();
    m_ui->lblDummy_30->setVisible(enabled);
}

void DefineUsersPage::switchIdentification(bool enabled)
{
    if (enabled) {
        m_prompts.inform(IdentificationSwitch::supervisorNeededMessage());
        // The dialog has no Cancel: options are guarded from now on, so a password must exist. It
        // is stored before identification is, so a program ended meanwhile leaves options open.
        if (!m_addUser.run(UserEditor::Mode::Supervisor, {}, true)) {
            // Without a supervisor password the box is unchecked again and identification stays
            // off.
            m_ui->chkDefine->setChecked(false);
            return;
        }
    }
    // If the setting cannot be changed, the box goes back to its state before the click.
    if (!m_place.setIdentification(enabled)) {
        m_ui->chkDefine->setChecked(!enabled);
        return;
    }
    showIdentification(enabled);
    if (!enabled) {
        // Turning identification off empties the list; fillPage fills it again only while
        // identification is on.
        m_ui->lstUsers->clear();
        return;
    }
    fillUserList();
    m_prompts.inform(IdentificationSwitch::supervisorSetMessage());
}

void DefineUsersPage::fillUserList()
{
    m_ui->lstUsers->clear();
    m_ui->lstUsers->addItems(m_place.directory.users());
}

QString DefineUsersPage::selectedUser() const
{
    const QListWidgetItem* item = m_ui->lstUsers->currentItem();
    // A current item that is not selected counts as no user, so commands act only on a highlighted
    // row.
    return item && item->isSelected() ? item->text() : QString();
}

void DefineUsersPage::userCommand(int index)
{
    // Hidden first, so the frame neither shows nor writes permissions of a user the command
    // changes or removes.
    hidePermissions();
    const QString user = selectedUser();
    switch (index) {
    case 0:
        m_addUser.run(UserEditor::Mode::Add);
        break;
    case 1:
        if (user.isEmpty()) {
            m_prompts.inform(tr("You must select a User before Editing, please try again!"));
            return;
        }
        m_addUser.run(UserEditor::Mode::Edit, user);
        break;
    case 2:
        if (user.isEmpty()) {
            m_prompts.inform(tr("You must select a User before Deleting, please try again!"));
            return;
        }
        m_place.directory.deleteUser(user);
        if (const QString problem = m_place.directory.lastProblem(); !problem.isEmpty()) {
            m_prompts.showMessage(PromptMessage(problem, MessageIcon::Exclamation));
        }
        break;
    default:
        // Login passes the selected name, empty when nothing is selected, to the place and returns
        // before the list is refilled.
        m_place.logIn(user);
        return;
    }
    // Refilling drops the selection, so the permissions frame stays hidden until a user is
    // selected again.
    fillUserList();
}

void DefineUsersPage::showPermissions()
{
    const QString user = selectedUser();
    if (user.isEmpty()) {
        return;
    }
    m_permissionsUser.clear(); // what is loaded is written back once, below
    m_permissions = UserPermissionSettings(m_place.settings, user).read();
    m_ui->fmeUsers_2->setTitle(tr("User Permissions for %1").arg(user));
    for (int i = 0; i < 2; ++i) {
        windowBox(this, i)->setChecked(m_permissions.enforced[size_t(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        picker(this, i)->setTime(m_permissions.times[size_t(i)]);
    }
    m_ui->txtUserUsage->setText(NumberField::shown(m_permissions.usageLimit));
    // Cleared so that leaving the untouched box does not check the loaded limit again.
    m_ui->txtUserUsage->setModified(false);
    m_ui->cmbUserUsage->setCurrentIndex(static_cast<int>(m_permissions.unit));
    m_ui->cmbUserPeriod->setCurrentIndex(static_cast<int>(m_permissions.period));
    m_ui->chkUserUsageShared->setChecked(m_permissions.countsAllMachines);
    enablePickers();
    m_permissionsUser = user;
    // Written once right after loading, so the stored record matches what read() returned.
    storePermissions();
    m_ui->lblDummy_30->hide();
    m_ui->fmeUsers_2->show();
}

void DefineUsersPage::hidePermissions()
{
    m_permissionsUser.clear();
    m_ui->fmeUsers_2->hide();
    // The placeholder label stands in for the frame only while identification is checked.
    m_ui->lblDummy_30->setVisible(m_ui->chkDefine->isChecked());
}

void DefineUsersPage::storePermissions()
{
    if (!m_permissionsUser.isEmpty()) {
        UserPermissionSettings(m_place.settings, m_permissionsUser).write(m_permissions);
    }
}

void DefineUsersPage::enablePickers()
{
    for (int i = 0; i < 4; ++i) {
        // Pickers 0 and 1 follow window 0 and pickers 2 and 3 follow window 1; e.g. i = 3 gives i
        // / 2 = 1.
        picker(this, i)->setEnabled(m_permissions.enforced[size_t(i / 2)]);
    }
}

} // namespace taviro
