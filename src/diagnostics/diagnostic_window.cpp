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
#include <QVBoxLayout>

#include "diagnostics/button_tests.h"
#include "diagnostics/power_tests.h"
#include "diagnostics/resistance_tests.h"
#include "diagnostics/screen_tests.h"
#include "diagnostics/usb_connection_test.h"
#include "link/instrument_session.h"

namespace {
template <typename T> DiagnosticWindow::TestFactory make()
{
    return [](InstrumentSession *session, QObject *parent) -> DiagnosticTest * { return new T(session, parent); };
}

QString serial_of(const InstrumentSession *session)
{
    return session && session->serial_number() ? *session->serial_number() : QString();
}
} // namespace

const QList<DiagnosticWindow::TestFactory> &DiagnosticWindow::TEST_CLASSES()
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

QColor DiagnosticWindow::status_color(TestStatus status)
{
    switch (status) {
    case TestStatus::NOT_EXECUTED:
        return QColor(160, 160, 160);
    case TestStatus::RUNNING:
        return QColor(30, 136, 229);
    case TestStatus::SUCCESS:
        return QColor(46, 125, 50);
    case TestStatus::FAILED:
        return QColor(198, 40, 40);
    case TestStatus::WARNING:
        return QColor(230, 119, 0);
    }
    return QColor(160, 160, 160);
}

QIcon DiagnosticWindow::_make_circle_icon(const QColor &color)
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

DiagnosticWindow::DiagnosticWindow(InstrumentSession *session, QWidget *parent) : QDialog(parent), session_(session)
{
    _last_serial = serial_of(session_);
    for (const auto &factory : TEST_CLASSES()) {
        DiagnosticTest *test = factory(session_, this);
        connect(test, &DiagnosticTest::status_changed, this, [this, test] { _on_test_status_changed(test); });
        _tests.append(test);
    }
    setWindowTitle(tr("Diagnostics"));
    setModal(true);
    resize(900, 620);
    _build_layout();
    _fill_list();
    _update_buttons();
}

DiagnosticTest *DiagnosticWindow::selected_test() const
{
    return _current_index >= 0 && _current_index < _tests.size() ? _tests[_current_index] : nullptr;
}

void DiagnosticWindow::_build_layout()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);

    auto *left = new QWidget(this);
    left->setFixedWidth(220);
    auto *left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    left_layout->setSpacing(6);
    btn_reset_all = new QPushButton(tr("Reset All"), left);
    list_tests = new QListWidget(left);
    list_tests->setIconSize(QSize(16, 16));
    left_layout->addWidget(btn_reset_all);
    left_layout->addWidget(list_tests, 1);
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
    panel_widget = new QWidget;
    panel_layout = new QVBoxLayout(panel_widget);
    panel_layout->setContentsMargins(12, 12, 12, 12);
    panel_layout->setSpacing(12);
    panel_layout->setAlignment(Qt::AlignCenter);
    scroll->setWidget(panel_widget);
    right_layout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    btn_start = new QPushButton(tr("Start"), this);
    btn_cancel = new QPushButton(tr("Cancel"), this);
    btn_next = new QPushButton(tr("Next"), this);
    for (auto *button : {btn_start, btn_cancel, btn_next}) {
        button->setFixedWidth(100);
        button->setAutoDefault(false);
    }
    btn_start->setStyleSheet(QStringLiteral("QPushButton { background-color: #1565c0; color: white; padding: 6px; }"
                                            "QPushButton:hover { background-color: #1976d2; }"
                                            "QPushButton:disabled { background-color: #aaa; }"));
    buttons->addStretch();
    buttons->addWidget(btn_start);
    buttons->addWidget(btn_cancel);
    buttons->addWidget(btn_next);
    buttons->addStretch();
    right_layout->addLayout(buttons);
    root->addLayout(right_layout, 1);

    connect(btn_reset_all, &QPushButton::clicked, this, &DiagnosticWindow::_reset_all);
    connect(btn_start, &QPushButton::clicked, this, &DiagnosticWindow::_on_start_clicked);
    connect(btn_cancel, &QPushButton::clicked, this, &DiagnosticWindow::_on_cancel_clicked);
    connect(btn_next, &QPushButton::clicked, this, &DiagnosticWindow::_on_next_clicked);
    connect(list_tests, &QListWidget::currentRowChanged, this, &DiagnosticWindow::_on_list_row_changed);
}

void DiagnosticWindow::_fill_list()
{
    const QSignalBlocker blocker(list_tests);
    list_tests->clear();
    for (DiagnosticTest *test : _tests)
        list_tests->addItem(new QListWidgetItem(_make_circle_icon(status_color(test->status())), test->display_name()));
}

void DiagnosticWindow::on_usb_data(const DeviceMessage &message)
{
    const QString serial = serial_of(session_);
    if (serial != _last_serial) {
        // A different instrument (or the first one after opening without any) starts over.
        _last_serial = serial;
        _reset_all();
    }
    if (DiagnosticTest *test = selected_test())
        test->on_usb_data(message);
}

void DiagnosticWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from minimised is a spontaneous show; it must not restart the walk-through.
    if (event->spontaneous())
        return;
    if (session_ && session_->is_connected() && session_->worker())
        session_->send(DeviceMessage::object({{"pulse", DeviceMessage::object({{"action", "stop"}})}}));
    _select_test(0);
}

void DiagnosticWindow::closeEvent(QCloseEvent *event)
{
    _leave_selected_test();
    QDialog::closeEvent(event);
}

void DiagnosticWindow::reject()
{
    // Escape and the title-bar close both end here.
    _leave_selected_test();
    QDialog::reject();
}

