/*
 * A modal wizard that walks through the instrument's self-tests and ends on a summary page. The
 * constructor builds one test per factory from test_classes(), and each status change repaints
 * that test's dot in the list. Choosing a row, pressing Next or opening the window all go through
 * select_test(): it leaves the previous test, clears the right-hand panel, renders the new test
 * there and starts it if the test auto-starts. While the window is shown, session reports go only
 * to the selected test, and a change of instrument serial resets the run. current_index_ and
 * showing_summary_ hold the state that update_buttons() and retranslate() read, and current_index_
 * is -1 on the summary page.
 */
#include "diagnostics/diagnostic_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "diagnostics/button_tests.h"
#include "diagnostics/power_tests.h"
#include "diagnostics/resistance_tests.h"
#include "diagnostics/screen_tests.h"
#include "diagnostics/usb_connection_test.h"
#include "link/instrument_session.h"
#include "widgets/user_prompts.h"

namespace {
// Builds a factory that constructs a T with the given session and parent. The lambda captures
// nothing, so the factories can live in one static list.
template <typename T> DiagnosticWindow::TestFactory make()
{
    return [](InstrumentSession *session, QObject *parent) -> DiagnosticTest * { return new T(session, parent); };
}

// The narrowest the left column may be; fill_list() widens it when a translated name needs more
// room.
constexpr int kListMinWidth = 220;

// No session and a session without a serial number give the same empty string, so on_report() and
// showEvent() treat both as the same instrument.
QString serial_of(const InstrumentSession *session)
{
    return session && session->serial_number() ? *session->serial_number() : QString();
}
} // namespace

// The list is built once, on first call, and shared by every window; each window still makes its
// own test objects from it. It holds 22 steps, the first being the connection check that has_run()
// skips.
const QList<DiagnosticWindow::TestFactory> &DiagnosticWindow::test_classes()
{
    static const QList<TestFactory> classes = {
        make<UsbConnectionTest>(),     make<ScreenAllPixelsTest>(),   make<ScreenNoPixelsTest>(),
        make<ScreenHorizontal1Test>(), make<ScreenHorizontal2Test>(), make<ScreenVertical1Test>(),
        make<ScreenVertical2Test>(),   make<StartButtonTest>(),       make<UpButtonTest>(),
        make<DownButtonTest>(),        make<LeftButtonTest>(),        make<RightButtonTest>(),
        make<Power14VTest>(),          make<Power60VTest>(),          make<OpenCircuitTest>(),
        make<ShortCircuitTest>(),      make<Resistance005Test>(),     make<Resistance010Test>(),
        make<Resistance050Test>(),     make<Resistance100Test>(),     make<Resistance400Test>(),
        make<Resistance800Test>(),
    };
    return classes;
}

// The return after the switch covers a value outside the enum and gives the same grey as
// NotExecuted.
QColor DiagnosticWindow::status_color(TestStatus status)
{
    switch (status) {
    case TestStatus::NotExecuted:
        return QColor(160, 160, 160);
    case TestStatus::Running:
        return QColor(30, 136, 229);
    case TestStatus::Success:
        return QColor(46, 125, 50);
    case TestStatus::Failed:
        return QColor(198, 40, 40);
    case TestStatus::Warning:
        return QColor(230, 119, 0);
    }
    return QColor(160, 160, 160);
}

// Draws a 14-pixel disc inset by one pixel in a transparent 16×16 pixmap, so the antialiased edge
// is not clipped. This matches the list's 16×16 icon size.
QIcon DiagnosticWindow::make_circle_icon(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(1, 1, 14, 14);
    painter.end();
    return QIcon(pixmap);
}

// The order matters: the tests must exist before retranslate() fills the list from tests_, and
// build_layout() must run first because retranslate() writes to the ui_ widgets. last_serial_ is
// taken here, so the first showEvent() resets only if the serial changes after construction.
DiagnosticWindow::DiagnosticWindow(InstrumentSession *session, QWidget *parent) : QDialog(parent), session_(session)
{
    last_serial_ = serial_of(session_);
    for (const auto &factory : test_classes()) {
        DiagnosticTest *test = factory(session_, this);
        // The lambda captures the test pointer so the handler knows which row to repaint. Each
        // test is parented to the window, so tests and connections last as long as the window.
        connect(test, &DiagnosticTest::status_changed, this, [this, test] { on_test_status_changed(test); });
        tests_.append(test);
    }
    setModal(true);
    resize(900, 620);
    build_layout();
    retranslate();
    if (session_)
        connect(session_, &InstrumentSession::diagnostic_report, this,
                [this](const protocol::DiagnosticReport &report) {
                    // Reports that arrive while the window is hidden are dropped, so no step
                    // advances after the window closes.
                    if (isVisible())
                        on_report(report);
                });
}

