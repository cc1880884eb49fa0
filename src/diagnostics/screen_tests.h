#pragma once

#include <QPointer>

#include "diagnostics/base_test.h"

#include <QPushButton>

// Puts one test pattern on the instrument's screen, shows the reference picture and lets the
// technician judge. No timeout: the test waits for Pass or Fail.
class BaseScreenTest : public DiagnosticTest
{
    Q_OBJECT
public:
    using DiagnosticTest::DiagnosticTest;

    std::optional<double> timeout_s() const override { return std::nullopt; }
    virtual const char *_image_name() const { return ""; }
    virtual const char *_screen_command() const { return ""; }

    void render(QVBoxLayout *layout) override;
    void clear_widget_refs() override;

    // The reference picture's file: <base>/image/<_image_name>.png.
    QString image_path() const;

    // Public so the window (and tests) can drive the verdict as the technician does.
    void pass_clicked();
    void fail_clicked();

    QPushButton *btn_pass() const { return _btn_pass; }
    QPushButton *btn_fail() const { return _btn_fail; }

    static constexpr int IMAGE_MAX_WIDTH = 512;
    static constexpr int IMAGE_MAX_HEIGHT = 256;

protected:
    void _on_start() override;
    void _on_cancel() override;
    void _on_reset() override;

private:
    void _send_screen(const char *screen);
    void _apply_button_states();

    QPointer<QPushButton> _btn_pass;
    QPointer<QPushButton> _btn_fail;
};

class ScreenAllPixelsTest : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: All Pixels"); }
    const char *_image_name() const override { return "ScreenTest_AllPixels"; }
    const char *_screen_command() const override { return "all_pixels"; }
};

class ScreenNoPixelsTest : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: No Pixels"); }
    const char *_image_name() const override { return "ScreenTest_NoPixels"; }
    const char *_screen_command() const override { return "no_pixels"; }
};

// Even rows (0, 2, ... 62) lit.
class ScreenHorizontal1Test : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: 1st Horizontal Pixels"); }
    const char *_image_name() const override { return "ScreenTest_Horizontal1"; }
    const char *_screen_command() const override { return "horizontal1st"; }
};

// Odd rows (1, 3, ... 63) lit.
class ScreenHorizontal2Test : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: 2nd Horizontal Pixels"); }
    const char *_image_name() const override { return "ScreenTest_Horizontal2"; }
    const char *_screen_command() const override { return "horizontal2nd"; }
};

// Even columns (0, 2, ... 126) lit.
class ScreenVertical1Test : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: 1st Vertical Pixels"); }
    const char *_image_name() const override { return "ScreenTest_Vertical1"; }
    const char *_screen_command() const override { return "vertical1st"; }
};

// Odd columns (1, 3, ... 127) lit.
class ScreenVertical2Test : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: 2nd Vertical Pixels"); }
    const char *_image_name() const override { return "ScreenTest_Vertical2"; }
    const char *_screen_command() const override { return "vertical2nd"; }
};
