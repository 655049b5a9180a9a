// The panel "Teste do fator de variância": a form of four numbers (alfa, the degrees of freedom,
// the a-posteriori and the a-priori variance factors), the test's results in a live region and a
// picture of the chi-square density with its two rejection tails. Every number it shows comes
// from the program's module: varianceFactorTest() for the test, densityCurve() for the curve
// (one call per picture). This script only reads the fields, writes the numbers (as
// panel_logic.js words them: a decimal comma, and digits enough to tell the decision) and draws.
// The fields live in the page's address (#alfa=…&graus=…), so a link gives the same test again.
'use strict';

// It starts once the page's other scripts have run (page.js compiles the program's module), however
// the page loads them.
function startTestPanel() {
  const names = ['alfa', 'graus', 's0_posteriori', 's0_priori'];
  // The module's refusal codes, by the field each one is about.
  const refusalField = { alpha: 'alfa', alpha_unusable: 'alfa', degrees: 'graus', s0_posteriori: 's0_posteriori',
                         s0_priori: 's0_priori' };
  const toFill = { alfa: 'alfa', graus: 'os graus de liberdade', s0_posteriori: 'o fator de variância a posteriori',
                   s0_priori: 'o fator de variância a priori' };
  const form = document.getElementById('teste-campos');
  const inputs = Object.fromEntries(names.map((name) => [name, form.elements[name]]));
  const $ = (id) => document.getElementById(id);
  const svgNamespace = 'http://www.w3.org/2000/svg';

  // ---- Numbers in and out: panel_logic.js ------------------------------------------------------

  const { readNumber, decimalComma, fixed, testTexts, pValueText } = window.quiquadradoPanelLogic;

  // ---- The picture ----------------------------------------------------------------------------

  // Round numbers from low to high, count steps or a few more: the longest step of 1, 2 or 5 times
  // a power of ten that fits count times.
  function niceTicks(low, high, count) {
    const raw = (high - low) / Math.max(count, 1);
    const power = 10 ** Math.floor(Math.log10(raw));
    const step = [5, 2, 1].map((factor) => factor * power).find((candidate) => candidate <= raw) ?? power;
    const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
    const ticks = [];
    for (let i = Math.ceil(low / step - 1e-9); i * step <= high + step * 1e-9; ++i) {
      ticks.push({ value: i * step, label: fixed(i * step, decimals) });
    }
    return ticks;
  }

  // The stretch of x shown: both critical values and the statistic, with room around them; from 0
  // when the distribution's left end is near.
  function xRange(result) {
    const span = result.upper - result.lower;
    let low = Math.min(result.lower, result.statistic) - 0.3 * span;
    const high = Math.max(result.upper, result.statistic) + 0.3 * span;
    if (low < 0.15 * high) low = 0;
    return { low, high };
  }

  function element(name, attributes, text) {
    const node = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
    if (text !== undefined) node.textContent = text;
    return node;
  }

  const round = (value) => Math.round(value * 100) / 100;

  // Draws the density for degrees of freedom with the test's result into the SVG, width pixels
  // wide, its values labelled with shown (testTexts()). The curve's densities come from one
  // densityCurve() call.
  function draw(svg, program, degrees, alpha, result, shown, width) {
    const height = Math.round(Math.min(360, Math.max(240, width * 0.62)));
    const plot = { left: 0, right: width - 18, top: 44, bottom: height - 44 };
    const { low, high } = xRange(result);
    // At least a density per pixel (the plot starts at 51 pixels or more: plot.left, below), and at
    // least a hundred between the critical values, so that a statistic far out, which stretches
    // the axis, does not leave the distribution's peak between two points.
    const perSpan = Math.ceil((100 * (high - low)) / (result.upper - result.lower));
    const count = Math.max(2, Math.round(plot.right - 51) + 1, Math.min(perSpan, 100000));
    const densities = program.densityCurve(degrees, low, high, count);
    const xAt = (i) => low + (i * (high - low)) / (count - 1);

    // The y range: the highest density drawn, with some room. For 1 degree of freedom the density
    // grows without bound at 0, so the first 3% of the range is left out of the scale and the
    // curve leaves the picture through its top there.
    let highest = 0;
    densities.forEach((density, i) => {
      if (Number.isFinite(density) && !(degrees === 1 && xAt(i) < low + 0.03 * (high - low))) {
        highest = Math.max(highest, density);
      }
    });
    // Densities that all underflow (a statistic so far out that the curve is a sliver at 0) leave
    // the curve on the axis, with a scale of its own.
    if (!(highest > 0)) highest = 1;
    const yTicks = niceTicks(0, highest * 1.08, 4);
    const top = Math.max(highest * 1.08, yTicks[yTicks.length - 1].value);
    // Room on the left for the y axis' title and its longest tick label.
    plot.left = 30 + 7 * Math.max(...yTicks.map((tick) => tick.label.length));
    const X = (x) => plot.left + ((x - low) / (high - low)) * (plot.right - plot.left);
    const Y = (y) => plot.bottom - (y / top) * (plot.bottom - plot.top);
    const curveY = (density) => (Number.isFinite(density) ? Math.max(Y(density), plot.top - 8) : plot.top - 8);
    // The points drawn: of the densities that fall in one pixel's column, the lowest and the
    // highest (in their order along x), and the first and the last point of all.
    const drawn = [];
    for (let i = 0, column = null, least = 0, most = 0; i <= count; ++i) {
      const at = i < count ? Math.floor(X(xAt(i))) : null;
      if (at !== column) {
        if (column !== null) drawn.push(...new Set([Math.min(least, most), Math.max(least, most)]));
        column = at;
        least = i;
        most = i;
      } else {
        if (densities[i] < densities[least]) least = i;
        if (densities[i] > densities[most]) most = i;
      }
    }
    if (drawn[0] !== 0) drawn.unshift(0);
    if (drawn[drawn.length - 1] !== count - 1) drawn.push(count - 1);

    while (svg.lastChild && svg.lastChild.nodeName !== 'desc') svg.removeChild(svg.lastChild);
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('width', width);
    svg.setAttribute('height', height);
    Object.assign(svg.dataset, { xMin: low, xMax: high, plotLeft: plot.left, plotRight: plot.right });

    const clip = element('clipPath', { id: 'teste-area-do-grafico' });
    clip.append(element('rect', { x: plot.left, y: plot.top, width: plot.right - plot.left, height: plot.bottom - plot.top }));
    svg.append(clip);

    // Grid and axes, with their ticks.
    // As many x ticks as leave room between their labels (about 7 pixels a character).
    let xTicks;
    for (let wanted = Math.max(3, Math.floor((plot.right - plot.left) / 70)); ; --wanted) {
      xTicks = niceTicks(low, high, wanted);
      const widest = 7 * Math.max(...xTicks.map((tick) => tick.label.length)) + 12;
      if (wanted <= 2 || xTicks.length * widest <= plot.right - plot.left) break;
    }
    const axes = element('g', { class: 'eixo' });
    const xAxis = element('g', { class: 'eixo-x' });
    for (const tick of xTicks) {
      const x = round(X(tick.value));
      const mark = element('g', { class: 'marca' });
      mark.append(element('line', { x1: x, x2: x, y1: plot.bottom, y2: plot.bottom + 5 }),
                  element('text', { x, y: plot.bottom + 18, 'text-anchor': x + 3.5 * tick.label.length > width ? 'end' : 'middle' },
                          tick.label));
      xAxis.append(mark);
    }
    xAxis.append(element('line', { x1: plot.left, x2: plot.right, y1: plot.bottom, y2: plot.bottom }),
                 element('text', { x: (plot.left + plot.right) / 2, y: height - 6, 'text-anchor': 'middle' },
                         `qui-quadrado com ${degrees} ${degrees === 1 ? 'grau' : 'graus'} de liberdade`));
    const yAxis = element('g', { class: 'eixo-y' });
    for (const tick of yTicks) {
      const y = round(Y(tick.value));
      const mark = element('g', { class: 'marca' });
      mark.append(element('line', { class: 'grade', x1: plot.left, x2: plot.right, y1: y, y2: y }),
                  element('line', { x1: plot.left - 5, x2: plot.left, y1: y, y2: y }),
                  element('text', { x: plot.left - 8, y: y + 4, 'text-anchor': 'end' }, tick.label));
      yAxis.append(mark);
    }
    yAxis.append(element('line', { x1: plot.left, x2: plot.left, y1: plot.top, y2: plot.bottom }),
                 element('text', { x: 0, y: 0, 'text-anchor': 'middle',
                                   transform: `translate(12 ${(plot.top + plot.bottom) / 2}) rotate(-90)` }, 'densidade'));
    axes.append(yAxis, xAxis);
    svg.append(axes);

    // The two rejection tails, shaded under the curve: from the left end to the lower critical
    // value, and from the upper one to the right end.
    const densityAt = (x) => {  // between the computed points, along the straight line drawn
      const position = ((x - low) / (high - low)) * (count - 1);
      const i = Math.min(count - 2, Math.max(0, Math.floor(position)));
      const a = densities[i];
      const b = densities[i + 1];
      if (!Number.isFinite(a) || !Number.isFinite(b)) return Number.isFinite(b) ? b : Infinity;
      return a + (b - a) * (position - i);
    };
    const area = (from, to) => {
      if (to <= from) return '';
      const points = [[X(from), plot.bottom], [X(from), curveY(densityAt(from))]];
      for (const i of drawn) if (xAt(i) > from && xAt(i) < to) points.push([X(xAt(i)), curveY(densities[i])]);
      points.push([X(to), curveY(densityAt(to))], [X(to), plot.bottom]);
      return `M${points.map(([x, y]) => `${round(x)},${round(y)}`).join('L')}Z`;
    };
    const tails = element('g', { 'clip-path': 'url(#teste-area-do-grafico)' });
    tails.append(element('path', { class: 'cauda inferior', d: area(low, Math.min(result.lower, high)) }),
                 element('path', { class: 'cauda superior', d: area(Math.max(result.upper, low), high) }));
    svg.append(tails);

    // The curve.
    const curve = drawn.map((i) => `${round(X(xAt(i)))},${round(curveY(densities[i]))}`);
    const curveGroup = element('g', { 'clip-path': 'url(#teste-area-do-grafico)' });
    curveGroup.append(element('path', { class: 'curva', d: `M${curve.join('L')}` }));
    svg.append(curveGroup);

    // The marks: the critical values on the first row of labels, the statistic on the second. A
    // label's width is measured as drawn (about 7.5 pixels a character where it cannot be), and it
    // is kept inside the picture.
    const labelWidth = (text, kind) => {
      const probe = element('text', { class: kind }, text);
      svg.append(probe);
      const measured = probe.getComputedTextLength();
      probe.remove();
      return measured > 0 ? measured : 7.5 * text.length;
    };
    const label = (x, y, text, kind) => {
      const start = Math.max(2, Math.min(x - labelWidth(text, kind) / 2, width - 2 - labelWidth(text, kind)));
      return element('text', { class: kind, x: round(start), y, 'text-anchor': 'start' }, text);
    };
    // The two critical values' labels: centred on their marks where they have room, else each on
    // the outer side of its mark; inside the picture and apart.
    const texts = [shown.lower, shown.upper];
    const at = [round(X(result.lower)), round(X(result.upper))];
    const widths = texts.map((text) => labelWidth(text, 'critico'));
    let starts = at.map((x, i) => x - widths[i] / 2);
    if (starts[0] + widths[0] + 8 > starts[1]) starts = [at[0] - 3 - widths[0], at[1] + 3];
    starts[0] = Math.max(2, starts[0]);
    starts[1] = Math.max(starts[1], starts[0] + widths[0] + 8);
    starts[1] = Math.min(starts[1], width - 2 - widths[1]);
    starts[0] = Math.min(starts[0], starts[1] - 8 - widths[0]);
    const marks = element('g', { class: 'marcas' });
    ['inferior', 'superior'].forEach((side, i) => {
      marks.append(element('line', { class: `critico ${side}`, x1: at[i], x2: at[i], y1: plot.top - 16, y2: plot.bottom }),
                   element('text', { class: `critico ${side}`, x: round(starts[i]), y: plot.top - 20, 'text-anchor': 'start' }, texts[i]));
    });
    const x = round(X(result.statistic));
    marks.append(element('line', { class: 'estatistica', x1: x, x2: x, y1: plot.top - 2, y2: plot.bottom }),
                 label(x, plot.top - 5, `estatística ${shown.statistic}`, 'estatistica'));
    svg.append(marks);

    // The same in words.
    const where = { accepted: 'entre os valores críticos, na região de aceitação',
                    rejected_below: 'abaixo do valor crítico inferior, na cauda da esquerda',
                    rejected_above: 'acima do valor crítico superior, na cauda da direita' }[result.decision];
    svg.querySelector('title').textContent =
      `Densidade do qui-quadrado com ${degrees} ${degrees === 1 ? 'grau' : 'graus'} de liberdade e as regiões de rejeição do teste`;
    svg.querySelector('desc').textContent =
      `A curva da densidade vai de ${fixed(low, 2)} a ${fixed(high, 2)} no eixo horizontal. `
      + `As duas caudas sombreadas, à esquerda de ${shown.lower} e à direita de ${shown.upper}, `
      + `são as regiões de rejeição, cada uma com probabilidade ${decimalComma(String(Number((alpha / 2).toPrecision(12))))}. `
      + `A estatística, ${shown.statistic}, está marcada ${where}.`
      + (degrees === 1 ? ' Com 1 grau de liberdade a densidade cresce sem limite perto de zero, onde a curva sai pelo alto do gráfico.' : '');
  }

  // ---- The form -------------------------------------------------------------------------------

  // The decision in words, with the values as shown (testTexts()).
  const sentences = {
    accepted: (r) => `A hipótese de que o fator de variância a posteriori é estatisticamente igual ao a priori é aceita: `
      + `a estatística ${r.statistic} fica entre os valores críticos ${r.lower} e ${r.upper}.`,
    rejected_above: (r) => `A hipótese de que o fator de variância a posteriori é estatisticamente igual ao a priori é rejeitada: `
      + `a estatística ${r.statistic} fica acima do valor crítico superior ${r.upper}. `
      + 'Isso costuma querer dizer que as observações são menos precisas do que se supôs, ou que há erros grosseiros ou um modelo errado.',
    rejected_below: (r) => `A hipótese de que o fator de variância a posteriori é estatisticamente igual ao a priori é rejeitada: `
      + `a estatística ${r.statistic} fica abaixo do valor crítico inferior ${r.lower}. `
      + 'Isso costuma querer dizer que a precisão a priori das observações foi pessimista demais: elas são mais precisas do que se supôs.',
  };

  function setProblem(name, problem) {
    const notice = $(`${name}-aviso`);
    if (notice.textContent !== problem) notice.textContent = problem;
    if (problem) inputs[name].setAttribute('aria-invalid', 'true'); else inputs[name].removeAttribute('aria-invalid');
  }

  function setText(id, text) {
    const node = $(id);
    if (node.textContent !== text) node.textContent = text;
  }

  function showNothing(situation) {
    setText('teste-situacao', situation);
    $('teste-situacao').hidden = false;
    $('teste-valores').hidden = true;
    $('teste-decisao').hidden = true;
    $('teste-grafico').setAttribute('hidden', '');
    document.getElementById('teste').dataset.estado = 'incompleto';
  }

  let program = null;  // the module, once it is ready
  let unavailable = '';  // why there is none, when it cannot be had

  function update() {
    const values = {};
    const empty = [];
    let readable = true;
    for (const name of names) {
      const read = readNumber(inputs[name].value);
      setProblem(name, read.problem || '');
      if (read.problem) readable = false; else if (read.empty) empty.push(name); else values[name] = read.value;
    }
    if (!readable) {
      showNothing('Nada foi calculado: corrija os campos marcados.');
      return;
    }
    if (empty.length > 0) {
      const missing = empty.map((name) => toFill[name]);
      showNothing(`Preencha ${missing.length > 1 ? `${missing.slice(0, -1).join(', ')} e ${missing[missing.length - 1]}` : missing[0]}.`);
      return;
    }
    if (!program) {
      showNothing(unavailable || 'Carregando o programa…');
      loadProgram();
      return;
    }
    // The module answers every input with a result or a refusal; should it ever fail all the
    // same, no result of other fields stays shown.
    let result;
    try {
      result = program.varianceFactorTest(values.alfa, values.graus, values.s0_posteriori, values.s0_priori);
    } catch (error) {
      showNothing(`O teste não pôde ser feito com estes valores (${error && error.message ? error.message : error}).`);
      return;
    }
    if (result.refusal) {
      const field = refusalField[result.refusal];
      if (field) setProblem(field, result.reason);
      showNothing(field ? 'Nada foi calculado: corrija os campos marcados.' : result.reason);
      return;
    }
    const shown = testTexts(result);
    setText('estatistica', shown.statistic);
    setText('critico-inferior', shown.lower);
    setText('critico-superior', shown.upper);
    setText('valor-p', pValueText(result.pValue, result.logPValue, values.alfa));
    setText('teste-decisao', sentences[result.decision](shown));
    $('teste-decisao').dataset.decisao = result.decision;
    $('teste-situacao').hidden = true;
    $('teste-valores').hidden = false;
    $('teste-decisao').hidden = false;
    const svg = $('teste-grafico');
    svg.removeAttribute('hidden');
    draw(svg, program, values.graus, values.alfa, result, shown, Math.max(280, Math.floor($('teste-figura').clientWidth)));
    document.getElementById('teste').dataset.estado = 'calculado';
  }

  // The fields in the address: #alfa=0,05&graus=10&s0_posteriori=1,8&s0_priori=1.
  function fromAddress() {
    const fields = new URLSearchParams(location.hash.slice(1));
    for (const name of names) if (fields.has(name)) inputs[name].value = fields.get(name);
  }
  function toAddress() {
    const fields = new URLSearchParams(names.map((name) => [name, inputs[name].value.trim()]));
    const hash = `#${fields.toString().replace(/%2C/g, ',')}`;
    if (location.hash !== hash) history.replaceState(null, '', hash);
  }

  // The panel's own instance of the program's module, from the code the page compiled
  // (index.html): it never runs the program, it only computes. It is made when there is first
  // something to compute, so that a page opened to use the console does not make two at once.
  let loading = false;
  function loadProgram() {
    if (loading) return;
    loading = true;
    (typeof window.quiquadradoInstance === 'function'
      ? window.quiquadradoInstance({ write() {}, columns: () => 86, rows: () => 40 })
      : Promise.reject(new Error('a página não o compilou')))
      .then((module) => {
        program = module;
        update();
      }, (error) => {
        unavailable = `O teste não pode ser feito: o programa não carregou (${error.message || error}).`;
        update();
      });
  }

  fromAddress();
  form.addEventListener('input', () => { toAddress(); update(); });
  form.addEventListener('submit', (event) => event.preventDefault());
  window.addEventListener('hashchange', () => { fromAddress(); update(); });
  let width = 0;
  new ResizeObserver(() => {
    const now = $('teste-figura').clientWidth;
    if (now !== width) { width = now; if (program) update(); }
  }).observe($('teste-figura'));
  update();

}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', startTestPanel);
else startTestPanel();
