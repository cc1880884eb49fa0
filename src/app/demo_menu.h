#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class DemoWorker;

// The Demo menu, present only when the program runs against the demo instrument: it pulls the
// cable, plants faults for the next test or request, changes what is connected to the outputs
// and presses the instrument's buttons, so that every path of the program can be shown. It also
// marks the window title as a demo.
class DemoMenu : public QObject
{
    Q_OBJECT
public:
    struct Widgets
    {
        QMenu *menu = nullptr;
        QAction *action_pull_cable = nullptr;
        QMenu *fault_menu = nullptr;
        QVector<QAction *> fault_actions; // data: the fault key
        QAction *action_out_of_line = nullptr;
        QAction *action_slow_reply = nullptr;
        QAction *action_no_reply = nullptr;
        QMenu *load_menu = nullptr;
        QVector<QAction *> load_actions; // injector, nothing, shunt, then the six resistors
        QMenu *button_menu = nullptr;
        QVector<QAction *> button_actions; // data: the button key
        QAction *action_diagnostics_out_of_line = nullptr;
    };

    DemoMenu(QMainWindow *window, DemoWorker *worker);

    const Widgets &ui() const { return ui_; }
    // "Velora II (demo instrument)" for the window's own title.
    static QString demo_title(const QString &title);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void retranslate();
    void mark_title();
    void add_shortcut(QAction *action, int key);

    QMainWindow *window_ = nullptr;
    DemoWorker *worker_ = nullptr;
    QActionGroup *load_group_ = nullptr;
    QString marked_title_;
    QHash<int, QAction *> shortcuts_; // Ctrl+Shift key combination -> action
    Widgets ui_;
};
