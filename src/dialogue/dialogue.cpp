#include "dialogue/dialogue.hpp"

#include <cstdint>
#include <string>

#include "text/fields.hpp"
#include "dialogue/screen_texts.hpp"
#include "errors/run_time_error.hpp"
#include "quantiles/quantiles.hpp"

namespace quiquadrado::dialogue {

namespace {

// The console's background: a blue-grey.
constexpr console::Rgb background{84, 118, 153};

std::string lower_result_row(std::int32_t degrees_of_freedom, float half_alpha, double lower_critical_value) {
  std::string row(lower_row_lead);
  row += text::integer_field(degrees_of_freedom, degrees_field_width);
  row += lower_row_middle;
  row += text::fixed_field(static_cast<double>(half_alpha), probability_field_width);
  row += result_row_tail;
  row += text::fixed_field(lower_critical_value, critical_value_field_width);
  return row;
}

std::string upper_result_row(float alpha, double upper_critical_value) {
  std::string row(upper_row_lead);
  row += text::fixed_field(static_cast<double>(alpha), probability_field_width);
  row += result_row_tail;
  row += text::fixed_field(upper_critical_value, critical_value_field_width);
  return row;
}

}  // namespace

void prepare_screen(console::Console& console) {
  console.maximize_window(console::Window::main);
  console.set_background_rgb(background);
  console.clear_console();
  console.maximize_window(console::Window::console);
  console.clear_console();
  for (std::string_view row : banner_rows) console.write_record(row);
}

void run_quantile_dialogue(console::Console& console) {
  float alpha = 0.0f;
  std::int32_t degrees_of_freedom = 0;

  prepare_screen(console);
  for (std::string_view row : instruction_rows) console.write_record(row);
  console.write_prompt(alpha_prompt);
  console.read_real(alpha);
  // A level no test can use ends the run at once, before the degrees are asked for: 0 (a lone
  // comma), 5 meant as 5 %, a negative value. A level so small that 1 - alpha/2 rounds to 1 in
  // single precision is left to the quantile, whose report it gets.
  if (!(alpha > 0.0f && alpha < 1.0f)) throw RunTimeError(Fault::alpha_out_of_range);
  console.write_prompt(degrees_prompt);
  console.read_integer(degrees_of_freedom);
  if (degrees_of_freedom < 1) throw RunTimeError(Fault::degrees_out_of_range);

  // From here to the result rows nothing is written. The arithmetic on alpha is quantiles/'s
  // tail_probabilities, which `quiquadrado valores --legado` shares.
  const TailProbabilities tails = tail_probabilities(alpha);
  alpha = tails.alpha;
  const float half_alpha = tails.half_alpha;
  const double lower_critical_value = chi_square_quantile(alpha, degrees_of_freedom);
  const double upper_critical_value = chi_square_quantile(half_alpha, degrees_of_freedom);

  console.write_record(lower_result_row(degrees_of_freedom, half_alpha, lower_critical_value));
  console.write_record(upper_result_row(alpha, upper_critical_value));
  console.write_record(separator_row);
  for (std::string_view row : explanation_rows) console.write_record(row);
  console.write_record(std::string(course_page_lead) + std::string(course_page));
  console.write_record(separator_row);
  console.stop_program();
}

int run_program(console::Console& console) {
  try {
    run_quantile_dialogue(console);
    return 0;
  } catch (const RunTimeError& error) {
    console.report_fatal(error);
    return 1;
  }
}

int run_to_end(std::unique_ptr<console::Backend> backend, std::ostream& err) {
  try {
    console::Console console(*backend);
    return run_program(console);
  } catch (const OutputError& error) {
    backend.reset();  // the terminal given back first: the alternate screen would take the message with it
    report_output_error(err, error);
    return 1;
  }
}

void report_output_error(std::ostream& err, const OutputError& error) {
  err << console::program_name << ": " << error.what() << '\n' << std::flush;
}

}  // namespace quiquadrado::dialogue
