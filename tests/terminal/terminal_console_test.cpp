// The terminal console driven as the program drives it, on a test terminal: what the screen
// shows after each step, line editing, resizes, the boxes and the end of the run.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors/interrupted.hpp"
#include "errors/output_error.hpp"
#include "terminal/colour.hpp"
#include "terminal/terminal_console.hpp"
#include "fake_device.hpp"

namespace quiquadrado::terminal {
namespace {

using testing::FakeDevice;

constexpr console::Rgb blue_grey{84, 118, 153};
constexpr std::string_view truecolour = "\x1b[0;38;2;255;255;255;48;2;84;118;153m";
const TerminalFacts xterm_truecolour{"xterm-256color", "truecolor", false, false};
const TerminalFacts inside_tmux{"tmux-256color", "", false, true};
// NO_COLOR in a terminal that has every colour, and vt100, which has none.
const TerminalFacts no_color = [] {
  TerminalFacts facts = xterm_truecolour;
  facts.no_color = true;
  return facts;
}();
const TerminalFacts vt100 = [] {
  TerminalFacts facts{"vt100", "", false, false};
  facts.description = TerminalDescription{0, false, false, true};
  return facts;
}();

const std::string alpha_prompt = "   Entre com o valor de ALFA  --> ";
const std::string degrees_prompt = "   Entre com o GRAU DE LIBERDADE  --> ";

// "      row n", the text of the program's n-th row in these tests.
std::string row_text_of(std::size_t n) {
  std::string text = "      row ";
  text += std::to_string(n);
  return text;
}

// A console on a fake terminal of the given size; device() is the terminal.
class Session {
 public:
  explicit Session(TerminalSize size, const TerminalFacts& facts = xterm_truecolour, text::Codeset codeset = text::Codeset::utf8) {
    auto device = std::make_unique<FakeDevice>(size);
    device_ = device.get();
    console_ = std::make_unique<TerminalConsole>(std::move(device), codeset, facts);
  }
  TerminalConsole& console() { return *console_; }
  FakeDevice& device() { return *device_; }
  testing::TestTerminal& screen() { return device_->screen(); }

  // What the program does first: windows, colour, clears, then rows of text as records.
  void prepare(int rows) {
    console_->maximize_window(console::Window::main);
    console_->set_background_rgb(blue_grey);
    console_->clear_console();
    console_->maximize_window(console::Window::console);
    console_->clear_console();
    for (int i = 1; i <= rows; ++i) {
      if (i > 1) console_->line_break();
      console_->write_text(row_text_of(static_cast<std::size_t>(i)));
    }
  }
  // A prompt as a record: the open line ended, the prompt's text written.
  void prompt(const std::string& text) {
    console_->line_break();
    console_->write_text(text);
  }
  // The console presents its frames when it waits: this lets it wait (a read that finds no
  // input), so that the screen shows what the user would see at that moment.
  void wait() {
    device_->hold_input();
    EXPECT_THROW(console_->read_line(), std::runtime_error);
    device_->release_input();
  }
  // Shows a box and lets it wait for an answer that does not come: the screen shows the box.
  void wait_in_error_box(std::string_view text) {
    device_->hold_input();
    EXPECT_THROW(console_->report_error("run-time error ", text), std::runtime_error);
  }
  void wait_in_end_box(int status) {
    device_->hold_input();
    EXPECT_THROW(console_->end_of_run("quiquadrado", status), std::runtime_error);
  }
  // The screen shows exactly the frame the console drew.
  ::testing::AssertionResult consistent() {
    FrameRenderer renderer(text::Codeset::utf8);
    return testing::shows(screen(), console_->frame(), renderer, truecolour);
  }

