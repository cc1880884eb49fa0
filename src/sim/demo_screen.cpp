/*
 * Renders the demo instrument's screens onto a 128 x 64 one-bit canvas kept as eight pages of 128
 * column bytes. draw_demo_screen clears the canvas, then either fills a test pattern pixel by
 * pixel or draws a screen built from a centred title, text lines, a list whose cursor line is
 * inverted, and an inverted status bar made from the view's counters. Text comes from a 3 x 5 font
 * looked up per character and drawn in square blocks of `scale` pixels. frame_hex turns the same
 * pages into the hex text the instrument sends.
 */
#include "sim/demo_screen.h"

#include <cctype>
#include <cstdio>

namespace {

// A glyph is drawn from a 3-wide, 5-high grid; kAdvance adds one blank column, so characters start
// 4 pixels apart at scale 1.
constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;
constexpr int kAdvance = kGlyphWidth + 1;

// Pairs a character with its pixel rows; the row string is read at index row * 3 + column, and '1'
// lights that pixel.
struct Glyph
{
    char ch;
    const char *rows; // 15 digits: five rows of three pixels, top row first
};

// A 3 x 5 font, enough for the instrument's menus and numbers.
constexpr Glyph kFont[] = {
    {'0', "111101101101111"}, {'1', "010110010010111"},  {'2', "111001111100111"}, {'3', "111001111001111"},
    {'4', "101101111001001"}, {'5', "111100111001111"},  {'6', "111100111101111"}, {'7', "111001010010010"},
    {'8', "111101111101111"}, {'9', "111101111001111"},  {'A', "010101111101101"}, {'B', "110101110101110"},
    {'C', "011100100100011"}, {'D', "110101101101110"},  {'E', "111100110100111"}, {'F', "111100110100100"},
    {'G', "011100101101011"}, {'H', "101101111101101"},  {'I', "111010010010111"}, {'J', "001001001101010"},
    {'K', "101101110101101"}, {'L', "100100100100111"},  {'M', "101111111101101"}, {'N', "110101101101101"},
    {'O', "010101101101010"}, {'P', "110101110100100"},  {'Q', "010101101110011"}, {'R', "110101110101101"},
    {'S', "011100010001110"}, {'T', "111010010010010"},  {'U', "101101101101111"}, {'V', "101101101101010"},
    {'W', "101101111111101"}, {'X', "101101010101101"},  {'Y', "101101010010010"}, {'Z', "111001010100111"},
    {'.', "000000000000010"}, {':', "000010000010000"},  {'-', "000000111000000"}, {'/', "001001010100100"},
    {'%', "101001010100101"}, {'(', "010100100100010"},  {')', "010001001001010"}, {'>', "100010001010100"},
    {'<', "001010100010001"}, {'+', "000010111010000"},  {'=', "000111000111000"}, {'!', "010010010000010"},
    {'?', "110001010000010"}, {',', "000000000010100"},  {'_', "000000000000111"}, {'*', "101010101000000"},
    {'#', "101111101111101"}, {'\'', "010010000000000"},
};

// Searches the font after converting to upper case, so 'a' draws as 'A'; a null result draws
// nothing, but DemoCanvas::text still advances past it.
const char *glyph_rows(char ch)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const Glyph &glyph : kFont)
        if (glyph.ch == upper)
            return glyph.rows;
    return nullptr; // space and anything unknown stay blank
}

// Fills a 48-byte buffer, so longer output is cut off; the pattern must take exactly one double.
std::string format(const char *pattern, double value)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Same as format but for a pattern that takes one int; output past 47 characters is cut off.
std::string format_int(const char *pattern, int value)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Centres the title at scale 2, e.g. "AHE" is 3 * 4 * 2 - 2 = 22 pixels wide, so it starts at x =
// (128 - 22) / 2 = 53; the rule at y 12 sits just under the 10-pixel-high text drawn from y 1.
void title(DemoCanvas &canvas, std::string_view text)
{
    const int width = DemoCanvas::text_width(text, 2);
    canvas.text((DemoCanvas::kWidth - width) / 2, 1, text, 2);
    canvas.fill_rect(0, 12, DemoCanvas::kWidth, 1);
}

