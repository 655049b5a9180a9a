#include "exact/double_double.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "exact/elementary.hpp"

namespace quiquadrado::exact {
namespace {

constexpr double sqrt_two = 0x1.6a09e667f3bcdp+0;  // 1.4142135623730951
constexpr DoubleDouble one_third = {0x1.5555555555555p-2, 0x1.5555555555555p-56};   // to 107 bits
constexpr DoubleDouble one_fifth = {0x1.999999999999ap-3, -0x1.999999999999ap-57};  // to 107 bits
// log 2 in three parts, the first two of 41 bits, so that an exponent (11 bits) times either is
// exact; the third's product is rounded 2^-130 below log 2.
constexpr double ln2_first = 0x1.62e42fefa2000p-1;
constexpr double ln2_second = 0x1.9ef35793c6000p-41;
constexpr double ln2_third = 0x1.673007e5ed5e8p-81;

// log c to 107 bits (mpmath at 300 bits) for c = 1 + j/128, j = first_center .. 53: the centers
// that the logarithm reduces its argument to, log m = log c + log(m/c).
constexpr int first_center = -37;
constexpr std::array<DoubleDouble, 91> log_centers = {{
    {-0x1.5d5bddf595f30p-2, 0x1.6541148cbb8a2p-56},  // log(1 - 37/128)
    {-0x1.522ae0738a3d8p-2, 0x1.8f7e9b38a6979p-57},  // log(1 - 36/128)
    {-0x1.4718dc271c41bp-2, -0x1.8fb4c14c56eefp-60},  // log(1 - 35/128)
    {-0x1.3c25277333184p-2, 0x1.2ad27e50a8ec6p-56},  // log(1 - 34/128)
    {-0x1.314f1e1d35ce4p-2, 0x1.3d69909e5c3dcp-56},  // log(1 - 33/128)
    {-0x1.269621134db92p-2, -0x1.e0efadd9db02bp-56},  // log(1 - 32/128)
    {-0x1.1bf99635a6b95p-2, 0x1.12aeb84249223p-57},  // log(1 - 31/128)
    {-0x1.1178e8227e47cp-2, 0x1.0e63a5f01c691p-57},  // log(1 - 30/128)
    {-0x1.07138604d5862p-2, -0x1.cdb16ed4e9138p-56},  // log(1 - 29/128)
    {-0x1.f991c6cb3b379p-3, -0x1.f665066f980a2p-57},  // log(1 - 28/128)
    {-0x1.e530effe71012p-3, -0x1.2276041f43042p-59},  // log(1 - 27/128)
    {-0x1.d1037f2655e7bp-3, -0x1.60629242471a2p-57},  // log(1 - 26/128)
    {-0x1.bd087383bd8adp-3, -0x1.dd355f6a516d7p-60},  // log(1 - 25/128)
    {-0x1.a93ed3c8ad9e3p-3, -0x1.bcafa9de97203p-57},  // log(1 - 24/128)
    {-0x1.95a5adcf7017fp-3, -0x1.142c507fb7a3dp-58},  // log(1 - 23/128)
    {-0x1.823c16551a3c2p-3, 0x1.1232ce70be781p-57},  // log(1 - 22/128)
    {-0x1.6f0128b756abcp-3, 0x1.8de59c21e166cp-57},  // log(1 - 21/128)
    {-0x1.5bf406b543db2p-3, 0x1.1f5b44c0df7e7p-61},  // log(1 - 20/128)
    {-0x1.4913d8333b561p-3, 0x1.0d5604930f135p-58},  // log(1 - 19/128)
    {-0x1.365fcb0159016p-3, -0x1.7d411a5b944adp-58},  // log(1 - 18/128)
    {-0x1.23d712a49c202p-3, 0x1.6e38161051d69p-57},  // log(1 - 17/128)
    {-0x1.1178e8227e47cp-3, 0x1.0e63a5f01c691p-58},  // log(1 - 16/128)
    {-0x1.fe89139dbd566p-4, 0x1.ac9f4215f9393p-58},  // log(1 - 15/128)
    {-0x1.da727638446a2p-4, -0x1.401fa71733019p-58},  // log(1 - 14/128)
    {-0x1.b6ac88dad5b1cp-4, 0x1.0057eed1ca59fp-59},  // log(1 - 13/128)
    {-0x1.9335e5d594989p-4, 0x1.478a85704ccb7p-58},  // log(1 - 12/128)
    {-0x1.700d30aeac0e1p-4, 0x1.72566212cdd05p-61},  // log(1 - 11/128)
    {-0x1.4d3115d207eacp-4, -0x1.769f42c7842ccp-58},  // log(1 - 10/128)
    {-0x1.2aa04a44717a5p-4, 0x1.d15d38d2fa3f7p-58},  // log(1 - 9/128)
    {-0x1.08598b59e3a07p-4, 0x1.dd7009902bf32p-58},  // log(1 - 8/128)
    {-0x1.ccb73cdddb2ccp-5, 0x1.e48fb0500efd4p-59},  // log(1 - 7/128)
    {-0x1.894aa149fb343p-5, -0x1.a8be97660a23dp-60},  // log(1 - 6/128)
    {-0x1.466aed42de3eap-5, 0x1.cdd6f7f4a137ep-59},  // log(1 - 5/128)
    {-0x1.0415d89e74444p-5, -0x1.c05cf1d753622p-59},  // log(1 - 4/128)
    {-0x1.8492528c8cabfp-6, 0x1.d192d0619fa67p-60},  // log(1 - 3/128)
    {-0x1.0205658935847p-6, -0x1.27c8e8416e71fp-60},  // log(1 - 2/128)
    {-0x1.010157588de71p-7, -0x1.46662d417ced0p-62},  // log(1 - 1/128)
    {0x0.0p+0, 0x0.0p+0},  // log(1 + 0/128)
    {0x1.fe02a6b106789p-8, -0x1.e44b7e3711ebfp-67},  // log(1 + 1/128)
    {0x1.fc0a8b0fc03e4p-7, -0x1.83092c59642a1p-62},  // log(1 + 2/128)
    {0x1.7b91b07d5b11bp-6, -0x1.5b602ace3a510p-60},  // log(1 + 3/128)
    {0x1.f829b0e783300p-6, 0x1.33e3f04f1ef23p-60},  // log(1 + 4/128)
    {0x1.39e87b9febd60p-5, -0x1.5bfa937f551bbp-59},  // log(1 + 5/128)
    {0x1.77458f632dcfcp-5, 0x1.18d3ca87b9296p-59},  // log(1 + 6/128)
    {0x1.b42dd711971bfp-5, -0x1.eb9759c130499p-60},  // log(1 + 7/128)
    {0x1.f0a30c01162a6p-5, 0x1.85f325c5bbacdp-59},  // log(1 + 8/128)
    {0x1.16536eea37ae1p-4, -0x1.79da3e8c22cdap-60},  // log(1 + 9/128)
    {0x1.341d7961bd1d1p-4, -0x1.b599f227becbbp-58},  // log(1 + 10/128)
    {0x1.51b073f06183fp-4, 0x1.a49e39a1a8be4p-58},  // log(1 + 11/128)
    {0x1.6f0d28ae56b4cp-4, -0x1.906d99184b992p-58},  // log(1 + 12/128)
    {0x1.8c345d6319b21p-4, -0x1.4a697ab3424a9p-61},  // log(1 + 13/128)
    {0x1.a926d3a4ad563p-4, 0x1.942f48aa70ea9p-58},  // log(1 + 14/128)
    {0x1.c5e548f5bc743p-4, 0x1.5d617ef8161b1p-60},  // log(1 + 15/128)
    {0x1.e27076e2af2e6p-4, -0x1.61578001e0162p-60},  // log(1 + 16/128)
    {0x1.fec9131dbeabbp-4, -0x1.5746b9981b36cp-58},  // log(1 + 17/128)
    {0x1.0d77e7cd08e59p-3, 0x1.9a5dc5e9030acp-57},  // log(1 + 18/128)
    {0x1.1b72ad52f67a0p-3, 0x1.483023472cd74p-58},  // log(1 + 19/128)
    {0x1.29552f81ff523p-3, 0x1.301771c407dbfp-57},  // log(1 + 20/128)
    {0x1.371fc201e8f74p-3, 0x1.de6cb62af18a0p-58},  // log(1 + 21/128)
    {0x1.44d2b6ccb7d1ep-3, 0x1.9f4f6543e1f88p-57},  // log(1 + 22/128)
    {0x1.526e5e3a1b438p-3, -0x1.746ff8a470d3ap-57},  // log(1 + 23/128)
    {0x1.5ff3070a793d4p-3, -0x1.bc60efafc6f6ep-58},  // log(1 + 24/128)
    {0x1.6d60fe719d21dp-3, -0x1.caae268ecd179p-57},  // log(1 + 25/128)
    {0x1.7ab890210d909p-3, 0x1.be36b2d6a0608p-59},  // log(1 + 26/128)
    {0x1.87fa06520c911p-3, -0x1.bf7fdbfa08d9ap-57},  // log(1 + 27/128)
    {0x1.9525a9cf456b4p-3, 0x1.d904c1d4e2e26p-57},  // log(1 + 28/128)
    {0x1.a23bc1fe2b563p-3, 0x1.93711b07a998cp-59},  // log(1 + 29/128)
    {0x1.af3c94e80bff3p-3, -0x1.398cff3641985p-58},  // log(1 + 30/128)
    {0x1.bc286742d8cd6p-3, 0x1.4fce744870f55p-58},  // log(1 + 31/128)
    {0x1.c8ff7c79a9a22p-3, -0x1.4f689f8434012p-57},  // log(1 + 32/128)
    {0x1.d5c216b4fbb91p-3, 0x1.6e443597e4d40p-57},  // log(1 + 33/128)
    {0x1.e27076e2af2e6p-3, -0x1.61578001e0162p-59},  // log(1 + 34/128)
    {0x1.ef0adcbdc5936p-3, 0x1.48637950dc20dp-57},  // log(1 + 35/128)
    {0x1.fb9186d5e3e2bp-3, -0x1.caaae64f21acbp-57},  // log(1 + 36/128)
    {0x1.0402594b4d041p-2, -0x1.28ec217a5022dp-57},  // log(1 + 37/128)
    {0x1.0a324e27390e3p-2, 0x1.7dcfde8061c03p-56},  // log(1 + 38/128)
    {0x1.1058bf9ae4ad5p-2, 0x1.89fa0ab4cb31dp-58},  // log(1 + 39/128)
    {0x1.1675cababa60ep-2, 0x1.ce63eab883717p-61},  // log(1 + 40/128)
    {0x1.1c898c16999fbp-2, -0x1.0e5c62aff1c44p-60},  // log(1 + 41/128)
    {0x1.22941fbcf7966p-2, -0x1.76f5eb09628afp-56},  // log(1 + 42/128)
    {0x1.2895a13de86a3p-2, 0x1.7ad24c13f040ep-56},  // log(1 + 43/128)
    {0x1.2e8e2bae11d31p-2, -0x1.8f4cdb95ebdf9p-56},  // log(1 + 44/128)
    {0x1.347dd9a987d55p-2, -0x1.4dd4c580919f8p-57},  // log(1 + 45/128)
    {0x1.3a64c556945eap-2, -0x1.c68651945f97cp-57},  // log(1 + 46/128)
    {0x1.404308686a7e4p-2, -0x1.0bcfb6082ce6dp-56},  // log(1 + 47/128)
    {0x1.4618bc21c5ec2p-2, 0x1.f42decdeccf1dp-56},  // log(1 + 48/128)
    {0x1.4be5f957778a1p-2, -0x1.259b35b04813dp-57},  // log(1 + 49/128)
    {0x1.51aad872df82dp-2, 0x1.3927ac19f55e3p-59},  // log(1 + 50/128)
    {0x1.5767717455a6cp-2, 0x1.526adb283660cp-56},  // log(1 + 51/128)
    {0x1.5d1bdbf5809cap-2, 0x1.4236383dc7fe1p-56},  // log(1 + 52/128)
    {0x1.62c82f2b9c795p-2, 0x1.7b7af915300e5p-57},  // log(1 + 53/128)
}};

}  // namespace

DoubleDouble log_double_double(double x) {
  // x = m 2^exponent with m in [sqrt(1/2), sqrt 2): from the bits of a normal x, by frexp for a
  // subnormal one.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  int exponent = static_cast<int>((bits >> 52) & 0x7ff);
  double m = 0.0;
  if (exponent == 0) {
    m = 2.0 * std::frexp(x, &exponent);
    --exponent;
  } else {
    exponent -= 1023;
    bits = (bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL;
    std::memcpy(&m, &bits, sizeof m);
  }
  if (m >= sqrt_two) {
    m *= 0.5;
    ++exponent;
  }
  // log(m/c) = 2 atanh(s), s = (m - c)/(m + c), for the center c nearest m: m - c is exact (they
  // lie within a factor 2), m + c is taken in two doubles; |s| <= 2^-8.5.
  const double j = std::floor((m - 1.0) * 128.0 + 0.5);
  const double center = 1.0 + j / 128.0;
  const DoubleDouble s = DoubleDouble{m - center, 0.0} / two_sum(m, center);
  // 2 atanh(s) = 2s (1 + z/3 + z^2/5 + ...), z = s^2 <= 2^-17: the terms from z^3/7 on (below
  // 2^-53 of the sum) in double, the first two in two doubles; the first left out, z^7/15, is
  // below 2^-122.
  const DoubleDouble z = s * s;
  const double rest = 1.0 / 7.0 + z.high * (1.0 / 9.0 + z.high * (1.0 / 11.0 + z.high * (1.0 / 13.0)));
  const DoubleDouble series = one_third + z * (one_fifth + z.high * rest);
  const DoubleDouble twice_s = {2.0 * s.high, 2.0 * s.low};
  const DoubleDouble log_m =
      twice_s + twice_s * (z * series) + log_centers[static_cast<std::size_t>(static_cast<int>(j) - first_center)];
  // + exponent log 2: the products with its first two parts are exact and added exactly.
  const double e = static_cast<double>(exponent);
  const DoubleDouble sum = two_sum(e * ln2_first, log_m.high) + e * ln2_second;
  return quick_two_sum(sum.high, sum.low + (log_m.low + e * ln2_third));
}

double log_one_minus_exp(DoubleDouble x) {
  constexpr double minus_ln2 = -0x1.62e42fefa39efp-1;
  if (x.high > minus_ln2) return logarithm(-(exp_minus_one(x.high) + exponential(x.high) * x.low));
  return log_one_plus(-exponential(x));
}

double exponential(DoubleDouble x) {
  const double e = exponential(x.high);
  return e + e * x.low;
}

}  // namespace quiquadrado::exact