void DiagnosticWindow::_leave_selected_test()
{
    if (DiagnosticTest *test = selected_test()) {
        if (test->status() == TestStatus::RUNNING)
            test->cancel();
        test->clear_widget_refs();
    }
}

void DiagnosticWindow::_select_test(int index)
{
    if (index < 0 || index >= _tests.size())
        return;
    _leave_selected_test();
    _current_index = index;
    _showing_summary = false;
    {
        const QSignalBlocker blocker(list_tests);
        list_tests->setCurrentRow(index);
    }
    _clear_panel();
    DiagnosticTest *test = _tests[index];
    test->render(panel_layout);
    if (test->auto_start())
        test->start();
    _update_buttons();
}

void DiagnosticWindow::_on_list_row_changed(int row)
{
    if (row < 0 || row >= _tests.size() || row == _current_index)
        return;
    _select_test(row);
}

void DiagnosticWindow::_on_test_status_changed(DiagnosticTest *test)
{
    const int position = _tests.indexOf(test);
    if (position < 0)
        return;
    if (QListWidgetItem *item = list_tests->item(position))
        item->setIcon(_make_circle_icon(status_color(test->status())));
    if (position == _current_index)
        _update_buttons();
}

void DiagnosticWindow::_on_start_clicked()
{
    if (DiagnosticTest *test = selected_test())
        test->start();
    _update_buttons();
}

void DiagnosticWindow::_on_cancel_clicked()
{
    if (DiagnosticTest *test = selected_test())
        test->cancel();
    _update_buttons();
}

void DiagnosticWindow::_on_next_clicked()
{
    if (_current_index < 0)
        return;
    if (_current_index >= _tests.size() - 1)
        _show_summary();
    else
        _select_test(_current_index + 1);
}

void DiagnosticWindow::_reset_all()
{
    if (DiagnosticTest *test = selected_test()) {
        if (test->status() == TestStatus::RUNNING)
            test->cancel();
    }
    for (DiagnosticTest *test : _tests)
        test->clear_widget_refs();
    _clear_panel();
    for (DiagnosticTest *test : _tests)
        test->reset();
    _fill_list();
    _current_index = -1;
    _showing_summary = false;
    _update_buttons();
    _select_test(0);
}

void DiagnosticWindow::_show_summary()
{
    _leave_selected_test();
    _showing_summary = true;
    _current_index = -1;
    _clear_panel();

    int passed = 0, failed = 0, warnings = 0, not_run = 0;
    for (const DiagnosticTest *test : _tests) {
        switch (test->status()) {
        case TestStatus::SUCCESS:
            ++passed;
            break;
        case TestStatus::FAILED:
            ++failed;
            break;
        case TestStatus::WARNING:
            ++warnings;
            break;
        case TestStatus::NOT_EXECUTED:
            ++not_run;
            break;
        case TestStatus::RUNNING:
            break;
        }
    }

    auto add_label = [this](const QString &text, int size_pt, bool bold, const QString &color = QString()) {
        auto *label = DiagnosticTest::_make_label(text, false, size_pt);
        QFont font = label->font();
        font.setBold(bold);
        label->setFont(font);
        if (!color.isEmpty())
            label->setStyleSheet(QStringLiteral("color: %1;").arg(color));
        panel_layout->addWidget(label);
        return label;
    };
    add_label(tr("Diagnostic Summary"), 16, true);
    add_label(QStringLiteral("✓ ") + tr("Passed: %1").arg(passed), 12, false);
    add_label(QStringLiteral("✗ ") + tr("Failed: %1").arg(failed), 12, false);
    add_label(QStringLiteral("⚠ ") + tr("Warnings: %1").arg(warnings), 12, false);
    add_label(QStringLiteral("— ") + tr("Not run: %1").arg(not_run), 12, false);
    add_label(tr("Total: %1").arg(_tests.size()), 12, false);

    QLabel *verdict;
    if (failed == 0 && not_run == 0 && warnings == 0)
        verdict = add_label(QStringLiteral("✓ ") + tr("All tests passed!"), 14, true, QStringLiteral("#2e7d32"));
    else if (failed > 0)
        verdict = add_label(QStringLiteral("✗ ") + tr("Some tests failed."), 14, true, QStringLiteral("#c62828"));
    else
        verdict = add_label(QStringLiteral("⚠ ") + tr("Tests completed with warnings or skipped tests."), 14, true,
                            QStringLiteral("#e65100"));
    verdict->setObjectName(QStringLiteral("lbl_verdict"));
    _update_buttons();
}

void DiagnosticWindow::_clear_panel()
{
    _clear_layout(panel_layout);
}

void DiagnosticWindow::_clear_layout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
            delete item;
        } else if (QLayout *child = item->layout()) {
            _clear_layout(child);
            delete child;
        } else {
            delete item;
        }
    }
}

void DiagnosticWindow::_update_buttons()
{
    if (_showing_summary) {
        btn_start->setVisible(false);
        btn_cancel->setVisible(false);
        btn_next->setVisible(false);
        return;
    }
    const DiagnosticTest *test = selected_test();
    const bool running = test && test->status() == TestStatus::RUNNING;
    btn_start->setVisible(!running);
    btn_start->setEnabled(test != nullptr);
    btn_cancel->setVisible(true);
    btn_cancel->setEnabled(running);
    btn_next->setVisible(true);
    btn_next->setText(_current_index == _tests.size() - 1 ? tr("Finish") : tr("Next"));
    btn_next->setEnabled(test != nullptr);
}
