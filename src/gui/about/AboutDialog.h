#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutDialog;
}

namespace taviro {

// Who made Taviro and which version this is.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    static inline const QString Website = QStringLiteral("https://www.orvelle.example/taviro");

    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    // "Version 3.5.0 (Linux)" for this release.
    static QString versionText();

private:
    std::unique_ptr<Ui::AboutDialog> m_ui;
};

} // namespace taviro
