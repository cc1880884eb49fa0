#include <QDateTime>

#include "app/main_window.h"
#include "core/clock.h"
#include "link/instrument_session.h"
#include "measurement/graph_widget.h"
#include "measurement/measurement_panel.h"
#include "report/report_window.h"

// The test set window: at most one, fed with what the main window shows at the moment the
// technician adds a result.

InjectorEntry MainWindow::current_result() const
{
    InjectorEntry entry;
    entry.measurement = ui_.measurement_panel->state();
    entry.pulse = pulse_status_;
    entry.program = last_pulse_program_;
    entry.traces = ui_.plot_widget->shown_traces();
    entry.instrument.serial_number = session_->serial_number().value_or(QString());
    entry.instrument.firmware = session_->firmware_version().value_or(QString());
    entry.instrument.hardware = session_->hardware_revision().value_or(QString());
    entry.time =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(clock_source::wall_seconds() * 1000.0), Qt::UTC);
    return entry;
}

void MainWindow::show_report_window()
{
    if (!report_window_) {
        const ReportSource source{[this] { return current_result(); }, [this] { return configured_language(); }};
        const QString path = test_set_path_.isEmpty() ? ReportWindow::default_set_path() : test_set_path_;
        report_window_ = new ReportWindow(source, path, this);
        report_window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    report_window_->show();
    report_window_->raise();
    report_window_->activateWindow();
}

ReportWindow *MainWindow::report_window() const
{
    return report_window_;
}
