#include "app/main_window.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <string_view>
#include <utility>

#include "app/app_log.h"
#include "link/instrument_session.h"
#include "mirror/screen_frame.h"

namespace {
const char *const kHighlightStyle = "background-color: green;";
} // namespace

void MainWindow::show_screen_frame(const protocol::ScreenUpdate &update)
{
    // The session has taken the mode, the screen and whether it may be switched, and the tool
    // windows have seen the screen.
    update_tool_button_states();

    const std::pair<const std::optional<bool> &, QPushButton *> highlights[] = {{update.keys.up, ui_.btn_up},
                                                                                {update.keys.down, ui_.btn_down},
                                                                                {update.keys.back, ui_.btn_left},
                                                                                {update.keys.enter, ui_.btn_right},
                                                                                {update.keys.start, ui_.btn_start}};
    for (const auto &[pressed, button] : highlights) {
        if (!pressed)
            continue;
        // The flags come with every frame; re-applying an unchanged sheet would re-polish the
        // button and render its background afresh each time.
        const QString style = *pressed ? QString::fromLatin1(kHighlightStyle) : QString();
        if (button->styleSheet() != style)
            button->setStyleSheet(style);
    }

    if (!update.frame_announced || !update.frame_hex)
        return;
    const std::string &hex = *update.frame_hex;
    if (hex.size() != static_cast<std::size_t>(kScreenFrameHexDigits))
        return;
    QString error;
    const QImage picture = screen_frame_from_hex(std::string_view(hex), &error);
    if (picture.isNull()) {
        qCWarning(lcApp).noquote() << QStringLiteral("Frame error: ") + error;
        return;
    }
    ui_.screen_label->setPixmap(QPixmap::fromImage(picture));
}

void MainWindow::send_ui_command(const QString &command)
{
    send({{"ui", command.toStdString()}});
}

void MainWindow::toggle_expert_mode()
{
    // Leaving the expert mode leaves the service mode too.
    set_modes(!expert_mode_, expert_mode_ ? false : service_mode_);
}

void MainWindow::toggle_service_mode()
{
    set_modes(!service_mode_, !service_mode_);
}

void MainWindow::set_modes(bool expert, bool service)
{
    expert_mode_ = expert;
    service_mode_ = service;
    // update_mode_ui asks for the log status when service mode is on.
    update_mode_ui();
    refresh_pulse_status_ui();
}
