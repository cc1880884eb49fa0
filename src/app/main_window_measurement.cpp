/*
 * Saves what the main window shows: the captured data as JSON, text or CSV, the graph and the
 * mirrored screen as PNG or JPEG; it also clears the captures. Each save asks for a path through
 * prompts(), returns quietly when the dialog gives an empty path, and reports failure or success
 * in a message box. The folder is remembered through file_folders only after a write succeeds.
 * Default image names are numbered in the folder file_folders::start_folder() gives, the same
 * folder the save dialog opens in. graph_csv turns the session's traces into CSV, using the plot's
 * series titles as headers.
 */
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "core/csv_table.h"
#include "core/data_saving.h"
#include "core/measurement_format.h"
#include "link/instrument_session.h"
#include "measurement/graph_widget.h"
#include "measurement/image_saving.h"
#include "widgets/file_folders.h"
#include "widgets/user_prompts.h"

void MainWindow::reset_graph()
{
    // Empties the session's capture store; until new captures arrive, save_raw_data warns that
    // there is no data.
    session_->captures()->clear();
}

QString MainWindow::default_image_output_dir() const
{
    // The numbering must look at the folder the save dialog opens.
    return file_folders::start_folder();
}

QString MainWindow::default_img_image_path() const
{
    // Uses the stem IMG numbered from 1; how the free number is found is up to
    // next_available_image_path.
    return next_available_image_path(default_image_output_dir(), QStringLiteral("IMG"), 1);
}

QString MainWindow::default_screen_image_path() const
{
    const QString output_dir = default_image_output_dir();
    // The active screen's name, trimmed and sanitized, becomes the stem; if nothing is left, the
    // IMG numbering is used instead.
    const QString stem = sanitize_file_stem(session_->screen().active_screen.trimmed());
    if (stem.isEmpty())
        return next_available_image_path(output_dir, QStringLiteral("IMG"), 1);
    // The plain "<stem>.png" is offered while no such file exists; once one does, the stem is
    // numbered like IMG.
    const QString plain = QDir(output_dir).filePath(stem + QStringLiteral(".png"));
    if (!QFileInfo::exists(plain))
        return plain;
    return next_available_image_path(output_dir, stem, 1);
}

void MainWindow::persist_last_image_save_folder(const QString &file_name)
{
    file_folders::remember(file_name);
}

void MainWindow::save_raw_data()
{
    const CaptureStore *captures = session_->captures();
    // With an empty store the method warns and returns before any dialog opens.
    if (captures->empty()) {
        prompts().warning(this, tr("No Data"), tr("No data available to save."));
        return;
    }
    // The CSV for a spreadsheet in this language is offered only where it differs from the plain one.
    const CsvStyle local_style = csv_style_for_language(configured_language());
    const QString json_filter = tr("JSON Files (*.json)");
    const QString text_filter = tr("Text Files (*.txt)");
    const QString csv_filter = tr("CSV Files (*.csv)");
    const QString local_csv_filter =
        tr("CSV for a Spreadsheet in This Language, Semicolons and Decimal Commas (*.csv)");
    QStringList filters{json_filter, text_filter, csv_filter};
    if (local_style != CsvStyle{})
        filters.append(local_csv_filter);
    // The dialog fills this with the filter text the user picked, which is compared below against
    // the same translated strings.
    QString selected_filter;
    QString path = prompts().save_file(this, tr("Save Raw Data"), file_folders::start_folder(),
                                       filters.join(QStringLiteral(";;")), &selected_filter);
    if (path.isEmpty())
        return;
    // The file gets the suffix of the type chosen unless it already ends in one of the offered
    // ones; the suffix then decides what is written.
    QString suffix = QFileInfo(path).suffix().toLower();
    // Example: "run1" under the CSV filter becomes "run1.csv"; "run1.JSON" keeps its name and is
    // written as JSON because the suffix is lowercased; "run1.dat" under the Text filter becomes
    // "run1.dat.txt".
    if (suffix != QLatin1String("json") && suffix != QLatin1String("txt") && suffix != QLatin1String("csv")) {
        // Any other filter text, including an empty one, falls through to json.
        suffix = selected_filter == text_filter                                         ? QStringLiteral("txt")
                 : selected_filter == csv_filter || selected_filter == local_csv_filter ? QStringLiteral("csv")
                                                                                        : QStringLiteral("json");
        path += QLatin1Char('.') + suffix;
    }
    const bool csv = suffix == QLatin1String("csv");
    // The CSV and the JSON hold the same series: every one the graph shows.
    const CsvStyle style = selected_filter == local_csv_filter ? local_style : CsvStyle{};
    // Both .json and .txt go through write_raw_data with the store's raw data; only .csv is built
    // from the graph's series.
    const auto error = csv ? save_whole_file(path, graph_csv(style)) : write_raw_data(path, captures->raw_data());
    if (error) {
        prompts().critical(this, tr("Error"), tr("Failed to save file") + QStringLiteral(": ") + *error);
        return;
    }
    file_folders::remember(path);
    prompts().information(this, tr("Success"), tr("The data was saved as %1.").arg(QDir::toNativeSeparators(path)));
}

QByteArray MainWindow::graph_csv(const CsvStyle &style) const
{
    // The headers' unit symbols are the panel's ("А", "с" in Russian); the values stay in SI units.
    const QString language = configured_language();
    // traces is a local copy, so relabelling its units here leaves the store's series untouched.
    std::vector<TraceSeries> traces = session_->captures()->traces();
    QStringList names;
    for (TraceSeries &trace : traces) {
        // names stays parallel to traces, with one title per series in the same order.
        names.append(ui_.plot_widget->series_title(trace.kind));
        trace.unit = format_unit(trace.unit, QString(), language);
    }
    return traces_csv(traces, names, tr("Time"), tr("Time of %1"), style,
                      format_unit(QStringLiteral("s"), QString(), language));
}

void MainWindow::save_graph_image()
{
    QString selected_filter;
    QString path = prompts().save_file(this, tr("Save Graph"), default_img_image_path(),
                                       tr("PNG Files (*.png);;JPEG Files (*.jpg)"), &selected_filter);
    if (path.isEmpty())
        return;
    path = with_image_suffix(path, selected_filter);
    // Renders the plot at its current on-screen width and height.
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
    // A null pixmap means no frame has been shown yet, so there is nothing to save.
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
    // Grabs the label as it is drawn, rather than the pixmap stored in it.
    if (write_image(path, ui_.screen_label->grab().toImage())) {
        prompts().critical(this, tr("Error"), tr("Failed to save image"));
        return;
    }
    persist_last_image_save_folder(path);
    prompts().information(this, tr("Success"), tr("Image saved successfully."));
}