 private:
  FakeDevice* device_ = nullptr;
  std::unique_ptr<TerminalConsole> console_;
};

TEST(TerminalConsole, RecordsAndTheBackgroundFillTheScreen) {
  Session session({100, 40});
  session.prepare(13);
  EXPECT_EQ(session.device().written(), "\x1b[9;1t");  // nothing drawn before the console waits
  session.wait();
  EXPECT_EQ(session.device().writes(), 2);  // then one frame, in one write
  auto& screen = session.screen();
  EXPECT_EQ(screen.row_text(0), "      row 1");
  EXPECT_EQ(screen.row_text(12), "      row 13");
  EXPECT_EQ(screen.row_text(13), "");
  // Every cell, written or not, has white text on the background.
  const std::pair<std::size_t, std::size_t> cells[] = {{0, 0}, {0, 99}, {13, 50}, {39, 99}};
  for (const auto& [row, column] : cells) EXPECT_EQ(screen.cell(row, column).sgr, truecolour) << row << "," << column;
  EXPECT_TRUE(session.consistent());
  // The cursor waits after the last record.
  EXPECT_EQ(screen.cursor_row(), 12u);
  EXPECT_EQ(screen.cursor_column(), 12u);
  EXPECT_TRUE(screen.cursor_visible());
}

// Clearing the console blanks the records written before it; what comes after starts at the top.
TEST(TerminalConsole, ClearingBlanksWhatWasWritten) {
  Session session({100, 40});
  session.prepare(3);
  session.console().clear_console();
  session.console().write_text("      after");
  session.wait();
  EXPECT_EQ(session.screen().row_text(0), "      after");
  EXPECT_EQ(session.screen().row_text(1), "");
  EXPECT_EQ(session.screen().row_text(2), "");
  EXPECT_TRUE(session.consistent());
}

TEST(TerminalConsole, ColourDepthFollowsTheTerminal) {
  struct Case {
    TerminalFacts facts;
    std::string_view sgr;
  };
  const Case cases[] = {
      {xterm_truecolour, truecolour},
      {{"xterm-256color", "", false, false}, "\x1b[0;38;5;231;48;5;67m"},
      {{"xterm", "", false, false}, "\x1b[0;37;97;44m"},
      {no_color, "\x1b[0m"},
      {vt100, "\x1b[0m"},
  };
  for (const Case& c : cases) {
    Session session({20, 5}, c.facts);
    session.prepare(1);
    session.wait();
    EXPECT_EQ(session.screen().cell(4, 19).sgr, c.sgr) << c.facts.term;
  }
}

// NO_COLOR, or a terminal without colours: not one colour sequence, the boxes told apart by
// reverse video (their title bars and focused buttons).
TEST(TerminalConsole, WithoutColoursTheBoxesStandOutInReverseVideo) {
  const auto sgr_of = [](const testing::TestTerminal& screen, std::string_view text) {
    const std::size_t row = screen.find_row(text);
    if (row == screen.rows()) return std::string("(not shown)");
    std::string cells;
    for (std::size_t column = 0; column < screen.columns(); ++column) cells += screen.cell(row, column).text;
    const std::size_t column = cells.find(text);  // every cell before it is one byte in these rows
    return screen.cell(row, column).sgr;
  };
  const auto sgr_sequences = [](const std::string& written) {
    std::vector<std::string> sequences;
    for (std::size_t at = written.find("\x1b["); at != std::string::npos; at = written.find("\x1b[", at + 1)) {
      const std::size_t end = written.find_first_not_of("0123456789;?", at + 2);
      if (end != std::string::npos && written[end] == 'm') sequences.push_back(written.substr(at, end + 1 - at));
    }
    return sequences;
  };
  for (const TerminalFacts& facts : {no_color, vt100}) {
    Session error({100, 40}, facts);
    error.prepare(13);
    error.device().hold_input();
    EXPECT_THROW(error.console().report_error("run-time error ", "F6101: READ() - invalid character in integer value"),
                 std::runtime_error);
    EXPECT_EQ(sgr_of(error.screen(), "run-time error"), "\x1b[0;7m") << error.screen().dump();
    EXPECT_EQ(sgr_of(error.screen(), "> OK <"), "\x1b[0;7m") << error.screen().dump();
    EXPECT_EQ(sgr_of(error.screen(), "F6101"), "\x1b[0m") << error.screen().dump();
    EXPECT_EQ(sgr_of(error.screen(), "row 13"), "\x1b[0m") << error.screen().dump();

    Session end({100, 40}, facts);
    end.prepare(13);
    end.device().hold_input();
    EXPECT_THROW(end.console().end_of_run("quiquadrado ", 0), std::runtime_error);
    EXPECT_EQ(sgr_of(end.screen(), "> No <"), "\x1b[0;7m") << end.screen().dump();
    EXPECT_EQ(sgr_of(end.screen(), "[ Yes ]"), "\x1b[0m") << end.screen().dump();

    for (Session* session : {&error, &end}) {
      for (const std::string& sgr : sgr_sequences(session->device().written())) {
        EXPECT_TRUE(sgr == "\x1b[0m" || sgr == "\x1b[0;7m" || sgr == "\x1b[0;1m")
            << quiquadrado::testing::escaped(sgr);
      }
    }
  }
}

TEST(TerminalConsole, WindowOperationOnlyOutsideMultiplexers) {
  Session outside({20, 5});
  outside.console().maximize_window(console::Window::main);
  EXPECT_EQ(outside.screen().window_operations(), 1);
  outside.console().maximize_window(console::Window::console);
  EXPECT_EQ(outside.screen().window_operations(), 1);

  Session tmux({20, 5}, inside_tmux);
  tmux.console().maximize_window(console::Window::main);
  EXPECT_EQ(tmux.screen().window_operations(), 0);
}

TEST(TerminalConsole, TypedCharactersAreEchoedAfterThePrompt) {
  Session session({100, 40});
  session.prepare(13);
  session.prompt(alpha_prompt);
  session.device().type("0.07\x7f" "5");
  session.device().type("\t\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f");  // a Tab, then as many Backspaces
  session.device().type("\xc3\xa7\x1b[D\x1b[A\x1b[C\x7f\r");  // ç, Left, Up ignored, Right, ç removed
  const std::optional<std::string> line = session.console().read_line();
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, "0.05");
  session.wait();
  EXPECT_EQ(session.screen().row_text(13), alpha_prompt + "0.05");
  // Enter: the cursor to column 1 of the next row.
  EXPECT_EQ(session.screen().cursor_row(), 14u);
  EXPECT_EQ(session.screen().cursor_column(), 0u);
  EXPECT_EQ(session.screen().bells(), 0);
  EXPECT_TRUE(session.consistent());
}

// A line once read is a record of the screen: the records written after it, the box and the
// final screen show it once, after its prompt, and nowhere else.
TEST(TerminalConsole, ALineReadIsShownOnceAfterItsPrompt) {
  Session session({100, 40});
  session.prepare(2);
  session.prompt(degrees_prompt);
  session.device().type("10\r");
  ASSERT_EQ(session.console().read_line(), std::optional<std::string>("10"));
  session.console().write_text("      results");
  session.console().line_break();
  session.wait_in_end_box(0);
  EXPECT_EQ(session.screen().row_text(2), degrees_prompt + "10");
  EXPECT_EQ(session.screen().row_text(3), "      results");
  EXPECT_EQ(session.screen().row_text(4), "");
  EXPECT_TRUE(session.consistent());
}

TEST(TerminalConsole, EchoDuringTheRead) {
  Session session({60, 10});
  session.prepare(2);
  session.prompt(alpha_prompt);
  session.device().type("1\t\xc3\xa9");
  session.device().hold_input();
  // The read waits for more; what the screen showed by then is what was typed.
  EXPECT_THROW(session.console().read_line(), std::runtime_error);
  EXPECT_EQ(session.screen().row_text(2), alpha_prompt + "1        \xc3\xa9");
  EXPECT_EQ(session.screen().cursor_column(), alpha_prompt.size() + 10);
}

TEST(TerminalConsole, KeysThatArriveTogetherAreAnsweredWithOneFrame) {
  Session session({60, 10});
  session.prepare(2);
  session.prompt(alpha_prompt);
  session.wait();
  session.device().type("0.0512\x7f\x7f");
  session.device().hold_input();
  const int before = session.device().writes();
  const std::string written_before = session.device().written();
  EXPECT_THROW(session.console().read_line(), std::runtime_error);
  EXPECT_EQ(session.device().writes(), before + 1);  // eight keys, one frame
  EXPECT_EQ(session.screen().row_text(2), alpha_prompt + "0.05");
  // And that frame holds the typed cells, not the whole screen.
  EXPECT_LT(session.device().written().size() - written_before.size(), 40u);
}

TEST(TerminalConsole, TheLineHoldsAt128CharactersAndTheRestRings) {
  Session session({100, 40});
  session.prepare(3);
  session.prompt(degrees_prompt);
  session.device().type(std::string(130, '1') + "\t");  // one paste: one frame, one bell
  session.device().type("2");                           // then a key at a time: a bell each
  session.device().type("\t");
  session.device().type("\r");
  const std::optional<std::string> line = session.console().read_line();
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, std::string(128, '1'));
  session.wait();
  EXPECT_EQ(session.screen().bells(), 3);
  // Prompt and 128 digits wrap onto the next row at 100 columns.
  EXPECT_EQ(session.screen().row_text(3), degrees_prompt + std::string(100 - degrees_prompt.size(), '1'));
  EXPECT_EQ(session.screen().row_text(4), std::string(128 - (100 - degrees_prompt.size()), '1'));
  EXPECT_EQ(session.screen().cursor_row(), 5u);
  EXPECT_TRUE(session.consistent());
}

