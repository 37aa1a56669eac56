#include "about/AboutDialog.h"
#include "ui_AboutDialog.h"

#include "GuiResources.h"

#include <QApplication>
#include <QIcon>
#include <QVersionNumber>

namespace taviro {

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ui(std::make_unique<Ui::AboutDialog>())
{
    // The picture at :/taviro.svg is loaded below, so the compiled-in resources must be registered
    // before it.
    initGuiResources();
    m_ui->setupUi(this);

    // White on black, whatever the desktop's colours; the button keeps the desktop's look.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);
    // Without this the button would take the dialog's black palette.
    m_ui->cmdOK->setPalette(QApplication::palette(m_ui->cmdOK));

    // Four text lines high, so a 16 px line gives a 64 px picture.
    const int pictureSize = fontMetrics().height() * 4;
    m_ui->imgPicture->setPixmap(QIcon(QStringLiteral(":/taviro.svg")).pixmap(pictureSize, pictureSize));
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2);
    titleFont.setBold(true);
    m_ui->lblTitle->setFont(titleFont);

    m_ui->lblVersion->setText(versionText());
    m_ui->lblWebsite->setText(QStringLiteral("<a href=\"%1\" style=\"color: white;\">%1</a>").arg(Website));
    m_ui->lblCopyright->setText(tr("Copyright \u00a9 Orvelle. All rights reserved."));

    connect(m_ui->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Fixed at the laid-out size, so the window cannot be resized.
    setFixedSize(sizeHint());
}

AboutDialog::~AboutDialog() = default;

QString AboutDialog::versionText()
{
    // Missing parts of the version read as 0, so "3.5" still gives "Version 3.5.0 (Linux)".
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(TAVIRO_VERSION));
    return tr("Version ") + QString::number(version.majorVersion()) + QLatin1Char('.') +
           QString::number(version.minorVersion()) + QLatin1Char('.') +
           QString::number(version.microVersion()) + QStringLiteral(" (Linux)");
}

} // namespace taviro