void DiagnosticWindow::changeEvent(QEvent *event)
{
    // The window is kept between openings, so it follows a change of language made meanwhile.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Sets every visible text again in the current language. The list is rebuilt with new names, and
// the selected row is restored with signals blocked so that the change does not restart the step.
// The test's status and kept result text survive, so re-rendering the panel shows the same outcome
// in the new language.
void DiagnosticWindow::retranslate()
{
    setWindowTitle(tr("Diagnostics"));
    ui_.btn_reset_all->setText(tr("Reset All"));
    ui_.btn_start->setText(tr("Start"));
    ui_.btn_cancel->setText(tr("Cancel"));
    fill_list();
    {
        const QSignalBlocker blocker(ui_.list_tests);
        ui_.list_tests->setCurrentRow(current_index_);
    }
    // show_summary() ends with its own update_buttons(), which is why this branch returns early.
    if (showing_summary_) {
        show_summary();
        return;
    }
    // clear_widget_refs() must come before clear_panel(), so the test stops holding labels that
    // are about to be deleted.
    if (DiagnosticTest *test = selected_test()) {
        test->clear_widget_refs();
        clear_panel();
        test->render(ui_.panel_layout);
    }
    update_buttons();
}

// Returns null on the summary page, where the index is -1, and before any step is selected.
DiagnosticTest *DiagnosticWindow::selected_test() const
{
    return current_index_ >= 0 && current_index_ < tests_.size() ? tests_[current_index_] : nullptr;
}

// Builds a fixed-width left column (Reset All above the list), a sunken separator, and a right
// side that holds a scrollable panel for the step's own widgets above a centred row of Start,
// Cancel and Next.
void DiagnosticWindow::build_layout()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);

    auto *left = new QWidget(this);
    left->setFixedWidth(kListMinWidth);
    auto *left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    left_layout->setSpacing(6);
    ui_.btn_reset_all = new QPushButton(left);
    ui_.list_tests = new QListWidget(left);
    ui_.list_tests->setIconSize(QSize(16, 16));
    left_layout->addWidget(ui_.btn_reset_all);
    left_layout->addWidget(ui_.list_tests, 1);
    root->addWidget(left);

    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    root->addWidget(separator);

    auto *right_layout = new QVBoxLayout;
    right_layout->setContentsMargins(0, 0, 0, 0);
    right_layout->setSpacing(6);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The panel widget is created without a parent; setWidget() below makes the scroll area its
    // owner.
    ui_.panel_widget = new QWidget;
    ui_.panel_layout = new QVBoxLayout(ui_.panel_widget);
    ui_.panel_layout->setContentsMargins(12, 12, 12, 12);
    ui_.panel_layout->setSpacing(12);
    ui_.panel_layout->setAlignment(Qt::AlignCenter);
    scroll->setWidget(ui_.panel_widget);
    right_layout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    ui_.btn_start = new QPushButton(this);
    ui_.btn_cancel = new QPushButton(this);
    ui_.btn_next = new QPushButton(this);
    // With autoDefault off, pressing Enter in the dialog does not click whichever of these buttons
    // has focus.
    for (auto *button : {ui_.btn_start, ui_.btn_cancel, ui_.btn_next}) {
        button->setFixedWidth(100);
        button->setAutoDefault(false);
    }
    ui_.btn_start->setStyleSheet(QStringLiteral("QPushButton { background-color: #1565c0; color: white; padding: 6px; }"
                                                "QPushButton:hover { background-color: #1976d2; }"
                                                "QPushButton:disabled { background-color: #aaa; }"));
    buttons->addStretch();
    buttons->addWidget(ui_.btn_start);
    buttons->addWidget(ui_.btn_cancel);
    buttons->addWidget(ui_.btn_next);
    buttons->addStretch();
    right_layout->addLayout(buttons);
    root->addLayout(right_layout, 1);

    // Next's text is not set here; update_buttons() switches it between Next and Finish.
    connect(ui_.btn_reset_all, &QPushButton::clicked, this, &DiagnosticWindow::reset_all);
    connect(ui_.btn_start, &QPushButton::clicked, this, &DiagnosticWindow::on_start_clicked);
    connect(ui_.btn_cancel, &QPushButton::clicked, this, &DiagnosticWindow::on_cancel_clicked);
    connect(ui_.btn_next, &QPushButton::clicked, this, &DiagnosticWindow::on_next_clicked);
    connect(ui_.list_tests, &QListWidget::currentRowChanged, this, &DiagnosticWindow::on_list_row_changed);
}