TEST(TerminalConsole, EndsOfInput) {
  {  // Ctrl-D on an empty line: no line.
    Session session({40, 10});
    session.prepare(1);
    session.device().type("\x04");
    EXPECT_EQ(session.console().read_line(), std::nullopt);
  }
  {  // The terminal's input ends: no line, and none after it.
    Session session({40, 10});
    session.prepare(1);
    EXPECT_EQ(session.console().read_line(), std::nullopt);
    EXPECT_EQ(session.console().read_line(), std::nullopt);
  }
  {  // Ctrl-Z is kept, shown as its symbol.
    Session session({40, 10});
    session.prepare(1);
    session.device().type("5\x1a\r");
    EXPECT_EQ(session.console().read_line(), std::optional<std::string>("5\x1a"));
    session.wait();
    EXPECT_EQ(session.screen().row_text(0), "      row 15\xe2\x90\x9a");
  }
  {  // Lines typed ahead are read one per call; a LF after CR is part of the Enter.
    Session session({40, 10});
    session.prepare(1);
    session.device().type("0.05\r\n10\r");
    EXPECT_EQ(session.console().read_line(), std::optional<std::string>("0.05"));
    EXPECT_EQ(session.console().read_line(), std::optional<std::string>("10"));
  }
}

TEST(TerminalConsole, CtrlCEndsTheRunAheadOfTypedAhead) {
  Session session({40, 10});
  session.prepare(1);
  session.device().type("0.05\r10\r\x03");
  EXPECT_THROW(session.console().read_line(), Interrupted);
  // The window closed as after Yes: the screen as it stood stays on the normal screen.
  EXPECT_EQ(session.device().restores(), 1);
  EXPECT_EQ(session.device().normal_screen(), "      row 1\n");

  // Ctrl-C while a line is typed: the typing stays too, but for what came with the Ctrl-C.
  Session typing({40, 10});
  typing.prepare(1);
  typing.prompt(alpha_prompt);
  typing.device().type("0.0");
  typing.device().pause();
  typing.device().type("5\x03");
  EXPECT_THROW(typing.console().read_line(), Interrupted);
  EXPECT_EQ(typing.device().normal_screen(), "      row 1\n" + std::string(alpha_prompt) + "0.0\n");
  EXPECT_EQ(typing.device().error_stream(), "");
}

