// quiquadrado teste: the global test of an adjustment, whole: the statistic and the critical
// values on the three scales, the decision and its side, the p-value, the confidence interval of
// the variance factor, and on request the power and the local tests' critical values; all from
// exact::global_test.
#pragma once

#include <string>
#include <variant>

#include "commands/arguments.hpp"
#include "commands/output.hpp"
#include "exact/global_test.hpp"

namespace quiquadrado::commands {

struct TestRequest {
  exact::GlobalTestInput input;
  bool alpha_given = false;        // --alfa (else 0.05; the B-method computes its own)
  bool counts_given = false;       // --observacoes and --incognitas (and --defeito) instead of --graus
  std::string posterior_option;    // the one of --s0, --s0-quadrado and --vtpv given
  std::string prior_option;        // --sigma0 or --sigma0-quadrado, or empty for sigma0 = 1
  bool local_tests = false;        // --testes-locais
};

std::variant<TestRequest, UsageError> test_request(const Arguments& arguments);

struct TestResult {
  TestRequest request;
  exact::GlobalTest test;
};

// The library's refusal, as the option it is about and its sentence.
std::variant<TestResult, UsageError> compute_test(const TestRequest& request);

// Text for people (4 places unless --casas), CSV (a header row and one row, full precision unless
// --casas) or JSON (the same keys, some of them nested).
std::string format_test(const TestResult& result, const OutputStyle& style);

// The exit status of a decision: 0 accepted, 1 rejected on either side.
int decision_status(exact::Decision decision);

// The forms as the command line names them: bilateral, unilateral, baarda.
std::string_view form_word(exact::TestForm form);
// The decisions as JSON and CSV name them: aceito, rejeitado_abaixo, rejeitado_acima.
std::string_view decision_word(exact::Decision decision);

}  // namespace quiquadrado::commands
