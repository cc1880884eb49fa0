#pragma once

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

#include "core/device_message.h"
#include "diagnostics/base_test.h"

class InstrumentSession;
class QLayout;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The modal wizard that runs the instrument's self-tests in a fixed order and ends on a summary.
// It only talks to the tests through DiagnosticTest; every device message goes to the selected one.
class DiagnosticWindow : public QDialog
{
    Q_OBJECT
public:
    using TestFactory = std::function<DiagnosticTest *(InstrumentSession *, QObject *)>;
    // The list order, the order of Next and the order counted on the summary page.
    static const QList<TestFactory> &TEST_CLASSES();

    explicit DiagnosticWindow(InstrumentSession *session, QWidget *parent = nullptr);

    void on_usb_data(const DeviceMessage &message);

    static QColor status_color(TestStatus status);
    static QIcon _make_circle_icon(const QColor &color);

    const QList<DiagnosticTest *> &tests() const { return _tests; }
    int current_index() const { return _current_index; }
    bool showing_summary() const { return _showing_summary; }
    DiagnosticTest *selected_test() const;

    QPushButton *btn_reset_all = nullptr;
    QListWidget *list_tests = nullptr;
    QWidget *panel_widget = nullptr;
    QVBoxLayout *panel_layout = nullptr;
    QPushButton *btn_start = nullptr;
    QPushButton *btn_cancel = nullptr;
    QPushButton *btn_next = nullptr;

    void _select_test(int index);
    void _on_list_row_changed(int row);
    void _on_next_clicked();
    void _reset_all();
    void _show_summary();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void _build_layout();
    void _fill_list();
    void _on_test_status_changed(DiagnosticTest *test);
    void _on_start_clicked();
    void _on_cancel_clicked();
    void _leave_selected_test();
    void _clear_panel();
    static void _clear_layout(QLayout *layout);
    void _update_buttons();

    InstrumentSession *session_ = nullptr;
    QList<DiagnosticTest *> _tests;
    int _current_index = -1;
    QString _last_serial;
    bool _showing_summary = false;
};
