#include <QDateTime>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "app/main_window.h"
#include "core/clock.h"
#include "history/job_sender.h"
#include "link/instrument_session.h"
#include "measurement/graph_widget.h"
#include "measurement/measurement_panel.h"
#include "report/report_window.h"
#include "widgets/window_placement.h"

// The test set window: at most one, fed with what the main window shows at the moment the
// technician adds a result.

InjectorEntry MainWindow::current_result() const
{
    InjectorEntry entry;
    entry.measurement = session_->measurement();
    entry.pulse = session_->pulse_status();
    entry.program = last_pulse_program_;
    entry.traces = session_->captures()->traces();
    entry.instrument.serial_number = session_->serial_number().value_or(QString());
    entry.instrument.firmware = session_->firmware_version().value_or(QString());
    entry.instrument.hardware = session_->hardware_revision().value_or(QString());
    entry.time = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(clock_source::wall_seconds() * 1000.0), Qt::UTC);
    return entry;
}

void MainWindow::show_report_window()
{
    if (!report_window_) {
        const ReportSource source{[this] { return current_result(); }, [this] { return configured_language(); },
                                  [this] { return job_server_; },
                                  [this] { return job_sender_ && job_sender_->server_reachable(); },
                                  [this] {
                                      if (job_sender_)
                                          job_sender_->send_now();
                                  }};
        const QString path = test_set_path_.isEmpty() ? ReportWindow::default_set_path() : test_set_path_;
        report_window_ = new ReportWindow(source, path, this);
        report_window_->setAttribute(Qt::WA_DeleteOnClose);
        place_report_window(report_window_);
    }
    report_window_->show();
    report_window_->raise();
    report_window_->activateWindow();
}

ReportWindow *MainWindow::report_window() const
{
    return report_window_;
}

void MainWindow::place_report_window(QWidget *window) const
{
    // Beside the column of the screen, keypad and result, below the menu bar: the technician
    // runs the next injector's test and adds it with the report open. The report takes the room
    // on the wider side of that column, smaller than it would open alone where the screen is small.
    QScreen *screen = screen_for_widget(const_cast<MainWindow *>(this));
    if (!screen || !isVisible())
        return;
    constexpr int kGap = 8;
    const QWidget *column = ui_.screen_layout->parentWidget();
    const QRect controls(column->mapToGlobal(QPoint(0, 0)), column->size());
    const QRect area = screen->availableGeometry();
    // A window's frame is as wide as this window's (before it is shown its own is unknown).
    const QSize frame = frameGeometry().size() - size();
    const int top = std::max(area.top(), menuBar()->mapToGlobal(QPoint(0, menuBar()->height())).y() + kGap);
    const int left_room = controls.left() - kGap - area.left();
    const int right_room = area.right() + 1 - (controls.right() + 1 + kGap);
    const bool on_left = left_room >= right_room;
    const QSize room(std::max(left_room, right_room) - frame.width(), area.bottom() + 1 - top - frame.height());
    const QSize wanted = window->size().boundedTo(room).expandedTo(window->minimumSizeHint());
    window->resize(wanted);
    const int x = on_left ? controls.left() - kGap - (wanted.width() + frame.width()) : controls.right() + 1 + kGap;
    window->move(clamp_top_left(QPoint(x, top), wanted + frame, area));
}
