/*
 * Declares the screen-pattern tests. BaseScreenTest holds the whole flow, and each subclass
 * supplies only a display name, the name of its reference picture and the command that puts the
 * pattern on the instrument. The base class returns empty strings for both hooks, so a plain
 * BaseScreenTest sends no pattern and shows a "not found" placeholder. The Pass and Fail buttons
 * are held through QPointer, so they read as null once Qt deletes them, and outside code reaches
 * them through two accessors. Reference pictures are drawn inside a box of kImageMaxWidth by
 * kImageMaxHeight pixels.
 */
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

    void render(QVBoxLayout *layout) override;
    void clear_widget_refs() override;

    // Null before render and after clear_widget_refs, so a caller must check the pointer before
    // using it.
    QPushButton *btn_pass() const { return btn_pass_; }
    QPushButton *btn_fail() const { return btn_fail_; }

    // The box the reference picture is scaled into, in pixels, with its aspect ratio kept.
    static constexpr int kImageMaxWidth = 512;
    static constexpr int kImageMaxHeight = 256;

protected:
    // The picture's base name, without folder or extension; image_path adds both.
    virtual const char *image_name() const { return ""; }
    // The value sent as the "screen" field when the test starts; an empty string means nothing is
    // sent.
    virtual const char *screen_command() const { return ""; }

    void on_start() override;
    void on_cancel() override;
    void on_reset() override;

private:
    // The reference picture's file: <base>/image/<image_name>.png.
    QString image_path() const;
    void pass_clicked();
    void fail_clicked();
    // Wraps the name as {"ui": {"screen": name}} and sends it to the device.
    void send_screen(const char *screen);
    void apply_button_states();

    // QPointer, so a button deleted together with its page reads as null instead of dangling.
    QPointer<QPushButton> btn_pass_;
    QPointer<QPushButton> btn_fail_;
};

class ScreenAllPixelsTest : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    // QT_TRANSLATE_NOOP only marks the text for translation in the DiagnosticTest context and
    // returns it unchanged.
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: All Pixels"); }

protected:
    // The image name and the screen command are set together in each subclass. Changing one
    // without the other shows a picture that does not match the pattern on the device.
    const char *image_name() const override { return "ScreenTest_AllPixels"; }
    const char *screen_command() const override { return "all_pixels"; }
};

class ScreenNoPixelsTest : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: No Pixels"); }

protected:
    const char *image_name() const override { return "ScreenTest_NoPixels"; }
    const char *screen_command() const override { return "no_pixels"; }
};

// Even rows (0, 2, ... 62) lit.
class ScreenHorizontal1Test : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: 1st Horizontal Pixels"); }

protected:
    const char *image_name() const override { return "ScreenTest_Horizontal1"; }
    const char *screen_command() const override { return "horizontal1st"; }
};

// Odd rows (1, 3, ... 63) lit.
class ScreenHorizontal2Test : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: 2nd Horizontal Pixels"); }

protected:
    const char *image_name() const override { return "ScreenTest_Horizontal2"; }
    const char *screen_command() const override { return "horizontal2nd"; }
};

// Even columns (0, 2, ... 126) lit.
class ScreenVertical1Test : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: 1st Vertical Pixels"); }

protected:
    const char *image_name() const override { return "ScreenTest_Vertical1"; }
    const char *screen_command() const override { return "vertical1st"; }
};

// Odd columns (1, 3, ... 127) lit.
class ScreenVertical2Test : public BaseScreenTest
{
public:
    using BaseScreenTest::BaseScreenTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Screen: 2nd Vertical Pixels"); }

protected:
    const char *image_name() const override { return "ScreenTest_Vertical2"; }
    const char *screen_command() const override { return "vertical2nd"; }
};