TEST(TerminalConsole, ResizeDuringAReadLosesNothing) {
  Session session({100, 40});
  session.prepare(13);
  session.prompt("      Entre com alfa na forma decimal. Ex.: se alfa for 5%, use 0.05");
  session.prompt(alpha_prompt);
  session.device().type("0.0");
  session.device().resize_to({30, 8});
  session.device().type("5");
  session.device().resize_to({100, 40});
  session.device().type("\r");
  ASSERT_EQ(session.console().read_line(), std::optional<std::string>("0.05"));
  EXPECT_TRUE(session.consistent());
  EXPECT_EQ(session.screen().row_text(13), "      Entre com alfa na forma decimal. Ex.: se alfa for 5%, use 0.05");
  EXPECT_EQ(session.screen().row_text(14), alpha_prompt + "0.05");
  EXPECT_EQ(session.screen().row_text(0), "      row 1");
}

TEST(TerminalConsole, NarrowTerminalShowsTheTailOfTheText) {
  Session session({100, 40});
  session.prepare(13);
  session.prompt(alpha_prompt);
  session.device().type("0.05");
  session.device().resize_to({30, 8});
  session.device().hold_input();
  EXPECT_THROW(session.console().read_line(), std::runtime_error);
  // The prompt's 34 characters are 4 too many for 30 columns: every row moves left by the
  // prompt's 3 blanks, and the prompt, still one too many, is broken before its arrow. The typing
  // follows the arrow, the cursor after it, on the last row.
  auto& screen = session.screen();
  EXPECT_EQ(screen.row_text(6), "Entre com o valor de ALFA");
  EXPECT_EQ(screen.row_text(7), "--> 0.05");
  EXPECT_EQ(screen.row_text(5), "   row 13");
  EXPECT_EQ(screen.cursor_row(), 7u);
  EXPECT_EQ(screen.cursor_column(), 8u);
  EXPECT_TRUE(session.consistent());
}

TEST(TerminalConsole, ErrorBoxClosesAndTheTextComesBack) {
  Session session({100, 40});
  session.prepare(13);
  session.prompt(degrees_prompt);
  session.device().type("3.5\r");
  ASSERT_TRUE(session.console().read_line());
  session.wait();
  const Frame before = session.console().frame();

  session.device().type("x\x1b[C");  // neither closes it
  session.device().type("o");
  session.console().report_error("run-time error ", "F6101: READ() - integer value text not an integer");
  session.wait();
  EXPECT_TRUE(session.consistent());
  EXPECT_EQ(session.console().frame(), before);

  // Each key that closes it.
  for (const std::string_view key : {"\r", " ", "O", "o", "\x1b"}) {
    Session again({100, 40});
    again.prepare(3);
    again.device().type(std::string(key));
    if (key == "\x1b") again.device().pause();  // Escape alone: nothing follows within the wait
    again.device().type("7");  // left for whatever comes next
    again.console().report_error("run-time error ", "F6101");
    EXPECT_TRUE(again.device().input_left()) << key;
  }
}

