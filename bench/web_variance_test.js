// The page's variance-factor test in WebAssembly: time per call of the calculator module's
// varianceFactorTest for n from 10 to the largest taken, and of densityCurve for 400 points, under
// node (the same engine as Chromium's). A benchmark, not a test: it prints figures and judges
// nothing. The native figures of the same calls: ./build/release/bench/exact_bench
//   node --no-experimental-fetch bench/web_variance_test.js [MODULE]   (build/web/src/web_api/calculator.js)
'use strict';

const path = require('path');

const modulePath = path.resolve(process.argv[2] || 'build/web/src/web_api/calculator.js');

function perCall(call) {
  for (let i = 0; i < 5; ++i) call();  // warm up
  let calls = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0n;
  while (elapsed < 200000000n) {  // 0.2 s
    call();
    ++calls;
    elapsed = process.hrtime.bigint() - start;
  }
  return Number(elapsed) / calls / 1000;  // microseconds
}

(async () => {
  const module = await require(modulePath)();
  for (const n of [10, 1000, 10000, 1e7]) {
    const s0 = 1 + Math.sqrt(2 / n);
    console.log(`varianceFactorTest n = ${n}: ${perCall(() => module.varianceFactorTest(0.05, n, s0, 1)).toFixed(1)} us`);
  }
  for (const n of [1, 10000]) {
    const spread = 10 * Math.sqrt(2 * n);
    const time = perCall(() => module.densityCurve(n, Math.max(0, n - spread), n + spread, 400));
    console.log(`densityCurve n = ${n}, 400 points: ${time.toFixed(1)} us`);
  }
})();
