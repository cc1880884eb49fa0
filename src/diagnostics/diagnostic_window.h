#pragma once

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

#include "core/device_message.h"
#include "core/protocol.h"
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
    static const QList<TestFactory> &test_classes();

    explicit DiagnosticWindow(InstrumentSession *session, QWidget *parent = nullptr);

    // One message's report; the window takes the session's itself while it is shown, so that it
    // starts from what it sees then.
    void on_report(const protocol::DiagnosticReport &report);

    static QColor status_color(TestStatus status);
    static QIcon make_circle_icon(const QColor &color);

    const QList<DiagnosticTest *> &tests() const { return tests_; }
    int current_index() const { return current_index_; }
    bool showing_summary() const { return showing_summary_; }
    DiagnosticTest *selected_test() const;
    // The steps with an outcome (or running) since the last Reset All.
    int steps_run() const;
    // Whether a step after the opening connection check has run: closing then asks, and opening
    // again shows the summary of that run.
    bool has_run() const;

    struct Widgets
    {
        QPushButton *btn_reset_all = nullptr;
        QListWidget *list_tests = nullptr;
        QWidget *panel_widget = nullptr;
        QVBoxLayout *panel_layout = nullptr;
        QPushButton *btn_start = nullptr;
        QPushButton *btn_cancel = nullptr;
        QPushButton *btn_next = nullptr;
    };
    const Widgets &ui() const { return ui_; }

    void select_test(int index);
    void on_next_clicked();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void on_list_row_changed(int row);
    void reset_all();
    void show_summary();
    void build_layout();
    void retranslate();
    void fill_list();
    void on_test_status_changed(DiagnosticTest *test);
    void on_start_clicked();
    void on_cancel_clicked();
    void leave_selected_test();
    void clear_panel();
    static void clear_layout(QLayout *layout);
    void update_buttons();

    Widgets ui_;
    InstrumentSession *session_ = nullptr;
    QList<DiagnosticTest *> tests_;
    int current_index_ = -1;
    QString last_serial_;
    bool showing_summary_ = false;
};
