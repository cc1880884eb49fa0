/*
 * Builds the Demo menu on the main window's menu bar and routes its actions to the demo worker,
 * each action's signal calling a worker slot or a lambda. The constructor builds the menu, then
 * sets its texts, then marks the title, so retranslate always finds the actions it labels. Every
 * action except the fault ones gets a Ctrl+Shift shortcut recorded in a hash; the event filter,
 * installed on the window and on the whole application, looks key events up there and triggers the
 * action itself, so the shortcuts work over modal windows. The filter also reruns retranslate on
 * the window's language change, and a title-change connection keeps the demo mark on the title.
 */
#include "app/demo_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "core/pulse_status_model.h"
#include "mirror/keypad.h"
#include "platform/system.h"
#include "sim/demo_worker.h"
#include "widgets/menu_mnemonics.h"

namespace {

// The reference resistors of the diagnostics, in ohms.
constexpr double kResistors[] = {0.05, 0.1, 0.5, 1.0, 4.0, 8.0};

// Each button's worker key, its untranslated label (marked in the DemoMenu context so tr() in
// retranslate finds its translation), and the plain key that add_shortcut combines with
// Ctrl+Shift.
struct ButtonName
{
    const char *key;
    const char *label;
    int shortcut_key;
};
// The order here is the order of button_actions, and retranslate labels each action by its
// position in this array, so the two must stay in step.
constexpr ButtonName kButtons[] = {{"up", QT_TRANSLATE_NOOP("DemoMenu", "Up Button"), Qt::Key_Up},
                                   {"down", QT_TRANSLATE_NOOP("DemoMenu", "Down Button"), Qt::Key_Down},
                                   {"back", QT_TRANSLATE_NOOP("DemoMenu", "Left Button"), Qt::Key_Left},
                                   {"enter", QT_TRANSLATE_NOOP("DemoMenu", "Right Button"), Qt::Key_Right},
                                   {"start", QT_TRANSLATE_NOOP("DemoMenu", "Start Button"), Qt::Key_Return}};

// The demo's hands also work while a modal window (the diagnostics) blocks the menu bar: each
// has a Ctrl+Shift shortcut that the application-wide filter below catches in any window.
constexpr int kDemoModifiers = Qt::CTRL | Qt::SHIFT;
// One key per load action, by index: injector, open, short, then one per entry of kResistors;
// build indexes this array with the same counter, so it needs 3 plus the size of kResistors
// entries.
constexpr int kLoadShortcutKeys[] = {Qt::Key_I, Qt::Key_E, Qt::Key_H, Qt::Key_1, Qt::Key_2,
                                     Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6};

// Maps a load action's index to what the worker is given: 0 gives a default-constructed load (the
// entry labelled Injector), 1 open outputs, 2 a short, and 3 onward a resistor, e.g. index 5 gives
// kResistors[2], 0.5 ohms.
DemoLoad load_at(int index)
{
    if (index == 1)
        return {DemoLoad::Kind::Open, 0.0};
    if (index == 2)
        return {DemoLoad::Kind::Short, 0.0};
    if (index >= 3)
        return {DemoLoad::Kind::Resistor, kResistors[index - 3]};
    return {};
}

} // namespace

// The window is the QObject parent, so this object is deleted with the window.
DemoMenu::DemoMenu(QMainWindow *window, DemoWorker *worker) : QObject(window), window_(window), worker_(worker)
{
    build();
    retranslate();
    mark_title();
    connect(window_, &QWidget::windowTitleChanged, this, [this] { mark_title(); });
    window_->installEventFilter(this);
    qApp->installEventFilter(this);
}

void DemoMenu::add_shortcut(QAction *action, int key)
{
    // The modifiers and key fold into one int, e.g. Ctrl+Shift with Key_P.
    const QKeySequence sequence(kDemoModifiers | key);
    // Shown in the menu; triggered by the filter, never by Qt's own shortcut map.
    action->setShortcut(sequence);
    action->setShortcutContext(Qt::WidgetShortcut);
    // The hash key is the same combined value the filter builds from each key event, so a lookup
    // matches exactly.
    shortcuts_.insert(sequence[0].toCombined(), action);
}

QString DemoMenu::demo_title(const QString &title)
{
    return tr("%1 (demo instrument)").arg(title);
}

