/*
 * Checks the main window on its own, without the core behind it. It covers control names and
 * classes, captions and tooltips, the toolbar and the swap between connected and disconnected
 * controls. It also covers how the figure labels paint and become selectable, the plan rows, and
 * the tray icon's tip and menu. The about box, the help pages and the message box seam are tested
 * too. init gives each test a fresh MainWindow, and cleanup destroys it. Each *_data function
 * builds rows that its partner test reads back with QFETCH.
 */
#include "about/AboutDialog.h"
#include "accounts/MonthPlans.h"
#include "base/DateTexts.h"
#include "help/HelpPages.h"
#include "main/MainWindow.h"
#include "main/UsagePlanRows.h"
#include "qtprompts/MessageBox.h"
#include "tray/TrayIcon.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

using namespace taviro;

// Catches the pages the window asks the desktop to open, so no browser starts.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Filled in call order, so a test can compare both what was opened and how many times.
    QList<QUrl> opened;

public slots:
    // A slot because QDesktopServices calls the handler through the meta-object, by the name
    // passed to setUrlHandler.
    void open(const QUrl& url) { opened.append(url); }
};

// Which widgets are painted or asked for a new layout.
class PaintWatch : public QObject
{
public:
    QList<QObject*> painted;
    QList<QObject*> laidOut;
    // Repaints asked for while painting.
    QList<QObject*> paintedAgain;

protected:
    // Installed on the application, it sees events for every object. It records only those of
    // widgets, and returning false lets each event go on, so watching changes nothing on screen.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWidgetType() && event->type() == QEvent::Paint) {
            painted.append(watched);
        } else if (watched->isWidgetType() && event->type() == QEvent::LayoutRequest) {
            laidOut.append(watched);
        } else if (watched->isWidgetType() && event->type() == QEvent::UpdateLater) {
            paintedAgain.append(watched);
        }
        return false;
    }
};

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> m_window;

    // Returns null when no child has that object name or the child is not a T. The default T lets
    // plain widget lookups drop the template argument.
    template <typename T = QWidget> T* find(const char* name) const
    {
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }

    // Uses isHidden, not isVisible, so a child counts as shown while the window itself has never
    // been shown. Only an explicit hide turns it off, and a missing widget counts as not shown.
    bool shown(const char* name) const
    {
        const QWidget* widget = find(name);
        return widget && !widget->isHidden();
    }