TEST(TerminalConsole, ErrorBoxShowsTitleIconTextAndButton) {
  Session session({100, 40});
  session.prepare(13);
  session.wait_in_error_box("F6101: READ() - integer value text not an integer");
  auto& screen = session.screen();
  const std::size_t title = screen.find_row("run-time error");
  ASSERT_LT(title, screen.rows()) << screen.dump();
  EXPECT_GT(title, 13u);  // below the text
  EXPECT_NE(screen.row_text(title + 2).find("(X)  F6101: READ() - integer value text not an integer"),
            std::string::npos);
  EXPECT_NE(screen.find_row("> OK <"), screen.rows());
  EXPECT_NE(screen.row_text(title - 1).find("\xe2\x94\x8c\xe2\x94\x80"), std::string::npos);  // ┌─
  EXPECT_FALSE(screen.cursor_visible());
  EXPECT_EQ(screen.row_text(12), "      row 13");
}

// After an error, the report follows the final screen, as the line a piped run writes to
// standard error, whichever way the window closes.
TEST(TerminalConsole, TheReportOutlivesTheWindow) {
  for (const std::string_view answers : {"\ry", "\rn ", "\r"}) {
    Session session({100, 40});
    session.prepare(18);
    session.device().type(std::string(answers));
    session.console().report_error("run-time error ", "F6101: READ() - invalid character in integer value");
    session.console().end_of_run("quiquadrado", 1);
    EXPECT_EQ(session.device().restores(), 1) << answers;
    EXPECT_TRUE(session.device().normal_screen().ends_with("      row 18\n")) << answers;
    EXPECT_EQ(session.device().error_stream(), "run-time error F6101: READ() - invalid character in integer value\n")
        << answers;
  }
}

// A box narrower than its text wraps the text inside the box, at blanks where it can.
TEST(TerminalConsole, BoxTextWrapsOnANarrowTerminal) {
  Session session({40, 24});
  session.prepare(2);
  session.wait_in_error_box("F6101: READ() - invalid character in integer value");
  const std::string screen = session.screen().dump();
  for (const std::string_view piece : {"F6101: READ() - invalid", "character in integer", "value"}) {
    EXPECT_NE(screen.find(piece), std::string::npos) << piece << "\n" << screen;
  }
  EXPECT_TRUE(session.consistent());
}

// The mouse in the boxes: reports asked for while a drawn box waits and given up when it goes; a
// press on a button presses it, a press anywhere else does nothing.
TEST(TerminalConsole, AClickPressesTheButtonUnderIt) {
  // The SGR report of a press of the first button on a cell, counted from 0.
  const auto click = [](std::size_t row, std::size_t column) {
    return "\x1b[<0;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + "M";
  };
  for (const std::string_view button : {"[ Yes ]", "> No <"}) {
    Session session({100, 40});
    session.prepare(28);
    session.console().line_break();
    session.wait_in_end_box(0);
    auto& screen = session.screen();
    EXPECT_TRUE(screen.reports_mouse());
    const std::size_t row = screen.find_row(button);
    ASSERT_LT(row, screen.rows()) << screen.dump();
    const std::size_t column = screen.column_of(row, button);

    Session clicked({100, 40});
    clicked.prepare(28);
    clicked.console().line_break();
    clicked.device().type(click(row, column - 2) + click(row - 3, column));  // beside it, above it
    clicked.device().type(click(row, column + 2));
    if (button == "> No <") {
      clicked.wait_in_end_box(0);
      EXPECT_NE(clicked.screen().find_row("Press any key to close the window."), clicked.screen().rows());
      EXPECT_TRUE(clicked.screen().mouse_off());
      EXPECT_FALSE(clicked.device().restored());
    } else {
      clicked.console().end_of_run("quiquadrado", 0);
      EXPECT_TRUE(clicked.device().restored());
    }
  }

  // The OK of the error box.
  Session error({100, 40});
  error.prepare(20);
  error.wait_in_error_box("F6500: READ() - no more input lines");
  const std::size_t row = error.screen().find_row("> OK <");
  ASSERT_LT(row, error.screen().rows());
  const std::size_t column = error.screen().column_of(row, "> OK <");
  Session ok({100, 40});
  ok.prepare(20);
  ok.device().type(click(row, column));
  ok.device().type("n");
  ok.console().report_error("run-time error ", "F6500: READ() - no more input lines");
  EXPECT_TRUE(ok.device().input_left());  // the click closed the box; "n" is still to come
  ok.device().type("\r");
  EXPECT_EQ(ok.console().read_line(), std::optional<std::string>("n"));
  ok.wait();
  EXPECT_TRUE(ok.screen().mouse_off());
}

// Back from a stop with a box open: the stop gave the terminal back (the cursor shown, mouse
// reports off), and the redraw hides the cursor and asks for mouse reports again.
TEST(TerminalConsole, BackFromAStopWithABoxOpenTheCursorStaysHidden) {
  Session session({80, 24});
  session.prepare(13);
  session.device().suspend_and_resume();
  session.wait_in_end_box(0);
  EXPECT_FALSE(session.screen().cursor_visible());
  EXPECT_TRUE(session.screen().reports_mouse());
  EXPECT_TRUE(session.consistent());
  EXPECT_NE(session.screen().find_row("Exit Window?"), session.screen().rows()) << session.screen().dump();
}