void DemoMenu::build()
{
    // Menus and actions are created with empty texts; retranslate fills every one, so a new action
    // needs a line there too.
    ui_.menu = window_->menuBar()->addMenu(QString());
    ui_.action_pull_cable = ui_.menu->addAction(QString());
    connect(ui_.action_pull_cable, &QAction::triggered, worker_, &DemoWorker::pull_cable);
    add_shortcut(ui_.action_pull_cable, Qt::Key_P);
    ui_.menu->addSeparator();

    ui_.fault_menu = ui_.menu->addMenu(QString());
    // The fault key is kept as the action's data so retranslate can ask pulse_error_label for its
    // text in the current language.
    for (const QString &key : pulse_error_keys()) {
        QAction *action = ui_.fault_menu->addAction(QString());
        action->setData(key);
        connect(action, &QAction::triggered, worker_, [this, key] { worker_->fault_next_test(key); });
        ui_.fault_actions.append(action);
    }
    ui_.action_out_of_line = ui_.menu->addAction(QString());
    connect(ui_.action_out_of_line, &QAction::triggered, worker_, &DemoWorker::out_of_line_next_injector);
    add_shortcut(ui_.action_out_of_line, Qt::Key_O);
    ui_.action_slow_reply = ui_.menu->addAction(QString());
    connect(ui_.action_slow_reply, &QAction::triggered, worker_, &DemoWorker::slow_next_reply);
    add_shortcut(ui_.action_slow_reply, Qt::Key_W);
    ui_.action_no_reply = ui_.menu->addAction(QString());
    connect(ui_.action_no_reply, &QAction::triggered, worker_, &DemoWorker::drop_next_reply);
    add_shortcut(ui_.action_no_reply, Qt::Key_N);
    ui_.menu->addSeparator();

    ui_.load_menu = ui_.menu->addMenu(QString());
    // The group makes the load actions exclusive, so checking one unchecks the rest; only index 0
    // starts checked.
    load_group_ = new QActionGroup(this);
    for (int i = 0; i < 3 + int(std::size(kResistors)); ++i) {
        QAction *action = ui_.load_menu->addAction(QString());
        action->setCheckable(true);
        action->setChecked(i == 0);
        load_group_->addAction(action);
        connect(action, &QAction::triggered, worker_, [this, i] { worker_->set_load(load_at(i)); });
        add_shortcut(action, kLoadShortcutKeys[i]);
        ui_.load_actions.append(action);
    }
    ui_.button_menu = ui_.menu->addMenu(QString());
    for (const ButtonName &button : kButtons) {
        QAction *action = ui_.button_menu->addAction(QString());
        const QString key = QString::fromLatin1(button.key);
        action->setData(key);
        connect(action, &QAction::triggered, worker_, [this, key] { worker_->press_and_hold_button(key); });
        add_shortcut(action, button.shortcut_key);
        ui_.button_actions.append(action);
    }
    ui_.action_diagnostics_out_of_line = ui_.menu->addAction(QString());
    ui_.action_diagnostics_out_of_line->setCheckable(true);
    // Toggled rather than triggered, so the worker receives the new checked state on each change.
    connect(ui_.action_diagnostics_out_of_line, &QAction::toggled, worker_, &DemoWorker::set_diagnostics_out_of_line);
    add_shortcut(ui_.action_diagnostics_out_of_line, Qt::Key_D);
}

void DemoMenu::retranslate()
{
    ui_.menu->setTitle(tr("Demo"));
    ui_.action_pull_cable->setText(tr("Pull the Cable (reconnects after 3 s)"));
    ui_.fault_menu->setTitle(tr("Fault in the Next Test"));
    for (QAction *action : ui_.fault_actions)
        action->setText(pulse_error_label(action->data().toString()));
    ui_.action_out_of_line->setText(tr("Next Injector Reads Out of Line"));
    ui_.action_slow_reply->setText(tr("Answer the Next Request Slowly"));
    ui_.action_no_reply->setText(tr("Do Not Answer the Next Request"));
    ui_.load_menu->setTitle(tr("Connected to the Outputs"));
    // These fixed indices follow the order build created them in, with the resistors from index 3.
    ui_.load_actions[0]->setText(tr("Injector"));
    ui_.load_actions[1]->setText(tr("Nothing (open outputs)"));
    ui_.load_actions[2]->setText(tr("Shunt (short circuit)"));
    for (int i = 0; i < int(std::size(kResistors)); ++i)
        ui_.load_actions[3 + i]->setText(tr("%1 Ω Resistor").arg(kResistors[i]));
    ui_.button_menu->setTitle(tr("Press and Hold a Button"));
    for (int i = 0; i < ui_.button_actions.size(); ++i)
        ui_.button_actions[i]->setText(tr(kButtons[i].label));
    ui_.action_diagnostics_out_of_line->setText(tr("Diagnostics Read Out of Line"));
    // Runs after every text is set, so the mnemonics are chosen from the current labels of the
    // whole menu bar.
    menu_mnemonics::assign(window_->menuBar(), Keypad::alt_letters());
}

void DemoMenu::mark_title()
{
    // The main window sets its plain title on every language change; the mark follows it.
    const QString title = window_->windowTitle();
    // A title equal to the marked one is the change this method itself made; returning there keeps
    // setWindowTitle below from looping through windowTitleChanged.
    if (title.isEmpty() || title == marked_title_)
        return;
    marked_title_ = demo_title(title);
    window_->setWindowTitle(marked_title_);
}

bool DemoMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::LanguageChange)
        retranslate();
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key_event = static_cast<QKeyEvent *>(event);
        // The keypad modifier is dropped so keypad digits match the same shortcuts as the top-row
        // digits.
        const int combined = key_event->keyCombination().toCombined() & ~int(Qt::KeypadModifier);
        QAction *action = shortcuts_.value(combined);
        // Shift+digit arrives as the symbol the keyboard layout puts above that digit ("!" for 1
        // on an English layout, "\"" for 2 on an Estonian one, "№" for 3 on a Russian one), so
        // Ctrl+Shift+1 would never match: the key's place in the top row tells its digit.
        if (!action && (key_event->modifiers() & Qt::ShiftModifier))
            if (const int digit = platform::top_row_digit_key(key_event->nativeScanCode()))
                action = shortcuts_.value(int(key_event->modifiers() & ~Qt::KeypadModifier) | digit);
        if (action) {
            // The override claims the key, so that the press arrives here and nowhere else.
            event->accept();
            // Auto-repeat is skipped so a held key triggers the action once; both event types
            // return true so neither reaches its target.
            if (event->type() == QEvent::KeyPress && !key_event->isAutoRepeat())
                action->trigger();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