private slots:
    void init() { m_window = std::make_unique<MainWindow>(); }
    void cleanup() { m_window.reset(); }

    void controlsAreFoundByTheirNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        const QList<std::pair<const char*, const char*>> controls{
            {"sstDetails", "QTabWidget"},
            {"fmeStatus_2", "QGroupBox"},
            {"fmeStatus_1", "QGroupBox"},
            {"cmbConnections", "QComboBox"},
            {"txtConnectionName", "QLineEdit"},
            {"cmdConnect", "QPushButton"},
            {"cmddisconnect", "QPushButton"},
            {"lblOnline", "QLabel"},
            {"lblWhenOnline_0", "QLabel"},
            {"lblCurrent_0", "QLabel"},
            {"lblCurrent_1", "QLabel"},
            {"lblCost_2", "QLabel"},
            {"txtUser", "QLineEdit"},
            {"lblUserUsage_3", "QLabel"},
            {"chkShowDetail", "QToolButton"},
            {"lblCurrent_11", "QLabel"},
            {"lblRemain_7", "QLabel"},
            {"lvwTime", "QTableView"},
            {"cmdAddNew", "QPushButton"},
            {"fmeChart_0", "QGroupBox"},
            {"fmeChart_2", "QGroupBox"},
            {"fmePrintReport", "QGroupBox"},
            {"imgIcon", "QLabel"},
            {"tbrCommands", "QWidget"},
        };
        // The control name doubles as the row tag, so a failure names the control.
        for (const auto& [name, className] : controls) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(className);
        }
    }

    void controlsAreFoundByTheirNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        // Checked in every row, though it depends on no column.
        QCOMPARE(m_window->objectName(), QStringLiteral("frmTaviro"));
        const QWidget* widget = m_window->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        // inherits takes a class name as a C string. The QWidget row for tbrCommands passes for
        // any widget class.
        QVERIFY(widget->inherits(className.toLatin1().constData()));
    }

    void captionsAndTooltips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("expected");
        const QList<std::tuple<const char*, const char*, const char*>> texts{
            {"fmeStatus_2", "title", "Connection"},
            {"fmeStatus_1", "title", "Usage"},
            {"lblOnline", "text", "No"},
            {"lblOnline", "toolTip", "Is your computer connected to the Internet..."},
            {"lblWhenOnline_0", "text", "On Since:"},
            {"lblCurrent_0", "toolTip", "You connected to the Internet at this time"},
            {"lblCurrent_1", "toolTip", "You connected to the Internet on this date"},
            {"lblCost_0", "toolTip", "The current ISP cost for the active account"},
            {"lblCost_1", "toolTip", "The current phone tariff cost for the active account"},
            {"lblCost_2", "toolTip", "The total current period cost for the active account"},
            {"txtUser", "text", "World"},
            {"txtUser", "toolTip", "Internet usage is being incurred against this user"},
            {"lblUserUsage_2", "text", "User Time:"},
            {"lblUserUsage_3", "text", "User Data:"},
            {"lblUserUsage_0", "text", "0:00:00"},
            {"lblUserUsage_1", "text", "0.00 KB"},
            {"lblUserUsage_0", "toolTip", "The time the active user has been connected since login"},
            {"lblUserUsage_1", "toolTip", "The data the active user has transferred since login"},
            {"chkShowDetail", "toolTip", "Show/Hide Connection Details"},
            {"cmbConnections", "toolTip", "Select an account to connect to the Internet"},
            {"cmdConnect", "toolTip", "Connect to the Internet using the selected account"},
            {"cmddisconnect", "toolTip", "Disconnect (hang-up) the active Internet connection"},
            {"txtConnectionName", "text", "(unknown)"},
            {"txtConnectionName", "toolTip", "You are connected to the Internet using this account"},
            {"lblCurrent_4", "text", "0:00:00"},
            {"lblCurrent_8", "text", "0.00 KB"},
            {"lblCurrent_4", "toolTip", "The connection time for this session"},
            {"lblCurrent_5", "toolTip", "The total connection time for today"},
            {"lblCurrent_6", "toolTip", "The total connection time for this month"},
            {"lblCurrent_7", "toolTip", "The absolute total connection time"},
            {"lblCurrent_8", "toolTip", "The data transferred this session"},
            {"lblCurrent_9", "toolTip", "The total data transferred today"},
            {"lblCurrent_10", "toolTip", "The total data transferred this month"},
            {"lblCurrent_11", "toolTip", "The absolute total data transferred"},
            {"lblRemain_0", "toolTip", "The time remaining before the session limit is reached"},
            {"lblRemain_1", "toolTip", "The time remaining before the daily limit is reached"},
            {"lblRemain_2", "toolTip", "The time remaining before the monthly limit is reached"},
            {"lblRemain_3", "toolTip", "The time remaining before the total limit is reached"},
            {"lblRemain_4", "toolTip", "The data remaining before the session limit is reached"},
            {"lblRemain_7", "toolTip", "The data remaining before the total limit is reached"},
            {"lblUsageHead_0", "text", "Current Time"},
            {"lblUsageHead_3", "text", "Remaining Data"},
            {"lblUsageRow_0", "text", "Session:"},
            {"lblUsageRow_3", "text", "Absolute Total:"},
            {"lvwTime", "toolTip", "A complete history of your Internet sessions"},
            {"lblSortHint", "text", "Click on Column Headers to Sort by that Column."},
            {"cmdAddNew", "text", "&Add Missed Session"},
            {"fmeChart_0", "title", "Usage Chart"},
            {"fmeChart_2", "title", "Usage Query"},
            {"fmePrintReport", "title", "Usage Report"},
        };
        // Tags read as name.property, such as lblOnline.toolTip, because one control can have
        // several rows.
        for (const auto& [name, property, expected] : texts) {
            QTest::addRow("%s.%s", name, property)
                << QString::fromLatin1(name) << QString::fromLatin1(property)
                << QString::fromLatin1(expected);
        }
    }

    void captionsAndTooltips()
    {
        QFETCH(QString, name);
        QFETCH(QString, property);
        QFETCH(QString, expected);
        const QObject* object = m_window->findChild<QObject*>(name);
        QVERIFY2(object, qPrintable(name));
        // The property is read through the meta-object by name, so title, text and toolTip share
        // one path. A property the object lacks gives an empty string, and the compare then fails.
        QCOMPARE(object->property(property.toLatin1().constData()).toString(), expected);
    }

    void windowHasItsCaptionTabsAndNoMaximiseButton()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Taviro"));
        // The maximise hint must be absent and the minimise hint present.
        QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
        const auto* tabs = find<QTabWidget>("sstDetails");
        const QStringList expected{QStringLiteral("Current Status"), QStringLiteral("Usage Log"),
                                   QStringLiteral("Usage Statistics"), QStringLiteral("Usage Report")};
        QCOMPARE(tabs->count(), expected.size());
        for (int index = 0; index < tabs->count(); ++index) {
            QCOMPARE(tabs->tabText(index), expected.at(index));
        }
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void tabSwitchChangesThePictureAndIsReported()
    {
        auto* tabs = find<QTabWidget>("sstDetails");
        const auto* picture = find<QLabel>("imgIcon");
        // The cache key changes when the pixmap is replaced, which tells whether the picture was
        // swapped.
        const qint64 first = picture->pixmap().cacheKey();
        QSignalSpy switched(m_window.get(), &MainWindow::currentTabChanged);
        tabs->setCurrentIndex(1);
        QCOMPARE(switched.count(), 1);
        // The signal carries the new index, 1 here.
        QCOMPARE(switched.at(0).at(0).toInt(), 1);
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(picture->pixmap().cacheKey() != first);
    }

    void connectedControlsSwapPlaces()
    {
        QVERIFY(shown("cmbConnections") && shown("cmdConnect"));
        QVERIFY(!shown("cmddisconnect") && !shown("txtConnectionName"));

        // Connecting swaps the combo box and Connect button for Disconnect and the name field, and
        // the Usage frame's title gains the account name.
        m_window->showConnectedControls(true, QStringLiteral("Bobs Mobile"));
        QVERIFY(!shown("cmbConnections") && !shown("cmdConnect"));
        QVERIFY(shown("cmddisconnect") && shown("txtConnectionName"));
        QCOMPARE(find<QLineEdit>("txtConnectionName")->text(), QStringLiteral("Bobs Mobile"));
        QCOMPARE(find<QGroupBox>("fmeStatus_1")->title(), QStringLiteral("Usage: Bobs Mobile"));

        m_window->showConnectedControls(false);
        // This name is set after disconnecting, but the frame title keeps the earlier one.
        m_window->setConnectionName(QStringLiteral("(Unknown)"));
        QVERIFY(shown("cmbConnections") && shown("cmdConnect"));
        QVERIFY(!shown("cmddisconnect") && !shown("txtConnectionName"));
        // The frame keeps naming the last account.
        QCOMPARE(find<QGroupBox>("fmeStatus_1")->title(), QStringLiteral("Usage: Bobs Mobile"));
    }

    void onSinceLabelsFollowTheOnlineState()
    {
        // The times are set before going online. The labels only show them once setOnline(true)
        // reveals them, and going offline hides all three.
        m_window->setOnSince(QStringLiteral("9:41:07 AM"), QStringLiteral("3/14/25"));
        m_window->setOnline(true);
        QCOMPARE(find<QLabel>("lblOnline")->text(), QStringLiteral("Yes"));
        QVERIFY(shown("lblWhenOnline_0") && shown("lblCurrent_0") && shown("lblCurrent_1"));
        QCOMPARE(find<QLabel>("lblCurrent_0")->text(), QStringLiteral("9:41:07 AM"));
        QCOMPARE(find<QLabel>("lblCurrent_1")->text(), QStringLiteral("3/14/25"));

        m_window->setOnline(false);
        QCOMPARE(find<QLabel>("lblOnline")->text(), QStringLiteral("No"));
        QVERIFY(!shown("lblWhenOnline_0") && !shown("lblCurrent_0") && !shown("lblCurrent_1"));
    }

    void figuresLandInTheirLabels_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<MainWindow::FigureKind>("kind");
        QTest::addColumn<QString>("name");
        using Kind = MainWindow::FigureKind;
        // The label follows from the period and kind. Times use lblCurrent_4 plus the period and
        // data lblCurrent_8 plus the period, so period 2 data is lblCurrent_10. The remaining time
        // uses lblRemain_0 onward, and the remaining data lblRemain_4 onward, so period 3 data
        // left is lblRemain_7.
        QTest::newRow("session time") << 0 << Kind::CurrentTime << QStringLiteral("lblCurrent_4");
        QTest::newRow("total time") << 3 << Kind::CurrentTime << QStringLiteral("lblCurrent_7");
        QTest::newRow("session data") << 0 << Kind::CurrentData << QStringLiteral("lblCurrent_8");
        QTest::newRow("monthly data") << 2 << Kind::CurrentData << QStringLiteral("lblCurrent_10");
        QTest::newRow("daily time left") << 1 << Kind::RemainingTime << QStringLiteral("lblRemain_1");
        QTest::newRow("session data left") << 0 << Kind::RemainingData << QStringLiteral("lblRemain_4");
        QTest::newRow("total data left") << 3 << Kind::RemainingData << QStringLiteral("lblRemain_7");
    }

    void figuresLandInTheirLabels()
    {
        QFETCH(int, period);
        QFETCH(MainWindow::FigureKind, kind);
        QFETCH(QString, name);
        m_window->setFigure(period, kind, QStringLiteral("1:02:33"));
        QCOMPARE(m_window->findChild<QLabel*>(name)->text(), QStringLiteral("1:02:33"));
        // figure reads back what setFigure stored.
        QCOMPARE(m_window->figure(period, kind), QStringLiteral("1:02:33"));
        // Out-of-range periods change nothing.
        m_window->setFigure(4, kind, QStringLiteral("x"));
        m_window->setFigure(-1, kind, QStringLiteral("x"));
        QCOMPARE(m_window->figure(4, kind), QString());
    }

    void costsAndUserUsage()
    {
        // Costs have labels lblCost_0 to lblCost_2. The call with 3 must do no harm, and its text
        // is read nowhere.
        m_window->setCost(0, QStringLiteral("$1.00"));
        m_window->setCost(2, QStringLiteral("$3.00"));
        m_window->setCost(3, QStringLiteral("ignored"));
        QCOMPARE(find<QLabel>("lblCost_0")->text(), QStringLiteral("$1.00"));
        QCOMPARE(find<QLabel>("lblCost_2")->text(), QStringLiteral("$3.00"));
        m_window->setUserUsage(QStringLiteral("0:10:00"), QStringLiteral("1.20 MB"));
        QCOMPARE(find<QLabel>("lblUserUsage_0")->text(), QStringLiteral("0:10:00"));
        QCOMPARE(find<QLabel>("lblUserUsage_1")->text(), QStringLiteral("1.20 MB"));
    }

    // A figure that changes every second repaints its own label and nothing else: no new layout of
    // the window (after which the tab widget repaints all of it) and no frame drawn again behind it;
    // the label's background is the frame's. A longer text makes room for itself.
    void aChangedFigureRepaintsItsLabelOnly()
    {
        // Five rounds of posted events and processing let deferred layout requests and paints land
        // before anything is checked.
        const auto settle = [] {
            for (int round = 0; round < 5; ++round) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
        };
        auto* time = find<QLabel>("lblCurrent_4");
        auto* cost = find<QLabel>("lblCost_0");
        m_window->setFigure(0, MainWindow::FigureKind::CurrentTime, QStringLiteral("0:00:01"));
        m_window->setCost(0, QStringLiteral("0.01"));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Set while hidden, the labels were sized by the layout; the first change on the screen fixes
        // their size.
        m_window->setFigure(0, MainWindow::FigureKind::CurrentTime, QStringLiteral("0:00:02"));
        m_window->setCost(0, QStringLiteral("0.02"));
        settle();
        // A fixed size, with minimum equal to maximum, is what stops a new text from asking the
        // window for a layout.
        QVERIFY(time->minimumSize() == time->maximumSize() && cost->minimumSize() == cost->maximumSize());

        // Installed only now, so the first two changes on screen are not counted.
        PaintWatch watch;
        qApp->installEventFilter(&watch);
        m_window->setFigure(0, MainWindow::FigureKind::CurrentTime, QStringLiteral("0:00:03"));
        m_window->setCost(0, QStringLiteral("0.03"));
        // Paints are posted, so the check waits until both labels have painted at least once.
        QTRY_VERIFY(watch.painted.contains(time) && watch.painted.contains(cost));
        settle();
        qApp->removeEventFilter(&watch);
        // No other widget, the frames and tab widget included, painted during the change.
        QCOMPARE(QSet<QObject*>(watch.painted.cbegin(), watch.painted.cend()), (QSet<QObject*>{time, cost}));
        QVERIFY(watch.laidOut.isEmpty());
        // Once each: a label's paint asks for no second one.
        QCOMPARE(watch.painted.count(time), 1);
        QCOMPARE(watch.painted.count(cost), 1);
        QVERIFY(watch.paintedAgain.isEmpty());

        const QImage picture = m_window->grab().toImage();
        for (const QLabel* label : {time, cost}) {
            const QPoint corner = label->mapTo(m_window.get(), QPoint(0, 0));
            // A pixel just inside each label matches one three pixels left of it in the frame. The
            // label's background is therefore the frame's own and not a fill of its own.
            QCOMPARE(picture.pixelColor(corner + QPoint(1, 1)), picture.pixelColor(corner - QPoint(3, 0)));
        }

        m_window->setFigure(0, MainWindow::FigureKind::CurrentTime, QStringLiteral("12345:00:02"));
        settle();
        // A text longer than the fixed size must widen the label to its size hint.
        QVERIFY(time->width() >= time->sizeHint().width());

        // A figure that grew while the window was hidden has room when it is shown again, though it
        // changes no more.
        m_window->hide();
        m_window->setFigure(0, MainWindow::FigureKind::CurrentTime, QStringLiteral("1234567:00:02"));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        settle();
        QVERIFY(time->width() >= time->sizeHint().width());
    }

    // A figure's text can be selected and copied with the mouse as ever, but a label holds its
    // text in a document only while the pointer, the focus or a selection is on it: new figures
    // cost no document each second.
    void aFigureIsSelectableWhileThePointerIsOnIt()
    {
        auto* time = find<QLabel>("lblCurrent_4");
        auto* other = find<QLabel>("lblCurrent_5");
        m_window->setFigure(0, MainWindow::FigureKind::CurrentTime, QStringLiteral("1:23:45"));
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // A label with text interaction keeps its text in a QTextDocument child, so finding one
        // shows interaction is on.
        const auto hasDocument = [](const QLabel* label) {
            return label->findChild<QTextDocument*>() != nullptr;
        };
        for (QLabel* label : {time, other}) {
            QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
            QVERIFY(!hasDocument(label));
        }

        // Hovering turns on mouse selection. The press at x 0 and release at width minus 1 then
        // select the whole figure.
        QTest::mouseMove(time, QPoint(1, time->height() / 2));
        QTRY_COMPARE(time->textInteractionFlags(), Qt::TextSelectableByMouse);
        QTest::mousePress(time, Qt::LeftButton, {}, QPoint(0, time->height() / 2));
        QTest::mouseMove(time, QPoint(time->width() - 1, time->height() / 2));
        QTest::mouseRelease(time, Qt::LeftButton, {}, QPoint(time->width() - 1, time->height() / 2));
        QCOMPARE(time->selectedText(), QStringLiteral("1:23:45"));

        // The pointer goes on: the selection stays, and so does the label's focus.
        QTest::mouseMove(other, QPoint(1, other->height() / 2));
        QTRY_COMPARE(other->textInteractionFlags(), Qt::TextSelectableByMouse);
        QCoreApplication::processEvents();
        QCOMPARE(time->selectedText(), QStringLiteral("1:23:45"));

        // Focus elsewhere ends the selection, and the label is plain again.
        QTest::mouseMove(find<QWidget>("sstDetails"), QPoint(2, 2));
        find<QComboBox>("cmbConnections")->setFocus();
        // Waits because the label drops its document only after the focus change has been handled.
        QTRY_VERIFY(!hasDocument(time) && !hasDocument(other));
        QCOMPARE(time->textInteractionFlags(), Qt::NoTextInteraction);
        m_window->setFigure(0, MainWindow::FigureKind::CurrentTime, QStringLiteral("1:23:46"));
        // A new figure on a plain label does not bring the document back, though figure still
        // returns the new text.
        QVERIFY(!hasDocument(time));
        QCOMPARE(m_window->figure(0, MainWindow::FigureKind::CurrentTime), QStringLiteral("1:23:46"));
    }

    void detailToggleHidesTheLowerRows()
    {
        auto* toggle = find<QToolButton>("chkShowDetail");
        QSignalSpy toggled(m_window.get(), &MainWindow::detailToggled);
        QVERIFY(m_window->isDetailShown());
        QVERIFY(shown("lblCost_0") && shown("txtUser"));
        // The user rows stay hidden even with details shown, because users start off.
        QVERIFY(!shown("lblUserUsage_0")); // users are off

        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggled.count(), 1);
        // The signal carries the new state, false when the click hides the details.
        QCOMPARE(toggled.at(0).at(0).toBool(), false);
        QVERIFY(!m_window->isDetailShown());
        for (const char* name : {"lblCost_0", "lblCost_1", "lblCost_2", "txtUser", "lblUserUsage_0"}) {
            // The name doubles as the failure message.
            QVERIFY2(!shown(name), name);
        }
        // The first two rows stay.
        QVERIFY(shown("cmbConnections") && shown("lblOnline"));

        // Restoring the saved choice is not a click and is not reported back.
        m_window->setDetailShown(true);
        QCOMPARE(toggled.count(), 1);
        QVERIFY(shown("lblCost_0") && shown("txtUser"));
    }

    void usersEnabledShowsTheUserRowsAndButton()
    {
        m_window->setUsersEnabled(true);
        // Enabling users turns on the toolbar's user button and shows both user rows. Details
        // still hide those rows, and disabling users hides them again.
        QVERIFY(find<QToolButton>("user")->isEnabled());
        QVERIFY(shown("lblUserUsage_0") && shown("lblUserUsage_3"));
        m_window->setDetailShown(false);
        QVERIFY(!shown("lblUserUsage_0"));
        m_window->setDetailShown(true);
        m_window->setUsersEnabled(false);
        QVERIFY(!find<QToolButton>("user")->isEnabled());
        QVERIFY(!shown("lblUserUsage_0") && !shown("lblUserUsage_2"));
    }

    void toolbarButtons_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("enabled");
        // Options and User start disabled; the window's owner enables them through
        // setCommandEnabled.
        const QList<std::tuple<const char*, const char*, const char*, bool>> buttons{
            {"about", "&About", "Information about Taviro", true},
            {"help", "&Help", "Help on using Taviro", true},
            {"options", "&Options", "Taviro Options", false},
            {"user", "&User...", "Change the current User (if Users are enabled)", false},
            {"db", "&DBase", "Database Options...", true},
            {"minimise", "&Minimise", "Minimise Taviro to the System Tray", true},
        };
        for (const auto& [key, caption, tooltip, enabled] : buttons) {
            QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(caption)
                               << QString::fromLatin1(tooltip) << enabled;
        }
    }

    void toolbarButtons()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QFETCH(bool, enabled);
        const auto* toolbar = find("tbrCommands");
        const auto* button = toolbar->findChild<QToolButton*>(key);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), tooltip);
        QCOMPARE(button->isEnabled(), enabled);
        QVERIFY(!button->icon().isNull());
    }

    void toolbarButtonsInTheirOrder()
    {
        // The order comes from findChildren, so the expected keys follow the order in which the
        // buttons became the toolbar's children.
        const QList<QToolButton*> buttons = find("tbrCommands")->findChildren<QToolButton*>();
        QStringList keys;
        for (const QToolButton* button : buttons) {
            keys << button->objectName();
        }
        QCOMPARE(keys,
                 (QStringList{QStringLiteral("about"), QStringLiteral("help"), QStringLiteral("options"),
                              QStringLiteral("user"), QStringLiteral("db"), QStringLiteral("minimise")}));
    }

    void enabledCommandsReportTheirClicks()
    {
        QSignalSpy options(m_window.get(), &MainWindow::optionsRequested);
        QSignalSpy database(m_window.get(), &MainWindow::databaseMenuRequested);
        // Both commands are enabled first, because Options starts disabled and a click on a
        // disabled button emits nothing.
        m_window->setCommandEnabled(MainWindow::Command::Options, true);
        m_window->setCommandEnabled(MainWindow::Command::Database, true);
        QTest::mouseClick(find<QToolButton>("options"), Qt::LeftButton);
        auto* db = find<QToolButton>("db");
        QTest::mouseClick(db, Qt::LeftButton);
        QCOMPARE(options.count(), 1);
        QCOMPARE(database.count(), 1);
        // The database request carries the db button's bottom-left corner in global coordinates,
        // where a menu can drop down.
        QCOMPARE(database.at(0).at(0).toPoint(), db->mapToGlobal(QPoint(0, db->height())));
    }

    void accountsAreSortedAndConnectNamesTheChosenEntry()
    {
        QSignalSpy connectRequested(m_window.get(), &MainWindow::connectRequested);
        // The names are given out of order, so the combo box's order can only come from sorting.
        m_window->setAccounts(
            {QStringLiteral("home ISP"), QStringLiteral("Bob's Mobile"), QStringLiteral("Alpha")});
        auto* list = find<QComboBox>("cmbConnections");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QStringLiteral("Alpha"));
        QCOMPARE(list->itemText(1), QStringLiteral("Bob's Mobile"));
        QCOMPARE(list->itemText(2), QStringLiteral("home ISP"));

        // Nothing chosen yet: the request carries no name and the listener explains.
        QTest::mouseClick(find<QPushButton>("cmdConnect"), Qt::LeftButton);
        // takeFirst takes each emission off the spy, so the next check reads the next click.
        QCOMPARE(connectRequested.takeFirst().at(0).toString(), QString());

        m_window->setChosenEntry(QStringLiteral("Bob's Mobile"));
        QTest::mouseClick(find<QPushButton>("cmdConnect"), Qt::LeftButton);
        QCOMPARE(connectRequested.takeFirst().at(0).toString(), QStringLiteral("Bob's Mobile"));

        // Refilling keeps the choice.
        m_window->setAccounts({QStringLiteral("Bob's Mobile"), QStringLiteral("Zulu")});
        QCOMPARE(m_window->chosenEntry(), QStringLiteral("Bob's Mobile"));
    }

    void choosingAnAccountIsReported()
    {
        m_window->setAccounts({QStringLiteral("Alpha"), QStringLiteral("Beta")});
        QSignalSpy chosen(m_window.get(), &MainWindow::accountChosen);
        auto* list = find<QComboBox>("cmbConnections");
        // Emitting textActivated stands in for a user's pick, since the window listens to that
        // signal.
        emit list->textActivated(QStringLiteral("Beta"));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("Beta"));
        // A choice set by code is not reported, so the count stays at 1.
        m_window->setChosenEntry(QStringLiteral("Alpha"));
        QCOMPARE(chosen.count(), 1);
    }

    void disconnectIsReported()
    {
        QSignalSpy disconnectRequested(m_window.get(), &MainWindow::disconnectRequested);
        // The disconnect button is shown only in the connected state, so that state is set first.
        m_window->showConnectedControls(true, QStringLiteral("Alpha"));
        QTest::mouseClick(find<QPushButton>("cmddisconnect"), Qt::LeftButton);
        QCOMPARE(disconnectRequested.count(), 1);
    }

    void closingAsksFirst()
    {
        QSignalSpy exit(m_window.get(), &MainWindow::exitRequested);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // close returns false: the window refuses the close, emits exitRequested and stays
        // visible.
        QVERIFY(!m_window->close());
        QCOMPARE(exit.count(), 1);
        QVERIFY(m_window->isVisible());

        m_window->setExitConfirmed(true);
        // Once exit is confirmed, close goes through without asking again.
        QVERIFY(m_window->close());
        QCOMPARE(exit.count(), 1);
    }

    void activeUserNamesTheTrayTip()
    {
        // The tip is Taviro followed by the active user in brackets, World by default. Setting a
        // user updates the txtUser field and the tray icon.
        QCOMPARE(m_window->trayTip(), QStringLiteral("Taviro (World)"));
        QCOMPARE(m_window->trayIcon()->toolTip(), QStringLiteral("Taviro (World)"));
        m_window->setActiveUser(QStringLiteral("Alice"));
        QCOMPARE(find<QLineEdit>("txtUser")->text(), QStringLiteral("Alice"));
        QCOMPARE(m_window->trayIcon()->toolTip(), QStringLiteral("Taviro (Alice)"));
    }

    // Below the figures: today's allowance only with a month limit, in red once today's use is over
    // it, and in the tray tip; the forecast always.
    void planRowsFollowTheAccountsPlans()
    {
        // With empty plans the allowance row is hidden and the forecast reads Too early.
        MonthPlans plans;
        UsagePlanRows rows(*m_window, plans);
        QVERIFY(!shown("lblAllowance_1"));
        QCOMPARE(find<QLabel>("lblForecast_1")->text(), QStringLiteral("Too early"));

        const QDate today(2026, 12, 10);
        // Once plans are set, the allowance row appears for data only. The time allowance text
        // stays empty.
        plans.set(MonthPlan::of(today, 1, {0.5, 0.1, 0.5}, 0),
                  MonthPlan::of(today, 1, {2000, 400, 1400}, 3100));
        QVERIFY(shown("lblAllowance_1"));
        QCOMPARE(find<QLabel>("lblAllowance_0")->text(), QString());
        QCOMPARE(find<QLabel>("lblAllowance_1")->text(), QStringLiteral("400.00 MB of 68.18 MB"));
        // The over flag is read as a dynamic property on the label, not from its colour.
        QVERIFY(find<QLabel>("lblAllowance_1")->property("over").toBool());
        QCOMPARE(find<QLabel>("lblForecast_1")->text(),
                 QStringLiteral("6.05 GB, limit on ") + shortDateText(QDate(2026, 12, 16)));
        // The data allowance is added to the tray tip as a second line after the user.
        QCOMPARE(m_window->trayTip(), QStringLiteral("Taviro (World)\nToday: 400.00 MB of 68.18 MB"));
    }

    void minimisingWithoutATrayKeepsTheWindowReachable()
    {
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            // Both tray-less tests skip when a tray exists.
            QSKIP("a system tray is available here; the tray case runs under xvfb with a tray host");
        }
        QSignalSpy minimised(m_window.get(), &MainWindow::minimisedToTray);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::mouseClick(find<QToolButton>("minimise"), Qt::LeftButton);
        QCOMPARE(minimised.count(), 1);
        // Without a tray, minimising leaves the window minimised but visible. The tray icon stays
        // hidden, and the title gains the user in brackets.
        QVERIFY(m_window->isMinimized());
        // Gives a deferred hide time to happen before visibility is checked.
        QTest::qWait(50);
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->trayIcon()->isVisible());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Taviro (World)"));

        m_window->restoreMainWindow();
        QVERIFY(!m_window->isMinimized());
        // Restoring brings back the plain title.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Taviro"));
    }

    void startingMinimisedWithoutATrayShowsTheWindowMinimised()
    {
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            QSKIP("a system tray is available here; the tray case runs under xvfb with a tray host");
        }
        m_window->minimiseToTray();
        // Waits because the window may be shown only once events run.
        QTRY_VERIFY(m_window->isVisible());
        QVERIFY(m_window->isMinimized());
    }

    void trayMenuOffersRestoreAndExit()
    {
        TrayIcon* tray = m_window->trayIcon();
        const QList<QAction*> actions = tray->menu()->actions();
        // Restore, a separator and Exit, with Restore as the default action the tray uses.
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("&Restore Taviro"));
        QVERIFY(actions.at(1)->isSeparator());
        QCOMPARE(actions.at(2)->text(), QStringLiteral("&Exit Taviro"));
        QCOMPARE(tray->menu()->defaultAction(), actions.at(0));
        QCOMPARE(tray->contextMenu(), tray->menu());

        QSignalSpy exit(m_window.get(), &MainWindow::exitRequested);
        // Triggering Exit reports the same exitRequested as closing the window.
        tray->exitAction()->trigger();
        QCOMPARE(exit.count(), 1);
    }

    void trayTipIsCut_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("expected");
        // The tip is cut at 63 UTF-16 units, so 63 characters pass and a 64th is dropped.
        const QString sixtyThree(63, QLatin1Char('x'));
        QTest::newRow("short") << QStringLiteral("Taviro (World)") << QStringLiteral("Taviro (World)");
        QTest::newRow("exactly 63") << sixtyThree << sixtyThree;
        QTest::newRow("64 cut to 63") << sixtyThree + QLatin1Char('y') << sixtyThree;
        // A character outside the basic plane is never split in two.
        const QString surrogateAtTheEdge =
            QString(62, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80") + u'z';
        // The character after 62 x's takes two units, at positions 62 and 63. Cutting at 63 would
        // keep only its first half, so the whole pair goes and 62 x's remain.
        QTest::newRow("surrogate pair at the edge") << surrogateAtTheEdge << QString(62, QLatin1Char('x'));
    }

    void trayTipIsCut()
    {
        QFETCH(QString, tip);
        QFETCH(QString, expected);
        // A TrayIcon on its own, without a window, applies the same cut.
        TrayIcon tray;
        tray.changeToolTip(tip);
        QCOMPARE(tray.toolTip(), expected);
    }

    void aboutBoxNamesVersionAndPlatform()
    {
        // The version text ends with the platform in brackets, which is Linux here.
        QCOMPARE(AboutDialog::versionText(), QStringLiteral("Version 3.5.0 (Linux)"));
        AboutDialog about;
        QCOMPARE(about.objectName(), QStringLiteral("frmAbout"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About Taviro"));
        // The label shows exactly what versionText returns.
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), AboutDialog::versionText());
        QVERIFY(
            about.findChild<QLabel*>(QStringLiteral("lblWebsite"))->text().contains(AboutDialog::Website));
        const auto* ok = about.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        // OK is the default button, so Enter closes the box.
        QVERIFY(ok->isDefault());
    }

    void helpPagesExist_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("index") << HelpPages::Index;
        QTest::newRow("initial setup") << HelpPages::InitialSetup;
        QTest::newRow("options") << HelpPages::Options;
    }

    void helpPagesExist()
    {
        QFETCH(QString, page);
        // Each named page must resolve to a local file that exists on disk.
        const QUrl url = HelpPages::url(page);
        QVERIFY(url.isLocalFile());
        QVERIFY(QFileInfo::exists(url.toLocalFile()));
        // An unknown page gives an invalid URL rather than a path to a missing file.
        QVERIFY(!HelpPages::url(QStringLiteral("no-such-page.html")).isValid());
    }

    void helpButtonAndF1OpenTheHelp()
    {
        UrlCatcher catcher;
        // Routes file URLs to the catcher's open slot, so nothing starts a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::mouseClick(find<QToolButton>("help"), Qt::LeftButton);
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        // Unset before the compares, so a failing compare does not leave the handler installed for
        // later tests.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.opened.size(), 2);
        QCOMPARE(catcher.opened.at(0), HelpPages::url(HelpPages::Index));
        // The button and F1 both open the index page.
        QCOMPARE(catcher.opened.at(1), HelpPages::url(HelpPages::Index));
    }

    void helpWithoutABrowserSaysWhereTheHelpIs()
    {
        // No handler, no xdg-open, no BROWSER: nothing can show a page.
        const QByteArray path = qgetenv("PATH");
        const QByteArray browser = qgetenv("BROWSER");
        // PATH points nowhere and BROWSER is removed, so no program can be found to open the page.
        qputenv("PATH", "/nonexistent");
        qunsetenv("BROWSER");
        // Preloads the answer, so the message box returns at once instead of waiting modally.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(find<QToolButton>("help"), Qt::LeftButton);
        // Restored before the compares, so a failure leaves the environment as it was. An empty
        // BROWSER stays unset.
        qputenv("PATH", path);
        if (!browser.isEmpty()) {
            qputenv("BROWSER", browser);
        }
        QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Taviro"));
        QCOMPARE(MessageBox::lastText(), HelpPages::notOpenedMessage(HelpPages::Index));
        // The message names the local path of the help file, so the user can open it by hand.
        QVERIFY2(MessageBox::lastText().contains(HelpPages::url(HelpPages::Index).toLocalFile()),
                 qPrintable(MessageBox::lastText()));
    }

    void messageBoxAnswersFromTheSeam()
    {
        MessageBox::setNextAnswer(QMessageBox::Cancel);
        // The seam returns the preloaded answer without showing a box, and records the title and
        // text it was given.
        const auto answer =
            MessageBox::show(m_window.get(), QMessageBox::Question, QStringLiteral("Taviro - Exit?"),
                             QStringLiteral("Are you sure?"), QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(answer, QMessageBox::Cancel);
        QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Taviro - Exit?"));
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Are you sure?"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
