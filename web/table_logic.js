// The table of critical values (table.js) as text, in and out: the typed list of alphas and range
// of degrees read, the cells written as `quiquadrado tabela` writes its text, and the table as
// its CSV. Pure functions, with nothing of the page, so that node runs them as they are
// (tests/web/table_logic_test.js). In the page they are window.quiquadradoTableLogic; under
// node, this file's exports.
'use strict';

(function (logic) {
  const maxRows = 1000;
  const maxDegrees = 10000000;

  // One typed number, with a decimal comma or point: the number, or NaN.
  function numberOf(text) {
    const typed = text.trim().replace(/\u2212/g, '-');
    if (!/^[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?$/.test(typed)) return NaN;
    return Number(typed.replace(',', '.'));
  }

  // The alphas, separated by semicolons (or spaces): "0,01; 0,05; 0,10". Returns { values } or
  // { problem }. Whether each is a level the test accepts is the calculator's to say.
  function readAlphas(text) {
    const parts = text.split(/[;\s]+/).filter((part) => part !== '');
    if (parts.length === 0) return { problem: 'Digite ao menos um alfa (como 0,01; 0,05; 0,10).' };
    const values = [];
    for (const part of parts) {
      const value = numberOf(part);
      if (!Number.isFinite(value)) {
        return { problem: `"${part}" não é um número: separe os alfas com ponto e vírgula (como 0,01; 0,05; 0,10).` };
      }
      values.push(value);
    }
    return { values };
  }

  // The degrees from and to, whole numbers from 1 to 10000000, at most 1000 rows. Returns
  // { from, to } or { problem, field } (field 'de' or 'ate', the one at fault).
  function readRange(fromText, toText) {
    const whole = (text) => (/^\s*\d+\s*$/.test(text) ? Number(text) : NaN);
    const from = whole(fromText);
    const to = whole(toText);
    const words = `inteiro de 1 a ${maxDegrees}`;
    if (!(from >= 1 && from <= maxDegrees)) return { field: 'de', problem: `O primeiro r deve ser um ${words}.` };
    if (!(to >= 1 && to <= maxDegrees)) return { field: 'ate', problem: `O último r deve ser um ${words}.` };
    if (to < from) return { field: 'ate', problem: 'O último r não pode ser menor que o primeiro.' };
    if (to - from + 1 > maxRows) return { field: 'ate', problem: `No máximo ${maxRows} linhas: de ${from} a ${from + maxRows - 1}.` };
    return { from, to };
  }

  // A number as JavaScript writes it, with the decimal separator asked for: every digit that
  // tells the double apart (1,3444130870148103; 3,9269913310292254e-7), as the command's CSV.
  const separated = (text, point) => (point ? text : text.replace('.', ','));
  const allDigits = (value, point) => separated(String(value), point);

  // The lower-tail probabilities of an alpha's two columns: alpha/2 and 1 - alpha/2.
  const probabilities = (alpha) => [alpha / 2, 1 - alpha / 2];

  // A plain decimal of a positive value below 1 with so many significant digits (no exponent,
  // however small): 0,0000003927.
  function plainSignificant(value, digits) {
    const [mantissa, exponent] = value.toExponential(digits - 1).split('e');
    const power = Number(exponent);
    const figures = mantissa.replace('.', '');
    if (power >= 0) return `${figures.slice(0, power + 1)}.${figures.slice(power + 1)}`.replace(/\.$/, '');
    return `0.${'0'.repeat(-power - 1)}${figures}`;
  }

  // A cell as the command's text writes it: four decimals, and four significant digits below 1
  // (0,0506; 0,0000392704 is 0,00003927).
  function cellText(value, point = false) {
    if (!Number.isFinite(value)) return '—';
    const text = value > 0 && value < 1 ? plainSignificant(value, 4) : value.toFixed(4);
    return separated(text, point);
  }

  // The table's headers: for each alpha "alfa = 0,01" over its two columns, headed by their
  // probabilities (0,005 and 0,995).
  const alphaHeader = (alpha, point = false) => `alfa = ${allDigits(alpha, point)}`;
  const probabilityHeaders = (alpha, point = false) => probabilities(alpha).map((p) => allDigits(p, point));

  // The table as `quiquadrado tabela --formato csv` writes it (with --ponto when point): a header
  // row, "graus" and each column's probability, then a row for each r, every value with all its
  // digits. rows: [{ degrees, lower: [one per alpha], upper: [one per alpha] }].
  function csvText(alphas, rows, point = false) {
    const separator = point ? ',' : ';';
    const lines = [['graus', ...alphas.flatMap((alpha) => probabilityHeaders(alpha, point))].join(separator)];
    for (const row of rows) {
      const cells = [String(row.degrees)];
      alphas.forEach((alpha, i) => cells.push(allDigits(row.lower[i], point), allDigits(row.upper[i], point)));
      lines.push(cells.join(separator));
    }
    return `${lines.join('\n')}\n`;
  }

  // The scales as the panel names them, with the calculator's names for them.
  const scaleKeys = { t: 't', razao: 'varianceRatio', desvio: 'deviationRatio' };

  Object.assign(logic, { maxRows, readAlphas, readRange, cellText, alphaHeader, probabilityHeaders, csvText, scaleKeys });
})(typeof module === 'object' && module.exports ? module.exports : (window.quiquadradoTableLogic = {}));
