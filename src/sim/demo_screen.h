#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The demo instrument's 128 x 64 screen: a one-bit canvas with a small 3 x 5 font, and the
// pictures of the instrument's screens and test patterns drawn on it. The frame text is the one
// the instrument sends: 8 pages of 128 column bytes, bit 0 the top row of the page, as hex.

class DemoCanvas
{
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 64;

    void clear(bool lit = false);
    void set(int x, int y, bool lit = true);
    bool lit(int x, int y) const;
    void fill_rect(int x, int y, int w, int h, bool lit = true);
    void invert_rect(int x, int y, int w, int h);
    void frame_rect(int x, int y, int w, int h);
    // Draws text in the 3 x 5 font (letters shown in capitals), each pixel `scale` x `scale`;
    // returns the x after the last character.
    int text(int x, int y, std::string_view text, int scale = 1);
    static int text_width(std::string_view text, int scale = 1);
    // The frame as the instrument sends it: 2048 lower-case hexadecimal digits.
    std::string frame_hex() const;
    const std::array<std::uint8_t, kWidth * kHeight / 8> &pages() const { return pages_; }

private:
    std::array<std::uint8_t, kWidth * kHeight / 8> pages_{};
};

// What the screens show; filled by the demo instrument from its own state.
struct DemoScreenView
{
    std::string screen = "main";
    int cursor = 0; // highlighted line of the menu shown
    bool test_running = false;
    int success = 0;
    int failed = 0;
    int total = 0;
    std::string last_result;  // "452 MOHM  96.5 US", or empty
    std::string load = "INJ"; // what is connected to the outputs
    double boost_a = 10.0;    // cycle test
    double hold_a = 5.0;
    int length_us = 500;
    int count = 50;
    int ppm = 300;
    double ahe_current_a = 6.0; // AHE
    double ahe_time_s = 1.0;
    double ahe_slope_pct = 10.0;
    int brightness = 200; // settings
    int sleep_minutes = 10;
    std::string language = "en";
};

// The entries of the main menu, in order; `enter` on one opens the screen of the same name.
inline constexpr std::array<std::string_view, 4> kDemoMainMenu{"USB Mode", "Cycle Test", "AHE", "Settings"};

bool is_demo_pattern_screen(std::string_view screen);
// Draws the named screen (or pattern) onto `canvas`; an unknown name shows the main screen.
void draw_demo_screen(const DemoScreenView &view, DemoCanvas &canvas);

// The main screen's status line when no test runs: the load and the last result where both fit
// the screen's width, else the result alone (the menu names the load), so no unit is cut off.
std::string demo_main_status_line(const DemoScreenView &view);