// A click on Yes after the stop and resume still answers the box.
TEST(TerminalConsole, ClicksWorkAfterAStopWithABoxOpen) {
  Session shown({80, 24});
  shown.prepare(13);
  shown.wait_in_end_box(0);
  const std::size_t row = shown.screen().find_row("[ Yes ]");
  ASSERT_LT(row, shown.screen().rows()) << shown.screen().dump();
  const std::size_t column = shown.screen().column_of(row, "[ Yes ]") + 2;

  Session session({80, 24});
  session.prepare(13);
  session.device().pause();  // the box drawn, mouse reports on
  session.device().suspend_and_resume();
  session.device().pause();
  session.device().click(row, column);
  session.device().hold_input();
  session.console().end_of_run("quiquadrado", 0);
  EXPECT_TRUE(session.device().restored()) << "the click answered Yes";
}

// On terminals down to one cell, every frame stays inside the terminal, boxes and hint included.
TEST(TerminalConsole, NarrowTerminalsKeepEveryFrameInside) {
  for (const TerminalSize size : {TerminalSize{1, 1}, TerminalSize{2, 2}, TerminalSize{7, 3}, TerminalSize{13, 5},
                                  TerminalSize{30, 8}}) {
    Session session(size);
    session.prepare(20);
    session.prompt(std::string(200, 'w'));
    session.device().type("0.05" + std::string(130, 'x') + "\r");
    EXPECT_TRUE(session.console().read_line().has_value());
    EXPECT_TRUE(session.consistent()) << size.columns << "x" << size.rows;
    session.device().type("\r");
    session.console().report_error("run-time error ", "F6101: READ() - " + std::string(150, 'e'));
    EXPECT_TRUE(session.consistent()) << size.columns << "x" << size.rows;
    session.device().type("n");
    session.wait_in_end_box(1);
    EXPECT_TRUE(session.consistent()) << size.columns << "x" << size.rows;
  }
}

// The end-of-run box after a whole screen of results.
TEST(TerminalConsole, EndOfRunBoxSitsBelowTheResultsWithNoFocused) {
  Session session({100, 40});
  session.prepare(28);
  session.console().line_break();
  session.wait_in_end_box(0);
  auto& screen = session.screen();
  EXPECT_TRUE(session.device().hangup_ends_input());
  const std::size_t title = screen.find_row("quiquadrado");
  ASSERT_LT(title, screen.rows()) << screen.dump();
  EXPECT_EQ(title, 30u);  // top border on row 30 (index 29): one blank row below row 28
  EXPECT_NE(screen.row_text(title + 2).find("/!\\  Program Terminated with exit code 0"), std::string::npos);
  EXPECT_NE(screen.row_text(title + 3).find("Exit Window?"), std::string::npos);
  EXPECT_NE(screen.find_row("[ Yes ]   > No <"), screen.rows());
  for (std::size_t row = 0; row < 28; ++row) EXPECT_EQ(screen.row_text(row), row_text_of(row + 1));
}

TEST(TerminalConsole, EndOfRunAnswers) {
  struct Case {
    std::string_view keys;   // typed while the box waits
    bool waits_for_a_key;    // No: the final screen stays until a key
  };
  const Case cases[] = {
      {"y", false},
      {"Y", false},
      {"n", true},
      {"N", true},
      {"\r", true},                  // No is the default
      {"\x1b[D\r", false},           // Left moves the focus to Yes
      {"\x1b[C\r", false},           // so does Right (two buttons)
      {"\t\r", false},               // and Tab
      {"\x1b[Z\t\r", true},          // Shift-Tab and Tab: back on No
      {" ", true},                   // Space presses the focused button
      {"x\x1b[15~7y", false},        // other keys do nothing
  };
  for (const Case& c : cases) {
    Session session({100, 40});
    session.prepare(5);
    session.console().line_break();
    session.device().type(std::string(c.keys));
    if (c.waits_for_a_key) session.device().type("q");
    session.device().type("!");  // never taken: the window is closed by then
    session.console().end_of_run("quiquadrado", 0);
    EXPECT_TRUE(session.device().restored()) << c.keys;
    EXPECT_TRUE(session.device().input_left()) << c.keys;
    // Closed: the final screen, as text, on the normal screen.
    EXPECT_EQ(session.device().normal_screen(),
              "      row 1\n      row 2\n      row 3\n      row 4\n      row 5\n")
        << c.keys;
  }
}