// While running, the first count is pulses played (success + failed) against the planned total,
// e.g. 3 passed and 1 failed of 50 gives "RUN 4/50  OK 3 F 1"; once finished, the share is passed
// over played, so a canceled run reads "DONE 3/4  FAILED".
std::string progress_line(const DemoScreenView &view)
{
    if (view.test_running)
        return "RUN " + std::to_string(view.success + view.failed) + "/" + std::to_string(view.total) + "  OK " +
               std::to_string(view.success) + " F " + std::to_string(view.failed);
    if (view.total > 0)
        return "DONE " + std::to_string(view.success) + "/" + std::to_string(view.success + view.failed) +
               (view.failed > 0 ? "  FAILED" : "  PASSED");
    return "READY - PRESS START";
}

// A lit bar along the bottom with the text in dark letters.
void status_bar(DemoCanvas &canvas, const std::string &text)
{
    // The bar is cleared, the text drawn lit, and then the whole band inverted, which leaves a lit
    // bar with dark letters; this order is what makes the letters come out dark.
    canvas.fill_rect(0, 56, DemoCanvas::kWidth, 8, false);
    canvas.text(2, 57, text);
    canvas.invert_rect(0, 56, DemoCanvas::kWidth, 8);
}

void draw_list(DemoCanvas &canvas, const std::string *lines, int count, int cursor)
{
    // Rows are 8 pixels apart from y 16; text is drawn 1 pixel below the row's top, so the 7-pixel
    // inverted band frames its 5-pixel letters. A cursor outside 0..count-1 highlights nothing.
    for (int i = 0; i < count; ++i) {
        const int y = 16 + i * 8;
        canvas.text(4, y + 1, lines[i]);
        if (i == cursor)
            canvas.invert_rect(0, y, DemoCanvas::kWidth, 7);
    }
}

void draw_pattern(std::string_view screen, DemoCanvas &canvas)
{
    // Every pixel is set explicitly; "no_pixels" matches no branch, so it ends fully unlit.
    for (int y = 0; y < DemoCanvas::kHeight; ++y)
        for (int x = 0; x < DemoCanvas::kWidth; ++x) {
            bool on = false;
            if (screen == "all_pixels")
                on = true;
            else if (screen == "horizontal1st")
                on = y % 2 == 0;
            else if (screen == "horizontal2nd")
                on = y % 2 == 1;
            else if (screen == "vertical1st")
                on = x % 2 == 0;
            else if (screen == "vertical2nd")
                on = x % 2 == 1;
            canvas.set(x, y, on);
        }
}

} // namespace

// 0xff in every page byte lights all eight rows of every column.
void DemoCanvas::clear(bool lit)
{
    pages_.fill(lit ? 0xff : 0x00);
}

void DemoCanvas::set(int x, int y, bool lit)
{
    // Points off the canvas are ignored, so every drawing call is clipped here.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        return;
    // Byte index is page (y / 8) times 128 plus x, bit y % 8; e.g. (5, 10) is byte 133, bit 2.
    std::uint8_t &byte = pages_[(y / 8) * kWidth + x];
    const auto bit = static_cast<std::uint8_t>(1u << (y % 8));
    byte = lit ? (byte | bit) : (byte & ~bit);
}

bool DemoCanvas::lit(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        return false;
    return (pages_[(y / 8) * kWidth + x] >> (y % 8)) & 1u;
}

// Each pixel goes through set, so parts off screen are clipped and a zero or negative width or
// height draws nothing.
void DemoCanvas::fill_rect(int x, int y, int w, int h, bool lit)
{
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            set(column, row, lit);
}

void DemoCanvas::invert_rect(int x, int y, int w, int h)
{
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            set(column, row, !lit(column, row));
}

// Draws the four 1-pixel edges; the corners are set twice with the same value.
void DemoCanvas::frame_rect(int x, int y, int w, int h)
{
    fill_rect(x, y, w, 1);
    fill_rect(x, y + h - 1, w, 1);
    fill_rect(x, y, 1, h);
    fill_rect(x + w - 1, y, 1, h);
}

// Every character, even a blank or unknown one, advances the cursor; the returned x includes the
// gap after the last character.
int DemoCanvas::text(int x, int y, std::string_view text, int scale)
{
    for (const char ch : text) {
        if (const char *rows = glyph_rows(ch))
            for (int row = 0; row < kGlyphHeight; ++row)
                for (int column = 0; column < kGlyphWidth; ++column)
                    if (rows[row * kGlyphWidth + column] == '1')
                        fill_rect(x + column * scale, y + row * scale, scale, scale);
        x += kAdvance * scale;
    }
    return x;
}

