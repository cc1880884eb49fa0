/*
 * Builds the page every screen test shares and turns the technician's verdict into a test status.
 * render lays out the scaled reference picture, an instruction line and a Pass/Fail pair, and the
 * lifecycle hooks tell the instrument which screen to show. on_start sends the subclass's pattern
 * command only when it is non-empty; Pass, Fail and cancel each send the device back to its "main"
 * screen. The two buttons are enabled only while the status is Running, and apply_button_states
 * runs after every transition so the buttons follow the status. clear_widget_refs nulls the button
 * pointers, so later transitions skip the buttons once the page is gone.
 */
#include "diagnostics/screen_tests.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_paths.h"

namespace {
// Builds one style sheet for a verdict button from its normal and hover colours. A disabled button
// turns grey whatever its colours, so a test that is not running shows grey buttons.
QString verdict_button_style(const char *normal, const char *hover)
{
    return QStringLiteral("QPushButton { background-color: %1; color: white; padding: 8px; }"
                          "QPushButton:hover { background-color: %2; }"
                          "QPushButton:disabled { background-color: #aaa; }")
        .arg(QLatin1String(normal), QLatin1String(hover));
}
} // namespace

QString BaseScreenTest::image_path() const
{
    return QDir(app_base_dir()).filePath(QStringLiteral("image/%1.png").arg(QLatin1String(image_name())));
}

void BaseScreenTest::render(QVBoxLayout *layout)
{
    auto *picture = make_label();
    const QPixmap pixmap(image_path());
    // A missing or unreadable file gives a text placeholder that names the expected image instead
    // of an empty label.
    if (pixmap.isNull()) {
        picture->setText(tr("(Image not found: %1)").arg(QLatin1String(image_name())));
    } else {
        // Scaled to fit inside kImageMaxWidth by kImageMaxHeight with the aspect ratio kept, so a
        // 1024×256 picture becomes 512×128.
        picture->setPixmap(
            pixmap.scaled(kImageMaxWidth, kImageMaxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    layout->addWidget(picture, 0, Qt::AlignCenter);
    layout->addWidget(make_label(tr("Verify that the device screen matches the image above.")));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    row->setAlignment(Qt::AlignCenter);
    btn_pass_ = new QPushButton(QStringLiteral("✓ ") + tr("Pass"));
    btn_fail_ = new QPushButton(QStringLiteral("✗ ") + tr("Fail"));
    btn_pass_->setFixedWidth(120);
    btn_fail_->setFixedWidth(120);
    btn_pass_->setStyleSheet(verdict_button_style("#2e7d32", "#388e3c"));
    btn_fail_->setStyleSheet(verdict_button_style("#c62828", "#d32f2f"));
    connect(btn_pass_, &QPushButton::clicked, this, &BaseScreenTest::pass_clicked);
    connect(btn_fail_, &QPushButton::clicked, this, &BaseScreenTest::fail_clicked);
    row->addWidget(btn_pass_);
    row->addWidget(btn_fail_);
    layout->addLayout(row);
    // render may run after the test has started or finished, so the new buttons take the current
    // status at once.
    apply_button_states();
}

void BaseScreenTest::clear_widget_refs()
{
    DiagnosticTest::clear_widget_refs();
    btn_pass_ = nullptr;
    btn_fail_ = nullptr;
}

void BaseScreenTest::on_start()
{
    // The base class returns an empty command, so a test without a pattern sends nothing on start
    // but still updates its buttons.
    if (*screen_command())
        send_screen(screen_command());
    apply_button_states();
}

void BaseScreenTest::on_cancel()
{
    send_screen("main");
    apply_button_states();
}

void BaseScreenTest::on_reset()
{
    apply_button_states();
}

void BaseScreenTest::pass_clicked()
{
    // Any pending timeout is stopped before the status is set, so the technician's verdict is the
    // one that stays.
    stop_timeout();
    set_status(TestStatus::Success);
    send_screen("main");
    apply_button_states();
}

void BaseScreenTest::fail_clicked()
{
    stop_timeout();
    set_status(TestStatus::Failed);
    send_screen("main");
    apply_button_states();
}

void BaseScreenTest::send_screen(const char *screen)
{
    send(DeviceMessage::object({{"ui", DeviceMessage::object({{"screen", screen}})}}));
}

void BaseScreenTest::apply_button_states()
{
    const bool running = status() == TestStatus::Running;
    // Each button is checked because it exists only after render and is null after
    // clear_widget_refs or once Qt has deleted it.
    if (btn_pass_)
        btn_pass_->setEnabled(running);
    if (btn_fail_)
        btn_fail_->setEnabled(running);
}
