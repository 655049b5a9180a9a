// The table of critical values, "Tabela de valores críticos", below the panel's F-test: for the
// alphas typed and each r of a range, the two-sided test's critical values χ²(alfa/2; r) and
// χ²(1 − alfa/2; r) on the scale chosen (T, s0²/σ0², s0/σ0), as `quiquadrado tabela` writes them,
// and a button that downloads the table as that command's CSV. The numbers come from the panel's
// calculator module (window.quiquadradoCalculator(), panel.js), its criticalValues(); the text
// from table_logic.js. Computed when the table is first opened, then on every change.
'use strict';

function startCriticalTable() {
  const { readAlphas, readRange, cellText, alphaHeader, probabilityHeaders, csvText, scaleKeys } = window.quiquadradoTableLogic;
  const $ = (id) => document.getElementById(id);
  const details = $('tabela');
  const form = $('tabela-campos');
  const fields = { alfas: $('tabela-alfas'), de: $('tabela-de'), ate: $('tabela-ate') };
  const titles = {
    t: 'Valores críticos χ²(p; r) da distribuição qui-quadrado',
    razao: 'Valores críticos de s0²/σ0² = χ²(p; r)/r',
    desvio: 'Valores críticos de s0/σ0 = raiz de χ²(p; r)/r',
  };
  let program = null;
  let unavailable = '';
  let requested = false;
  let shown = null;  // { alphas, rows, point } of the table shown, for the CSV

  function setProblem(name, problem) {
    const notice = $(`tabela-${name}-aviso`);
    if (notice.textContent !== problem) notice.textContent = problem;
    if (problem) fields[name].setAttribute('aria-invalid', 'true'); else fields[name].removeAttribute('aria-invalid');
  }

  function showNothing(situation) {
    $('tabela-situacao').textContent = situation;
    $('tabela-quadro').hidden = true;
    $('tabela-csv').hidden = true;
    shown = null;
    details.dataset.estado = 'incompleta';
  }

  function update() {
    if (!details.open) return;
    for (const name of Object.keys(fields)) setProblem(name, '');
    const alphas = readAlphas(fields.alfas.value);
    const range = readRange(fields.de.value, fields.ate.value);
    if (alphas.problem) setProblem('alfas', alphas.problem);
    if (range.problem) setProblem(range.field, range.problem);
    if (alphas.problem || range.problem) {
      showNothing('Nada foi calculado: corrija os campos marcados.');
      return;
    }
    if (!program) {
      showNothing(unavailable || 'Carregando a calculadora…');
      if (!requested) {
        requested = true;
        window.quiquadradoCalculator().then((module) => { program = module; update(); }, (error) => {
          unavailable = error && error.message ? error.message : String(error);
          update();
        });
      }
      return;
    }
    const key = scaleKeys[$('tabela-escala').value] || 't';
    const rows = [];
    for (let degrees = range.from; degrees <= range.to; ++degrees) {
      const row = { degrees, lower: [], upper: [] };
      for (const alpha of alphas.values) {
        const values = program.criticalValues(alpha, degrees);
        if (values.refusal) {
          setProblem(values.refusal.startsWith('alpha') ? 'alfas' : 'ate', values.reason);
          showNothing('Nada foi calculado: corrija os campos marcados.');
          return;
        }
        row.lower.push(values.lower[key]);
        row.upper.push(values.upper[key]);
      }
      rows.push(row);
    }
    const point = $('tabela-ponto').checked;
    draw(alphas.values, rows, point, $('tabela-escala').value);
    shown = { alphas: alphas.values, rows, point };
    $('tabela-situacao').textContent = `${rows.length} ${rows.length === 1 ? 'linha' : 'linhas'}, r de ${range.from} a ${range.to}.`;
    $('tabela-quadro').hidden = false;
    $('tabela-csv').hidden = false;
    details.dataset.estado = 'calculada';
  }

  function cell(tag, text, attributes = {}) {
    const element = document.createElement(tag);
    element.textContent = text;
    for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
    return element;
  }

  function draw(alphas, rows, point, scale) {
    const table = $('tabela-valores');
    table.caption.textContent = titles[scale] || titles.t;
    const top = document.createElement('tr');
    const bottom = document.createElement('tr');
    top.append(cell('th', 'graus', { scope: 'col', rowspan: '2' }));
    for (const alpha of alphas) {
      top.append(cell('th', alphaHeader(alpha, point), { scope: 'colgroup', colspan: '2' }));
      for (const header of probabilityHeaders(alpha, point)) bottom.append(cell('th', header, { scope: 'col' }));
    }
    table.tHead.replaceChildren(top, bottom);
    const body = document.createDocumentFragment();
    for (const row of rows) {
      const line = document.createElement('tr');
      line.append(cell('th', String(row.degrees), { scope: 'row' }));
      alphas.forEach((alpha, i) => line.append(cell('td', cellText(row.lower[i], point)), cell('td', cellText(row.upper[i], point))));
      body.append(line);
    }
    table.tBodies[0].replaceChildren(body);
    // The columns of an alpha grouped, for the headers that span them.
    const groups = alphas.map(() => cell('colgroup', '', { span: '2' }));
    table.querySelectorAll('colgroup').forEach((group) => group.remove());
    table.caption.after(cell('colgroup', ''), ...groups);
  }

  $('tabela-csv').addEventListener('click', () => {
    if (!shown) return;
    const blob = new Blob([csvText(shown.alphas, shown.rows, shown.point)], { type: 'text/csv' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'valores-criticos.csv';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });

  form.addEventListener('input', update);
  form.addEventListener('change', update);
  form.addEventListener('submit', (event) => event.preventDefault());
  details.addEventListener('toggle', update);
  update();
}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', startCriticalTable);
else startCriticalTable();