// Signals are blocked so that the row changes caused by clearing and refilling never reach
// on_list_row_changed(), which would otherwise select and start a step.
void DiagnosticWindow::fill_list()
{
    const QSignalBlocker blocker(ui_.list_tests);
    ui_.list_tests->clear();
    for (DiagnosticTest *test : tests_)
        ui_.list_tests->addItem(
            new QListWidgetItem(make_circle_icon(status_color(test->status())), test->display_name()));
    // A step's name is never cut: the column is as wide as the longest name needs in the language
    // shown, with room for the dot, the item's margins and a scroll bar.
    const QFontMetrics metrics(ui_.list_tests->font());
    // For example, a widest name of 180 px with a 16 px icon, a 1 px frame on each side, a 15 px
    // scroll bar and the 24 px pad needs 180+16+2+15+24 = 237. That exceeds 220, so the column
    // becomes 237 px wide. The width is set on the list's parent widget, which replaces the width
    // build_layout() gave it.
    int widest = 0;
    for (int row = 0; row < ui_.list_tests->count(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(ui_.list_tests->item(row)->text()));
    const int chrome = ui_.list_tests->iconSize().width() + 2 * ui_.list_tests->frameWidth() +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24;
    ui_.list_tests->parentWidget()->setFixedWidth(std::max(kListMinWidth, widest + chrome));
}

// The serial is checked on every report. If it changed, reset_all() reselects the first step, and
// this same report then goes to that step.
void DiagnosticWindow::on_report(const protocol::DiagnosticReport &report)
{
    const QString serial = serial_of(session_);
    if (serial != last_serial_) {
        // A different instrument (or the first one after opening without any) starts over.
        last_serial_ = serial;
        reset_all();
    }
    // Only the selected step sees the report; on the summary page there is none, so the report is
    // dropped.
    if (DiagnosticTest *test = selected_test())
        test->on_report(report);
}

void DiagnosticWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from minimised is a spontaneous show; it must not restart the walk-through.
    if (event->spontaneous())
        return;
    // Sends a pulse stop to the instrument on each deliberate opening, and only when the session
    // is connected and has a worker.
    if (session_ && session_->is_connected() && session_->worker())
        session_->send(DeviceMessage::object({{"pulse", DeviceMessage::object({{"action", "stop"}})}}));
    const QString serial = serial_of(session_);
    // This resets the tests and the list directly rather than calling reset_all(). The
    // select_test() or show_summary() call below then clears and refills the panel anyway.
    if (serial != last_serial_) {
        last_serial_ = serial;
        for (DiagnosticTest *test : tests_)
            test->reset();
        fill_list();
    }
    // A window opened again after a run shows that run's outcomes until Reset All starts anew.
    if (has_run())
        show_summary();
    else
        select_test(0);
}

// Counts a running step as well as steps with an outcome, so a step still in progress is included
// in the number the close prompt shows.
int DiagnosticWindow::steps_run() const
{
    return int(std::count_if(tests_.cbegin(), tests_.cend(),
                             [](const DiagnosticTest *test) { return test->status() != TestStatus::NotExecuted; }));
}

bool DiagnosticWindow::has_run() const
{
    // The first step checks the connection by itself on every opening; only the later ones are
    // the technician's work.
    return std::any_of(tests_.cbegin() + 1, tests_.cend(),
                       [](const DiagnosticTest *test) { return test->status() != TestStatus::NotExecuted; });
}