int DemoCanvas::text_width(std::string_view text, int scale)
{
    // The gap after the last character is not counted: "AB" at scale 1 is 2 * 4 - 1 = 7 pixels.
    return text.empty() ? 0 : static_cast<int>(text.size()) * kAdvance * scale - scale;
}

// Each byte is written high nibble first, so 1024 page bytes give 2048 digits in page order.
std::string DemoCanvas::frame_hex() const
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(pages_.size() * 2, '0');
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        hex[2 * i] = kDigits[pages_[i] >> 4];
        hex[2 * i + 1] = kDigits[pages_[i] & 0x0f];
    }
    return hex;
}

// Lists all six pattern names, including "no_pixels", which draw_pattern leaves blank.
bool is_demo_pattern_screen(std::string_view screen)
{
    return screen == "all_pixels" || screen == "no_pixels" || screen == "horizontal1st" || screen == "horizontal2nd" ||
           screen == "vertical1st" || screen == "vertical2nd";
}

void draw_demo_screen(const DemoScreenView &view, DemoCanvas &canvas)
{
    canvas.clear();
    if (is_demo_pattern_screen(view.screen)) {
        draw_pattern(view.screen, canvas);
        return;
    }
    if (view.screen == "USB Mode") {
        title(canvas, "USB MODE");
        canvas.text(4, 17, "CONNECTED TO PC");
        canvas.text(4, 25, "PULSE LIBRARY ON PC");
        canvas.text(4, 33, "LOAD: " + view.load);
        if (!view.last_result.empty())
            canvas.text(4, 41, view.last_result);
        // The bar shows progress while a test runs or after one has finished; otherwise it shows
        // how to leave USB mode.
        status_bar(canvas, view.test_running || view.total > 0 ? progress_line(view) : "BACK: LEAVE USB MODE");
        return;
    }
    if (view.screen == "Cycle Test") {
        title(canvas, "CYCLE TEST");
        canvas.text(4, 16, format("BOOST  %.1f A", view.boost_a));
        canvas.text(4, 23, format("HOLD   %.1f A", view.hold_a));
        canvas.text(4, 30, format_int("LENGTH %d US", view.length_us));
        canvas.text(4, 37, format_int("COUNT  %d", view.count) + format_int("  PPM %d", view.ppm));
        if (!view.last_result.empty())
            canvas.text(4, 45, view.last_result);
        status_bar(canvas, progress_line(view));
        return;
    }
    if (view.screen == "AHE") {
        title(canvas, "AHE");
        canvas.text(4, 17, format("CURRENT %.1f A", view.ahe_current_a));
        canvas.text(4, 25, format("LENGTH  %.1f S", view.ahe_time_s));
        canvas.text(4, 33, format("SLOPE   %.1f %%", view.ahe_slope_pct));
        if (!view.last_result.empty())
            canvas.text(4, 44, view.last_result);
        status_bar(canvas, progress_line(view));
        return;
    }
    if (view.screen == "Settings") {
        title(canvas, "SETTINGS");
        const std::string lines[] = {format_int("BRIGHTNESS %d", view.brightness),
                                     format_int("SLEEP %d MIN", view.sleep_minutes), "LANGUAGE " + view.language};
        draw_list(canvas, lines, 3, view.cursor);
        status_bar(canvas, "BACK: MAIN MENU");
        return;
    }
    // Any screen name not matched above, "main" included, falls through to the main menu.
    title(canvas, "VELORA II");
    // kDemoMainMenu's size is a constant expression, so this is a fixed four-element array.
    std::string lines[kDemoMainMenu.size()];
    for (std::size_t i = 0; i < kDemoMainMenu.size(); ++i)
        lines[i] = std::string(kDemoMainMenu[i]);
    draw_list(canvas, lines, static_cast<int>(kDemoMainMenu.size()), view.cursor);
    status_bar(canvas, view.test_running ? progress_line(view) : demo_main_status_line(view));
}

// The status bar's text starts at x 2, so it fits when its width is at most 124 pixels; e.g. "LOAD
// INJ" is 31 pixels, which leaves 89 pixels for the two spaces and the result.
std::string demo_main_status_line(const DemoScreenView &view)
{
    const std::string load = "LOAD " + view.load;
    if (view.last_result.empty())
        return load;
    const std::string both = load + "  " + view.last_result;
    // The status bar's text starts 2 pixels in.
    return DemoCanvas::text_width(both, 1) <= DemoCanvas::kWidth - 4 ? both : view.last_result;
}
