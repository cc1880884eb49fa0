#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "core/csv_table.h"
#include "core/data_saving.h"
#include "link/instrument_session.h"
#include "measurement/graph_widget.h"
#include "measurement/image_saving.h"
#include "widgets/user_prompts.h"

void MainWindow::reset_graph()
{
    capture_data_.reset();
    ui_.plot_widget->reset_graph();
}

QString MainWindow::default_image_output_dir() const
{
    if (config_manager_) {
        const std::optional<QString> remembered = config_manager_->get_last_image_save_folder();
        if (remembered && !remembered->isEmpty() && QFileInfo(*remembered).isDir())
            return *remembered;
    }
    // The numbering must look at the folder the save dialog opens, and a dialog cannot open a
    // folder that does not exist (a fresh account has no Pictures folder): the first that exists.
    for (const QString &folder : {QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath()})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::currentPath();
}

QString MainWindow::default_img_image_path() const
{
    return next_available_image_path(default_image_output_dir(), QStringLiteral("IMG"), 1);
}

QString MainWindow::default_screen_image_path() const
{
    const QString output_dir = default_image_output_dir();
    const QString stem = sanitize_file_stem(session_->screen().active_screen.trimmed());
    if (stem.isEmpty())
        return next_available_image_path(output_dir, QStringLiteral("IMG"), 1);
    const QString plain = QDir(output_dir).filePath(stem + QStringLiteral(".png"));
    if (!QFileInfo::exists(plain))
        return plain;
    return next_available_image_path(output_dir, stem, 1);
}

void MainWindow::persist_last_image_save_folder(const QString &file_name)
{
    const QString folder = QFileInfo(file_name).absolutePath();
    if (file_name.isEmpty() || folder.isEmpty() || !config_manager_)
        return;
    config_manager_->set_last_image_save_folder(folder);
}

void MainWindow::save_raw_data()
{
    const bool empty = !capture_data_ || capture_data_->is_null() || capture_data_->empty() ||
                       (capture_data_->is_string() && capture_data_->get<std::string>().empty());
    if (empty) {
        prompts().warning(this, tr("No Data"), tr("No data available to save."));
        return;
    }
    QString selected_filter;
    const QString csv_filter = tr("CSV Files (*.csv)");
    QString path = prompts().save_file(
        this, tr("Save Raw Data"), QString(),
        tr("JSON Files (*.json);;Text Files (*.txt)") + QStringLiteral(";;") + csv_filter, &selected_filter);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool csv = suffix == QLatin1String("csv") || (suffix.isEmpty() && selected_filter == csv_filter);
    if (csv && suffix.isEmpty())
        path += QStringLiteral(".csv");
    // The CSV holds every series the graph shows, as the JSON holds the last capture.
    const auto error = csv ? save_whole_file(path, graph_csv()) : write_raw_data(path, *capture_data_);
    if (error) {
        prompts().critical(this, tr("Error"), tr("Failed to save file") + QStringLiteral(": ") + *error);
        return;
    }
    prompts().information(this, tr("Success"), tr("Data saved successfully."));
}

QByteArray MainWindow::graph_csv() const
{
    const std::vector<TraceSeries> traces = ui_.plot_widget->shown_traces();
    QStringList names;
    for (const TraceSeries &trace : traces)
        names.append(ui_.plot_widget->series_title(trace.kind));
    return traces_csv(traces, names, tr("Time"), tr("Time of %1"));
}

void MainWindow::save_graph_image()
{
    QString selected_filter;
    QString path = prompts().save_file(this, tr("Save Graph"), default_img_image_path(),
                                       tr("PNG Files (*.png);;JPEG Files (*.jpg)"), &selected_filter);
    if (path.isEmpty())
        return;
    path = with_image_suffix(path, selected_filter);
    const QImage picture = ui_.plot_widget->toPixmap(ui_.plot_widget->width(), ui_.plot_widget->height()).toImage();
    if (const auto error = write_image(path, picture)) {
        prompts().critical(this, tr("Error"), tr("Failed to save image") + QStringLiteral(": ") + *error);
        return;
    }
    persist_last_image_save_folder(path);
    prompts().information(this, tr("Success"), tr("Image saved successfully."));
}

void MainWindow::save_screen_image()
{
    if (ui_.screen_label->pixmap().isNull()) {
        prompts().warning(this, tr("No Screen"), tr("No screen frame available to save."));
        return;
    }
    QString selected_filter;
    QString path = prompts().save_file(this, tr("Save Screen"), default_screen_image_path(),
                                       tr("PNG Files (*.png);;JPEG Files (*.jpg)"), &selected_filter);
    if (path.isEmpty())
        return;
    path = with_image_suffix(path, selected_filter);
    if (write_image(path, ui_.screen_label->grab().toImage())) {
        prompts().critical(this, tr("Error"), tr("Failed to save image"));
        return;
    }
    persist_last_image_save_folder(path);
    prompts().information(this, tr("Success"), tr("Image saved successfully."));
}