void DiagnosticWindow::closeEvent(QCloseEvent *event)
{
    // The title-bar close goes through reject(), which may keep the window open.
    QDialog::closeEvent(event);
}

// The user is asked only when a step after the connection check has run and the window is visible.
// In every other case the window closes at once.
void DiagnosticWindow::reject()
{
    // Escape and the title-bar close both end here. One stray Escape (meant for a menu the window
    // blocks) must not end a walk-through of many steps unasked.
    if (const int run = steps_run(); has_run() && isVisible()) {
        const int answer = prompts().choose(
            this, QMessageBox::Question, tr("Close Diagnostics"),
            tr("Steps of this run with an outcome: %1. Close the diagnostics? The outcomes are shown again "
               "when the diagnostics are opened next, until Reset All starts a new run.")
                .arg(run),
            {{tr("Close"), QMessageBox::AcceptRole}, {tr("Go Back"), QMessageBox::RejectRole}}, 1);
        // Only answer 0, the first button (Close), continues; any other result leaves the window
        // open.
        if (answer != 0)
            return;
    }
    // A step that is still running is cancelled before the window hides, so it does not keep
    // polling or timing out after the window closes.
    leave_selected_test();
    QDialog::reject();
}

// Used before the panel is cleared or the selection moves. A running step is cancelled, and every
// step drops its widget pointers, since the panel's widgets are deleted next.
void DiagnosticWindow::leave_selected_test()
{
    if (DiagnosticTest *test = selected_test()) {
        if (test->status() == TestStatus::Running)
            test->cancel();
        test->clear_widget_refs();
    }
}

// An out-of-range index is ignored. The old step has to be left before current_index_ changes,
// because leave_selected_test() finds that step through the index.
void DiagnosticWindow::select_test(int index)
{
    if (index < 0 || index >= tests_.size())
        return;
    leave_selected_test();
    current_index_ = index;
    showing_summary_ = false;
    {
        const QSignalBlocker blocker(ui_.list_tests);
        ui_.list_tests->setCurrentRow(index);
    }
    clear_panel();
    DiagnosticTest *test = tests_[index];
    test->render(ui_.panel_layout);
    // Steps that auto-start begin as soon as they are shown. The resistance steps return false, so
    // they wait for Start.
    if (test->auto_start())
        test->start();
    update_buttons();
}

// Clicking the row that is already selected does nothing, so it does not restart a step that is
// running.
void DiagnosticWindow::on_list_row_changed(int row)
{
    if (row < 0 || row >= tests_.size() || row == current_index_)
        return;
    select_test(row);
}

// indexOf() maps the test back to its list row. The buttons are refreshed only when that row is
// the one shown.
void DiagnosticWindow::on_test_status_changed(DiagnosticTest *test)
{
    const int position = tests_.indexOf(test);
    if (position < 0)
        return;
    if (QListWidgetItem *item = ui_.list_tests->item(position))
        item->setIcon(make_circle_icon(status_color(test->status())));
    if (position == current_index_)
        update_buttons();
}

void DiagnosticWindow::on_start_clicked()
{
    if (DiagnosticTest *test = selected_test())
        test->start();
    update_buttons();
}

void DiagnosticWindow::on_cancel_clicked()
{
    if (DiagnosticTest *test = selected_test())
        test->cancel();
    update_buttons();
}

// On the last index (21 of 22) Next shows the summary, and its label reads Finish. On the summary
// page the index is -1, so Next does nothing.
void DiagnosticWindow::on_next_clicked()
{
    if (current_index_ < 0)
        return;
    if (current_index_ >= tests_.size() - 1)
        show_summary();
    else
        select_test(current_index_ + 1);
}

// Every test drops its widget pointers before the panel is cleared and before any reset runs.
// Setting the index to -1 before select_test(0) means select_test() finds no step to leave, so the
// first step is not cancelled twice.
void DiagnosticWindow::reset_all()
{
    if (DiagnosticTest *test = selected_test()) {
        if (test->status() == TestStatus::Running)
            test->cancel();
    }
    for (DiagnosticTest *test : tests_)
        test->clear_widget_refs();
    clear_panel();
    for (DiagnosticTest *test : tests_)
        test->reset();
    fill_list();
    current_index_ = -1;
    showing_summary_ = false;
    update_buttons();
    select_test(0);
}

