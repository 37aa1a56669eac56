#pragma once

#include "options/OptionsPage.h"

#include "options/TariffOptions.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class PhoneTariffsPage;
}

namespace taviro {

class Prompts;
class SettingsStore;

// The "Phone Tariffs" tab: the list of tariffs, a new one, and the settings of the one clicked
// (its peak windows, rates per minute and flagfall) until Done or Delete.
class PhoneTariffsPage : public QWidget, public OptionsPage
{
    Q_OBJECT

public:
    PhoneTariffsPage(SettingsStore& settings, Prompts& prompts, QWidget* parent = nullptr);
    ~PhoneTariffsPage() override;

    QWidget* pageWidget() override { return this; }
    QString pageTitle() const override;
    void fillPage() override;
    void closePage() override;

signals:
    // The tariffs were added to or removed: here are the choices an account has now.
    void tariffChoicesChanged(const QStringList& choices);

private:
    void bindFields();
    void listTariffs();
    void openTariff(int number);
    void done();
    void newTariff();
    void deleteTariff();

    std::unique_ptr<Ui::PhoneTariffsPage> m_ui;
    Prompts& m_prompts;
    TariffOptions m_tariffs;
    // The tariff whose settings are open.
    std::optional<int> m_open;
};

} // namespace taviro
