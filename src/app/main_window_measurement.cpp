#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "core/data_saving.h"
#include "measurement/graph_widget.h"
#include "measurement/image_saving.h"
#include "measurement/measurement_panel.h"
#include "widgets/user_prompts.h"

void MainWindow::update_measurement_ui()
{
    update_measurement_ui_values(this);
}

void MainWindow::reset_graph()
{
    current_capture_data.reset();
    if (plot_widget)
        plot_widget->reset_graph();
}

void MainWindow::clear_capture_graph()
{
    current_capture_data.reset();
    if (plot_widget)
        plot_widget->reset_graph();
}

QString MainWindow::_sanitize_file_stem(const QString &text)
{
    return sanitize_file_stem(text);
}

QString MainWindow::_next_available_image_path(const QString &output_dir, const QString &base_name, int start_index)
{
    return next_available_image_path(output_dir, base_name, start_index);
}

QString MainWindow::_default_image_output_dir() const
{
    if (config_manager) {
        const std::optional<QString> remembered = config_manager->get_last_image_save_folder();
        if (remembered && !remembered->isEmpty() && QFileInfo(*remembered).isDir())
            return *remembered;
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::currentPath() : pictures;
}

QString MainWindow::_default_img_image_path() const
{
    return _next_available_image_path(_default_image_output_dir(), QStringLiteral("IMG"), 1);
}

QString MainWindow::_default_screen_image_path() const
{
    const QString output_dir = _default_image_output_dir();
    const QString stem = _sanitize_file_stem(ActiveScreen.trimmed());
    if (stem.isEmpty())
        return _next_available_image_path(output_dir, QStringLiteral("IMG"), 1);
    const QString plain = QDir(output_dir).filePath(stem + QStringLiteral(".png"));
    if (!QFileInfo::exists(plain))
        return plain;
    return _next_available_image_path(output_dir, stem, 1);
}

void MainWindow::_persist_last_image_save_folder(const QString &file_name)
{
    const QString folder = QFileInfo(file_name).absolutePath();
    if (file_name.isEmpty() || folder.isEmpty() || !config_manager)
        return;
    config_manager->set_last_image_save_folder(folder);
}

void MainWindow::save_raw_data()
{
    const bool empty = !current_capture_data || current_capture_data->is_null() || current_capture_data->empty() ||
                       (current_capture_data->is_string() && current_capture_data->get<std::string>().empty());
    if (empty) {
        prompts().warning(this, tr("No Data"), tr("No data available to save."));
        return;
    }
    const QString path = prompts().save_file(this, tr("Save Raw Data"), QString(),
                                             tr("JSON Files (*.json);;Text Files (*.txt)"), nullptr);
    if (path.isEmpty())
        return;
    if (const auto error = write_raw_data(path, *current_capture_data)) {
        prompts().critical(this, tr("Error"), tr("Failed to save file") + QStringLiteral(": ") + *error);
        return;
    }
    prompts().information(this, tr("Success"), tr("Data saved successfully."));
}

void MainWindow::save_graph_image()
{
    QString selected_filter;
    QString path = prompts().save_file(this, tr("Save Graph"), _default_img_image_path(),
                                       tr("PNG Files (*.png);;JPEG Files (*.jpg)"), &selected_filter);
    if (path.isEmpty())
        return;
    path = with_image_suffix(path, selected_filter);
    const QImage picture = plot_widget->toPixmap(plot_widget->width(), plot_widget->height()).toImage();
    if (const auto error = write_image(path, picture)) {
        prompts().critical(this, tr("Error"), tr("Failed to save image") + QStringLiteral(": ") + *error);
        return;
    }
    _persist_last_image_save_folder(path);
    prompts().information(this, tr("Success"), tr("Image saved successfully."));
}

void MainWindow::save_screen_image()
{
    if (!screen_label || screen_label->pixmap().isNull()) {
        prompts().warning(this, tr("No Screen"), tr("No screen frame available to save."));
        return;
    }
    QString selected_filter;
    QString path = prompts().save_file(this, tr("Save Screen"), _default_screen_image_path(),
                                       tr("PNG Files (*.png);;JPEG Files (*.jpg)"), &selected_filter);
    if (path.isEmpty())
        return;
    path = with_image_suffix(path, selected_filter);
    if (write_image(path, screen_label->grab().toImage())) {
        prompts().critical(this, tr("Error"), tr("Failed to save image"));
        return;
    }
    _persist_last_image_save_folder(path);
    prompts().information(this, tr("Success"), tr("Image saved successfully."));
}
