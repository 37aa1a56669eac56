#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class UsageWarningsPage;
}

namespace taviro {

class AccountOptions;
class Prompts;

// The "Usage Warnings/Settings" tab of an account: time and data limits, the warning margin,
// which data is logged and the hang-up over a limit.
class UsageWarningsPage : public QWidget
{
    Q_OBJECT

public:
    explicit UsageWarningsPage(Prompts& prompts, QWidget* parent = nullptr);
    ~UsageWarningsPage() override;

    // The account whose settings are shown and edited; it outlives the page's use of it.
    void showAccount(AccountOptions& account);

private:
    void bindFields();
    void storeLogData();

    std::unique_ptr<Ui::UsageWarningsPage> m_ui;
    Prompts& m_prompts;
    AccountOptions* m_account = nullptr;
};

} // namespace taviro
