// The table of critical values' text (web/table_logic.js), under node, held to the native
// program's `quiquadrado tabela`: the CSV built from the values of its JSON equals its CSV byte
// for byte (decimal comma and point, every scale, alphas whose halves need many digits), and the
// cells equal its text's. Also the typed alphas and range of degrees read, or refused.
//
//   QQ_NATIVE_PROGRAM  the native program (the release preset's)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { readAlphas, readRange, cellText, alphaHeader, probabilityHeaders, csvText } = require(path.join(__dirname, '..', '..', 'web', 'table_logic.js'));

const nativeProgram = process.env.QQ_NATIVE_PROGRAM;
if (!nativeProgram || !fs.existsSync(nativeProgram)) throw new Error(`missing: QQ_NATIVE_PROGRAM (${nativeProgram})`);

const table = (args) => execFileSync(nativeProgram, ['tabela', ...args], { encoding: 'utf8' });
const argsOf = ({ alphas, degrees, scale }) => [...alphas.map((alpha) => `--alfa=${alpha}`), `--graus=${degrees}`, `--escala=${scale}`];

// Tables that reach the formats' corners: values below 10⁻⁶ (an exponent in the CSV), below 1
// (significant digits in the text), alphas whose halves are not short decimals.
const tables = [
  { alphas: ['0.01', '0.05', '0.1'], degrees: '1-30', scale: 't' },
  { alphas: ['0.001', '0.5', '0.3'], degrees: '1-12', scale: 'razao' },
  { alphas: ['1e-9', '0.999', '0.2'], degrees: '1-5', scale: 'desvio' },
  { alphas: ['0.05'], degrees: '990-1010', scale: 't' },
  { alphas: ['0.0001', '0.07'], degrees: '9999990-10000000', scale: 'razao' },
  { alphas: ['0.123456789', '1e-300'], degrees: '1-3', scale: 't' },
];

for (const shape of tables) {
  const json = JSON.parse(table([...argsOf(shape), '--formato=json']));
  const alphas = json.alfas;
  const rows = json.linhas.map((line) => ({ degrees: line.graus, lower: line.inferior, upper: line.superior }));

  for (const point of [false, true]) {
    test(`the CSV of ${shape.alphas.join(', ')} for r ${shape.degrees} on ${shape.scale}${point ? ' with --ponto' : ''} is the command's`, () => {
      const native = table([...argsOf(shape), '--formato=csv', ...(point ? ['--ponto'] : [])]);
      assert.equal(csvText(alphas, rows, point), native);
    });

    test(`the cells and headers of ${shape.alphas.join(', ')} for r ${shape.degrees} on ${shape.scale}${point ? ' with --ponto' : ''} are the command's text's`, () => {
      const lines = table([...argsOf(shape), ...(point ? ['--ponto'] : [])]).split('\n');
      const headed = lines.findIndex((line) => /^\s*graus\s/.test(line));
      assert.ok(headed > 0);
      assert.deepEqual(lines[headed - 1].trim().split(/\s{2,}/), alphas.map((alpha) => alphaHeader(alpha, point)));
      assert.deepEqual(lines[headed].trim().split(/\s+/), ['graus', ...alphas.flatMap((alpha) => probabilityHeaders(alpha, point))]);
      const body = lines.slice(headed + 1).filter((line) => line.trim() !== '').map((line) => line.trim().split(/\s+/));
      assert.equal(body.length, rows.length);
      rows.forEach((row, r) => {
        const cells = [String(row.degrees)];
        alphas.forEach((alpha, i) => cells.push(cellText(row.lower[i], point), cellText(row.upper[i], point)));
        assert.deepEqual(cells, body[r]);
      });
    });
  }
}

test('the typed alphas are read with a decimal comma or point, separated by semicolons, or refused', () => {
  for (const [typed, values] of [['0,01; 0,05; 0,10', [0.01, 0.05, 0.1]], ['0.01;0.05', [0.01, 0.05]], [' 0,5 ', [0.5]],
                                 ['1e-9; 0,2;', [1e-9, 0.2]], ['0,01 0,05', [0.01, 0.05]]]) {
    assert.deepEqual(readAlphas(typed), { values }, typed);
  }
  for (const typed of ['', ' ; ', '0,01, 0,05', 'abc', '0,0,1', '5%']) {
    const read = readAlphas(typed);
    assert.equal(read.values, undefined, typed);
    assert.match(read.problem, /alfa|número/, typed);
  }
});

test('the range of degrees is read from whole numbers, at most 1000 rows, or refused at the field at fault', () => {
  for (const [from, to, range] of [['1', '30', { from: 1, to: 30 }], [' 7 ', '7', { from: 7, to: 7 }], ['1', '1000', { from: 1, to: 1000 }],
                                   ['9999001', '10000000', { from: 9999001, to: 10000000 }]]) {
    assert.deepEqual(readRange(from, to), range, `${from}-${to}`);
  }
  for (const [from, to, field] of [['0', '30', 'de'], ['', '30', 'de'], ['1,5', '30', 'de'], ['1', '1001', 'ate'], ['10', '9', 'ate'],
                                   ['1', '10000001', 'ate'], ['10000001', '10000001', 'de'], ['1', 'x', 'ate'], ['-1', '3', 'de']]) {
    const read = readRange(from, to);
    assert.equal(read.field, field, `${from}-${to}`);
    assert.ok(read.problem, `${from}-${to}`);
  }
});
