#pragma once

#include <QObject>

namespace taviro {

class Application;
class MainWindow;
class MainWindowController;
class RecorderWatch;
struct StatusFigures;

// The main window while the Taviro service records: the panel follows the service's figures (the
// figures, remaining amounts and costs arrive through the core's figure objects, which the main
// controller shows), the connection frame shows its session, the history is read again when a
// session begins or ends, and a line above everything says who records. Nothing here dials,
// hangs up or writes.
class ServiceWatchController : public QObject
{
    Q_OBJECT

public:
    ServiceWatchController(MainWindow& window, MainWindowController& controller, Application& core,
                           RecorderWatch& watch, QObject* parent = nullptr);

    // Fills the window once; the watch's signals keep it current.
    void loadWindow();

    // The headlines of the line above everything.
    static QString recordedByServiceText();
    static QString serviceStoppedText();
    // The connection frame as another Taviro reports its session.
    static void showStatus(MainWindow& window, const StatusFigures& status);

private:
    void showSession();
    void showRecorder(bool runs);
    void fillHistory();

    MainWindow& m_window;
    MainWindowController& m_controller;
    Application& m_core;
    RecorderWatch& m_watch;
};

} // namespace taviro
