// Every fault's report, letter, number and text, against the literal text the user sees: a
// fault whose row carries another number or description shows here.
#include <gtest/gtest.h>

#include <string_view>

#include "errors/run_time_error.hpp"

namespace quiquadrado {
namespace {

// One fault and its expected text, the part of the report written after "run-time error ".
struct Report {
  Fault fault;
  std::string_view text;  // report_text(fault), as written after "run-time error "
};

// One row per fault, each text made of a letter and number, a colon and the description, as the
// dialogue tests expect them in full.
constexpr Report every_report[] = {
    {Fault::read_integer_out_of_range, "F6100: READ() - integer value out of range"},
    {Fault::read_not_an_integer, "F6101: READ() - invalid character in integer value"},
    {Fault::read_real_beyond_double, "F6102: READ() - real value out of double precision range"},
    {Fault::read_not_a_real, "F6103: READ() - invalid character in real value"},
    {Fault::read_real_beyond_single, "F6104: READ() - real value out of single precision range"},
    {Fault::read_second_base_mark, "F6302: READ() - second # in integer value"},
    {Fault::read_base_out_of_range, "F6303: READ() - integer base not in range 2 to 36"},
    {Fault::read_no_line, "F6500: READ() - no more input lines"},
    {Fault::read_end_of_file_character, "F6501: READ() - end of file character in input line"},
    {Fault::read_zero_repeat_count, "F6502: READ() - repeat count is zero"},
    {Fault::read_second_repeat_count, "F6503: READ() - second repeat count in value"},
    {Fault::read_quoted_value, "F6504: READ() - character value given for numeric item"},
    {Fault::math_invalid_conversion, "M6101: invalid floating point operation"},
    {Fault::math_log_domain, "M6201: LOG: argument negative"},
    {Fault::math_log_singularity, "M6202: LOG: argument zero"},
    {Fault::alpha_out_of_range, "V6601: ALFA deve ficar entre 0 e 1 (5% se escreve 0.05)"},
    {Fault::degrees_out_of_range, "V6602: GRAU DE LIBERDADE deve ser 1 ou mais"},
};

TEST(FaultTable, EveryReportReadsAsWritten) {
  // Sizes must match, so a fault added to fault_table without a row here fails before the texts
  // are compared.
  ASSERT_EQ(std::size(every_report), fault_table.size());
  for (const Report& report : every_report) {
    // On a mismatch the fault is printed as its underlying number.
    EXPECT_EQ(report_text(report.fault), report.text) << "fault " << static_cast<int>(report.fault);
  }
}

// what() gives the description alone, without the letter, number and colon that report_text puts
// before it.
TEST(FaultTable, WhatIsTheDescription) {
  EXPECT_STREQ(RunTimeError(Fault::read_base_out_of_range).what(), "integer base not in range 2 to 36");
  EXPECT_STREQ(RunTimeError(Fault::math_log_singularity).what(), "LOG: argument zero");
}

}  // namespace
}  // namespace quiquadrado
