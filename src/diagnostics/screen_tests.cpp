#include "diagnostics/screen_tests.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_paths.h"

namespace {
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
    return QDir(app_base_dir()).filePath(QStringLiteral("image/%1.png").arg(QLatin1String(_image_name())));
}

void BaseScreenTest::render(QVBoxLayout *layout)
{
    auto *picture = _make_label();
    const QPixmap pixmap(image_path());
    if (pixmap.isNull()) {
        picture->setText(QStringLiteral("(Image not found: ") + QLatin1String(_image_name()) + QStringLiteral(")"));
    } else {
        picture->setPixmap(
            pixmap.scaled(IMAGE_MAX_WIDTH, IMAGE_MAX_HEIGHT, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    layout->addWidget(picture, 0, Qt::AlignCenter);
    layout->addWidget(_make_label(tr("Verify that the device screen matches the image above.")));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    row->setAlignment(Qt::AlignCenter);
    _btn_pass = new QPushButton(QStringLiteral("✓ ") + tr("Pass"));
    _btn_fail = new QPushButton(QStringLiteral("✗ ") + tr("Fail"));
    _btn_pass->setFixedWidth(120);
    _btn_fail->setFixedWidth(120);
    _btn_pass->setStyleSheet(verdict_button_style("#2e7d32", "#388e3c"));
    _btn_fail->setStyleSheet(verdict_button_style("#c62828", "#d32f2f"));
    connect(_btn_pass, &QPushButton::clicked, this, &BaseScreenTest::pass_clicked);
    connect(_btn_fail, &QPushButton::clicked, this, &BaseScreenTest::fail_clicked);
    row->addWidget(_btn_pass);
    row->addWidget(_btn_fail);
    layout->addLayout(row);
    _apply_button_states();
}

void BaseScreenTest::clear_widget_refs()
{
    DiagnosticTest::clear_widget_refs();
    _btn_pass = nullptr;
    _btn_fail = nullptr;
}

void BaseScreenTest::_on_start()
{
    if (*_screen_command())
        _send_screen(_screen_command());
    _apply_button_states();
}

void BaseScreenTest::_on_cancel()
{
    _send_screen("main");
    _apply_button_states();
}

void BaseScreenTest::_on_reset()
{
    _apply_button_states();
}

void BaseScreenTest::pass_clicked()
{
    _stop_timeout();
    _set_status(TestStatus::SUCCESS);
    _send_screen("main");
    _apply_button_states();
}

void BaseScreenTest::fail_clicked()
{
    _stop_timeout();
    _set_status(TestStatus::FAILED);
    _send_screen("main");
    _apply_button_states();
}

void BaseScreenTest::_send_screen(const char *screen)
{
    _send(DeviceMessage::object({{"ui", DeviceMessage::object({{"screen", screen}})}}));
}

void BaseScreenTest::_apply_button_states()
{
    const bool running = _status == TestStatus::RUNNING;
    if (_btn_pass)
        _btn_pass->setEnabled(running);
    if (_btn_fail)
        _btn_fail->setEnabled(running);
}