TEST(TerminalConsole, NoKeepsTheFinalScreenWithAHint) {
  Session session({100, 40});
  session.prepare(28);
  session.console().line_break();
  session.device().type("n");
  session.wait_in_end_box(0);
  auto& screen = session.screen();
  EXPECT_EQ(screen.find_row("Exit Window?"), screen.rows()) << screen.dump();
  std::string hint = " ";
  hint += close_hint;
  EXPECT_EQ(screen.row_text(39), hint);
  EXPECT_EQ(screen.cell(39, 0).sgr, "\x1b[0;30;47m");
  EXPECT_FALSE(session.device().restored());
  for (std::size_t row = 0; row < 28; ++row) EXPECT_EQ(screen.row_text(row), row_text_of(row + 1));
}

TEST(TerminalConsole, EndOfInputAnswersTheDefaultAndCloses) {
  Session session({100, 40});
  session.prepare(2);
  session.console().line_break();
  session.console().end_of_run("quiquadrado", 1);  // no input at all: no wait, closed
  EXPECT_TRUE(session.device().restored());
  EXPECT_EQ(session.device().normal_screen(), "      row 1\n      row 2\n");
}

TEST(TerminalConsole, FinalScreenLostOnlyWhenNobodyIsLeft) {
  {  // The input has ended (a hang-up): the terminal that takes no final screen is no error.
    Session session({40, 10});
    session.prepare(1);
    session.device().gone_after_restore();
    EXPECT_NO_THROW(session.console().end_of_run("quiquadrado", 0));
    EXPECT_TRUE(session.device().restored());
  }
  {  // Yes was pressed, so somebody is there: losing the final screen is an output error.
    Session session({40, 10});
    session.prepare(1);
    session.device().type("y");
    session.device().gone_after_restore();
    EXPECT_THROW(session.console().end_of_run("quiquadrado", 0), OutputError);
  }
}

TEST(TerminalConsole, HangUpWhileTheEndOfRunBoxWaitsClosesQuietly) {
  Session session({40, 12});
  session.prepare(1);
  session.device().type("\x1b[C");  // the focus moves to Yes, then the terminal is gone
  session.device().hang_up();
  // No write reaches the gone terminal after the hang-up, and none of its failures is an error.
  EXPECT_NO_THROW(session.console().end_of_run("quiquadrado", 0));
  EXPECT_TRUE(session.device().restored());
  EXPECT_NE(session.screen().find_row("> Yes <"), session.screen().rows());
}

// Where the system shows boxes as windows of its own, the console draws none, and the window's
// answer decides the end of the run as a key would.
// What a box drawn on the screen asks, and the hint that closes the final screen, are said to a
// device whose screen is also heard, once each, when the wait for the answer begins; a window of
// the system's own is heard by itself.
TEST(TerminalConsole, WhatTheConsoleAsksIsAnnounced) {
  {
    Session session({100, 40});
    session.prepare(3);
    session.device().type("\r");
    session.console().report_error("run-time error ", "F6101: READ() - Invalid integer");
    EXPECT_EQ(session.device().announced(),
              std::vector<std::string>{"run-time error: F6101: READ() - Invalid integer [OK]"});
  }
  {
    Session session({100, 40});
    session.prepare(3);
    session.console().line_break();
    session.device().type("\x1b[Dnq");  // the focus moved, then No, then a key to close
    session.console().end_of_run("quiquadrado", 0);
    EXPECT_EQ(session.device().announced(),
              (std::vector<std::string>{"quiquadrado: Program Terminated with exit code 0 Exit Window? [Yes] [No]",
                                        std::string(close_hint)}));
  }
  {
    Session session({60, 12});
    session.prepare(2);
    session.device().answer_in_windows({0, 0});
    session.console().report_error("run-time error ", "F6101: READ() - Invalid integer");
    session.console().end_of_run("quiquadrado", 1);
    EXPECT_EQ(session.device().windows().size(), 2u);
    EXPECT_EQ(session.device().announced(), std::vector<std::string>{});
  }
}

TEST(TerminalConsole, BoxesAsTheSystemsWindows) {
  {
    Session session({60, 12});
    session.prepare(3);
    session.device().answer_in_windows({0});
    session.console().report_error("run-time error ", "F6101: READ() - Invalid integer");
    ASSERT_EQ(session.device().windows().size(), 1u);
    const MessageBox& box = session.device().windows()[0];
    EXPECT_EQ(box.title, "run-time error ");
    EXPECT_EQ(box.text, std::vector<std::string>{"F6101: READ() - Invalid integer"});
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(box.error);
    for (std::size_t row = 0; row < 3; ++row) EXPECT_EQ(session.screen().row_text(row), row_text_of(row + 1));
    EXPECT_EQ(session.screen().find_row("OK"), session.screen().rows()) << session.screen().dump();
    EXPECT_TRUE(session.consistent());
  }
  struct Case {
    std::size_t button;    // pressed in the window
    bool waits_for_a_key;  // No: the final screen stays until a key
  };
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    Session session({60, 12});
    session.prepare(2);
    session.console().line_break();
    session.device().answer_in_windows({c.button});
    if (c.waits_for_a_key) session.device().type("q");
    session.device().type("!");  // never taken
    session.console().end_of_run("quiquadrado", 1);
    ASSERT_EQ(session.device().windows().size(), 1u);
    const MessageBox& box = session.device().windows()[0];
    EXPECT_EQ(box.title, "quiquadrado");
    EXPECT_EQ(box.text, (std::vector<std::string>{"Program Terminated with exit code 1", "Exit Window?"}));
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(box.focused, 1u);
    EXPECT_FALSE(box.error);
    EXPECT_EQ(session.screen().find_row("Exit Window?"), session.screen().rows());
    EXPECT_TRUE(session.device().input_left());
    EXPECT_EQ(session.device().normal_screen(), "      row 1\n      row 2\n");
  }
}

