// distribution_cases: the library's value for every case of the reference tables named on the
// command line, then its elementary functions at 100,000 arguments drawn over their ranges, one
// line each, as the 16 hexadecimal digits of the double's bits. Two builds, or one build on two
// processors, give the same bits when their outputs are the same bytes. (A C library's logarithm
// that picks another variant on another processor differs from its own in about one argument in
// ten thousand: the tables' cases alone would rarely show it.)
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "exact/reference_table.hpp"

namespace {

void print_bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::printf("%016" PRIx64 "\n", bits);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quiquadrado::exact;
  for (int i = 1; i < argc; ++i) {
    const auto cases = reference::read_table(argv[i]);
    if (cases.empty()) {
      std::fprintf(stderr, "distribution_cases: no case read from %s\n", argv[i]);
      return 1;
    }
    for (const auto& c : cases) print_bits(reference::evaluate(c));
  }
  // xorshift64: the same arguments on every target.
  std::uint64_t state = 88172645463325252u;
  for (int i = 0; i < 100000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const double unit = static_cast<double>(state >> 11) * 0x1p-53;  // [0, 1)
    print_bits(logarithm(std::ldexp(1.0 + unit, static_cast<int>(state % 2000) - 1000)));
    print_bits(exponential(1400.0 * unit - 700.0));
    print_bits(log_one_plus(4.0 * unit - 0.999));
    print_bits(exp_minus_one(2.0 * unit - 1.0));
  }
  return std::ferror(stdout) ? 1 : 0;
}