// Leaves the current step, then counts the outcomes. A step that is still Running falls into none
// of the four counts, so in that case the four counts add up to less than Total.
void DiagnosticWindow::show_summary()
{
    leave_selected_test();
    showing_summary_ = true;
    current_index_ = -1;
    clear_panel();

    int passed = 0, failed = 0, warnings = 0, not_run = 0;
    for (const DiagnosticTest *test : tests_) {
        switch (test->status()) {
        case TestStatus::Success:
            ++passed;
            break;
        case TestStatus::Failed:
            ++failed;
            break;
        case TestStatus::Warning:
            ++warnings;
            break;
        case TestStatus::NotExecuted:
            ++not_run;
            break;
        case TestStatus::Running:
            break;
        }
    }

    // Adds a label to the panel with the given size and weight. A colour is applied through a
    // style sheet only when one is passed.
    auto add_label = [this](const QString &text, int size_pt, bool bold, const QString &color = QString()) {
        auto *label = DiagnosticTest::make_label(text, false, size_pt);
        QFont font = label->font();
        font.setBold(bold);
        label->setFont(font);
        if (!color.isEmpty())
            label->setStyleSheet(QStringLiteral("color: %1;").arg(color));
        ui_.panel_layout->addWidget(label);
        return label;
    };
    add_label(tr("Diagnostic Summary"), 16, true);
    add_label(QStringLiteral("✓ ") + tr("Passed: %1").arg(passed), 12, false);
    add_label(QStringLiteral("✗ ") + tr("Failed: %1").arg(failed), 12, false);
    add_label(QStringLiteral("⚠ ") + tr("Warnings: %1").arg(warnings), 12, false);
    add_label(QStringLiteral("— ") + tr("Not run: %1").arg(not_run), 12, false);
    add_label(tr("Total: %1").arg(tests_.size()), 12, false);

    QLabel *verdict;
    // The verdict is green only with no failure, warning or unrun step. Any failure makes it red
    // ahead of warnings. Otherwise it is orange; for example, 21 passed and 1 not run gives
    // orange.
    if (failed == 0 && not_run == 0 && warnings == 0)
        verdict = add_label(QStringLiteral("✓ ") + tr("All tests passed!"), 14, true, QStringLiteral("#2e7d32"));
    else if (failed > 0)
        verdict = add_label(QStringLiteral("✗ ") + tr("Some tests failed."), 14, true, QStringLiteral("#c62828"));
    else
        verdict = add_label(QStringLiteral("⚠ ") + tr("Tests completed with warnings or skipped tests."), 14, true,
                            QStringLiteral("#e65100"));
    // The object name lets the verdict label be found by name, for example with findChild().
    verdict->setObjectName(QStringLiteral("lbl_verdict"));
    update_buttons();
}

void DiagnosticWindow::clear_panel()
{
    clear_layout(ui_.panel_layout);
}

// Takes items from the front until the layout is empty. Widgets are hidden at once and deleted
// later by the event loop. A nested layout is emptied recursively and then deleted; as a
// QLayoutItem itself, it is the item, so it needs no separate delete.
void DiagnosticWindow::clear_layout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
            delete item;
        } else if (QLayout *child = item->layout()) {
            clear_layout(child);
            delete child;
        } else {
            delete item;
        }
    }
}

// The summary page hides all three buttons. On a step page, Start hides while the step runs and
// Cancel stays visible but works only then. With no step selected, Start and Next are disabled.
void DiagnosticWindow::update_buttons()
{
    if (showing_summary_) {
        ui_.btn_start->setVisible(false);
        ui_.btn_cancel->setVisible(false);
        ui_.btn_next->setVisible(false);
        return;
    }
    const DiagnosticTest *test = selected_test();
    const bool running = test && test->status() == TestStatus::Running;
    ui_.btn_start->setVisible(!running);
    ui_.btn_start->setEnabled(test != nullptr);
    ui_.btn_cancel->setVisible(true);
    ui_.btn_cancel->setEnabled(running);
    ui_.btn_next->setVisible(true);
    ui_.btn_next->setText(current_index_ == tests_.size() - 1 ? tr("Finish") : tr("Next"));
    ui_.btn_next->setEnabled(test != nullptr);
}