// Ctrl-C wherever the console waits: in either box, after other keys, and at the closing hint.
TEST(TerminalConsole, CtrlCInTheBoxes) {
  const struct {
    bool error_box;     // the error report, else the end-of-run box
    std::string typed;  // the keys, Ctrl-C last
  } cases[] = {
      {true, "\x03"},
      {true, "x\x1b[C\x03"},
      {false, "\x03"},
      {false, "\t\x03"},
      {false, "n\x03"},  // No, then Ctrl-C at "Press any key to close the window."
  };
  for (const auto& c : cases) {
    Session session({40, 12});
    session.prepare(1);
    session.device().type(c.typed);
    if (c.error_box) {
      EXPECT_THROW(session.console().report_error("run-time error ", "F6500: READ() - no more input lines"),
                   Interrupted)
          << c.typed;
    } else {
      EXPECT_THROW(session.console().end_of_run("quiquadrado", 0), Interrupted) << c.typed;
    }
    EXPECT_FALSE(session.device().input_left()) << c.typed;
    // Nothing lost: the screen on the normal screen, and the report, if any, on standard error.
    EXPECT_EQ(session.device().restores(), 1) << c.typed;
    EXPECT_EQ(session.device().normal_screen(), "      row 1\n") << c.typed;
    EXPECT_EQ(session.device().error_stream(),
              c.error_box ? "run-time error F6500: READ() - no more input lines\n" : "")
        << c.typed;
  }
}

// More rows than fit above the box: the box sits at the bottom and covers none of them. The
// rows written since the user last answered are kept in sight, from the first when they do not
// all fit (here, nothing having been read, all of them); else the last rows are shown.
TEST(TerminalConsole, BoxOnASmallTerminalSitsAtTheBottom) {
  Session unread({80, 24});
  unread.prepare(28);
  unread.console().line_break();
  unread.wait_in_end_box(0);
  auto& screen = unread.screen();
  EXPECT_EQ(screen.find_row("quiquadrado"), 17u) << screen.dump();  // the box's rows 17 to 24
  EXPECT_EQ(screen.row_text(0), "      row 1");                     // rows 1 to 16 above it
  EXPECT_EQ(screen.row_text(15), "      row 16");
  EXPECT_EQ(screen.find_row("row 17"), screen.rows()) << screen.dump();

  Session answered({80, 24});
  answered.prepare(20);
  answered.prompt(alpha_prompt);
  answered.device().type("0.05\r");
  ASSERT_TRUE(answered.console().read_line());
  for (std::size_t row = 21; row <= 28; ++row) {  // 8 rows since the answer: all fit
    if (row > 21) answered.console().line_break();
    answered.console().write_text(row_text_of(row));
  }
  answered.console().line_break();
  answered.wait_in_end_box(0);
  EXPECT_EQ(answered.screen().find_row("quiquadrado"), 17u) << answered.screen().dump();
  EXPECT_EQ(answered.screen().row_text(0), "      row 14");  // the last 16 rows
  EXPECT_EQ(answered.screen().row_text(7), alpha_prompt + "0.05");
  EXPECT_EQ(answered.screen().row_text(15), "      row 28");
  EXPECT_TRUE(answered.consistent());
}

TEST(TerminalConsole, FinalScreenInAOneByteCodeset) {
  Session session({40, 10}, xterm_truecolour, text::Codeset::latin1);
  session.screen().use_one_byte_characters();
  session.prepare(0);
  session.console().write_text("      ou no endere\xe7o ");
  session.console().line_break();
  session.device().type("y");
  session.console().end_of_run("quiquadrado", 0);
  EXPECT_EQ(session.device().normal_screen(), "      ou no endere\xe7o \n");
  // Boxes fall back to ASCII frames there.
  EXPECT_EQ(session.device().written().find("\xe2\x94"), std::string::npos);
  EXPECT_NE(session.device().written().find("+---"), std::string::npos);
}

}  // namespace
}  // namespace quiquadrado::terminal
