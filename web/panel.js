// The panel "Teste do fator de variância": the global test of an adjustment in every form
// (two-sided, one-sided, Baarda's B-method), its inputs as reports print them, the results on the
// three scales (T, s0²/σ0², s0/σ0) with the p-value, the confidence intervals, the power and,
// after a rejection, the local tests' critical values, in a live region; a picture of the density
// on the chosen scale with its rejection tails; the F-test of two adjustments; and buttons that
// copy or share the result. Every number it shows comes from the calculator's module
// (src/web_api: calculator.js and calculator.wasm, fetched by name): globalTest(),
// varianceRatioTest() and densityCurve(). This script only reads the fields, writes the numbers
// (as panel_logic.js words them: a decimal comma, and digits enough to tell the decision) and
// draws. The fields live in the page's address (#alfa=…&graus=…&forma=…), so a link gives the
// same test again.
'use strict';

// It starts once the page's other scripts have run, however the page loads them.
function startTestPanel() {
  // The fields and what each holds when the address does not say: the four of the first panel,
  // always in the address, then the rest, there when they differ from these.
  const defaults = {
    alfa: '0,05', graus: '', s0_posteriori: '', s0_priori: '', forma: 'bilateral', escala: 't', observacoes: '',
    incognitas: '', defeito: '', desvio_posteriori: '', vtpv: '', desvio_priori: '', alfa0: '0,001', beta0: '0,80',
    potencia: '2',
  };
  const alwaysInAddress = ['alfa', 'graus', 's0_posteriori', 's0_priori'];
  const names = Object.keys(defaults);
  const numberNames = names.filter((name) => name !== 'forma' && name !== 'escala');
  const forms = { bilateral: 'two_sided', unilateral: 'upper', baarda: 'baarda' };
  const posteriorNames = ['s0_posteriori', 'desvio_posteriori', 'vtpv'];
  const priorNames = ['s0_priori', 'desvio_priori'];
  // The calculator's refusal codes, by the field each one is about (a function of the fields
  // given where it is one of several).
  const refusalField = {
    alpha: 'alfa', alpha_unusable: 'alfa', degrees: 'graus', alpha0: 'alfa0', beta0: 'beta0', power_ratio: 'potencia',
    observations: (given) => ['observacoes', 'incognitas', 'defeito'].find((name) => name in given) || 'graus',
    s0_posteriori: (given) => posteriorNames.find((name) => name in given),
    s0_priori: (given) => priorNames.find((name) => name in given),
  };
  const form = document.getElementById('teste-campos');
  const inputs = Object.fromEntries(names.map((name) => [name, form.elements[name]]));
  const $ = (id) => document.getElementById(id);
  const svgNamespace = 'http://www.w3.org/2000/svg';

  // ---- Numbers in and out: panel_logic.js ------------------------------------------------------

  const { readNumber, decimalComma, fixed, distinctTexts, pValueText, globalTestTexts, globalTestReport, scaleKeys,
          scaleNames } = window.quiquadradoPanelLogic;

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

  // The scales of the picture: T itself; s0²/σ0² = T/r, whose density is r f(r x); s0/σ0 =
  // sqrt(T/r), whose density is 2 r x f(r x²), f the chi-square density.
  const scaleMaps = {
    t: { toT: (x) => x, fromT: (t) => t, factor: () => 1 },
    razao: { toT: (x, r) => r * x, fromT: (t, r) => t / r, factor: (x, r) => r },
    desvio: { toT: (x, r) => r * x * x, fromT: (t, r) => Math.sqrt(t / r), factor: (x, r) => 2 * r * x },
  };

  // The stretch of x shown: both critical values (for a one-sided form, the upper one and its
  // mirror about the mean r) and the statistic, with room around them; from 0 when the
  // distribution's left end is near.
  function xRange(view) {
    const left = view.lower ?? view.map.fromT(Math.max(0, 2 * view.degrees - view.map.toT(view.upper, view.degrees)), view.degrees);
    const span = view.upper - left;
    let low = Math.min(left, view.statistic) - 0.3 * span;
    const high = Math.max(view.upper, view.statistic) + 0.3 * span;
    if (low < 0.15 * high) low = 0;
    return { low, high, left };
  }

  // count densities on the view's scale at low + i (high - low) / (count - 1): one densityCurve()
  // call for the scales proportional to T, one a point for s0/σ0.
  function densitiesOf(program, view, low, high, count) {
    const r = view.degrees;
    if (view.key !== 'desvio') {
      const factor = view.map.factor(0, r);
      const densities = program.densityCurve(r, view.map.toT(low, r), view.map.toT(high, r), count);
      if (factor !== 1) for (let i = 0; i < densities.length; ++i) densities[i] *= factor;
      return densities;
    }
    const densities = new Float64Array(count);
    for (let i = 0; i < count; ++i) {
      const x = low + (i * (high - low)) / (count - 1);
      const t = view.map.toT(x, r);
      densities[i] = program.densityCurve(r, t, t, 1)[0] * view.map.factor(x, r);
    }
    return densities;
  }

  function element(name, attributes, text) {
    const node = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
    if (text !== undefined) node.textContent = text;
    return node;
  }

  const round = (value) => Math.round(value * 100) / 100;
  const degreesWords = (r) => `${r} ${r === 1 ? 'grau' : 'graus'} de liberdade`;

  // Draws the density of the view's scale into the SVG, width pixels wide. view: { key, map,
  // degrees, alpha, statistic, lower (null for a one-sided form), upper, decision, shown } with
  // shown the values as written (panel_logic.js).
  function draw(svg, program, view, width) {
    const degrees = view.degrees;
    const shown = view.shown;
    const oneSided = view.lower === null;
    const height = Math.round(Math.min(360, Math.max(240, width * 0.62)));
    const plot = { left: 0, right: width - 18, top: 44, bottom: height - 44 };
    const { low, high, left } = xRange(view);
    // At least a density per pixel (the plot starts at 37 pixels or more: plot.left, below), and at
    // least a hundred between the critical values, so that a statistic far out, which stretches
    // the axis, does not leave the distribution's peak between two points (one call a point on
    // the scale s0/σ0: a few thousand at most).
    const perSpan = Math.ceil((100 * (high - low)) / (view.upper - left));
    const count = Math.max(2, Math.round(plot.right - 37) + 1, Math.min(perSpan, view.key === 'desvio' ? 4000 : 100000));
    const densities = densitiesOf(program, view, low, high, count);
    const xAt = (i) => low + (i * (high - low)) / (count - 1);

    // The y range: the highest density drawn, with some room. For 1 degree of freedom the density
    // of T (and of T/r) grows without bound at 0, so the first 3% of the range is left out of the
    // scale and the curve leaves the picture through its top there.
    const unbounded = degrees === 1 && view.key !== 'desvio';
    let highest = 0;
    densities.forEach((density, i) => {
      if (Number.isFinite(density) && !(unbounded && xAt(i) < low + 0.03 * (high - low))) {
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
    const axes = element('g', { class: 'eixo' });
    const xAxis = element('g', { class: 'eixo-x' });
    axes.append(xAxis);
    svg.append(axes);
    // A tick label's width as the axis draws it (about 7.5 pixels a character where it cannot be
    // measured).
    const tickWidth = (text) => {
      const probe = element('text', {}, text);
      xAxis.append(probe);
      const measured = probe.getComputedTextLength();
      probe.remove();
      return measured > 0 ? measured : 7.5 * text.length;
    };
    // As many x ticks as leave room between their labels, each kept inside the picture.
    let xTicks;
    let tickStarts;
    for (let wanted = Math.max(3, Math.floor((plot.right - plot.left) / 70)); ; --wanted) {
      xTicks = niceTicks(low, high, wanted);
      const tickWidths = xTicks.map((tick) => tickWidth(tick.label));
      tickStarts = xTicks.map((tick, i) => Math.max(0, Math.min(X(tick.value) - tickWidths[i] / 2, width - tickWidths[i])));
      const apart = xTicks.every((tick, i) => i === 0 || tickStarts[i] - (tickStarts[i - 1] + tickWidths[i - 1]) >= 8);
      if (wanted <= 2 || apart) break;
    }
    xTicks.forEach((tick, i) => {
      const x = round(X(tick.value));
      const mark = element('g', { class: 'marca' });
      mark.append(element('line', { x1: x, x2: x, y1: plot.bottom, y2: plot.bottom + 5 }),
                  element('text', { x: round(tickStarts[i]), y: plot.bottom + 18, 'text-anchor': 'start' }, tick.label));
      xAxis.append(mark);
    });
    xAxis.append(element('line', { x1: plot.left, x2: plot.right, y1: plot.bottom, y2: plot.bottom }),
                 element('text', { x: (plot.left + plot.right) / 2, y: height - 6, 'text-anchor': 'middle' },
                         view.key === 't' ? `qui-quadrado com ${degreesWords(degrees)}`
                                          : `${scaleNames[view.key]}, r = ${degrees} (qui-quadrado com ${degreesWords(degrees)})`));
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
    axes.append(yAxis);

    // The rejection tails, shaded under the curve: from the left end to the lower critical value
    // (none for a one-sided form), and from the upper one to the right end.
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
    tails.append(element('path', { class: 'cauda inferior', d: oneSided ? '' : area(low, Math.min(view.lower, high)) }),
                 element('path', { class: 'cauda superior', d: area(Math.max(view.upper, low), high) }));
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
    // The critical values' labels: centred on their marks where they have room, else each on the
    // outer side of its mark; inside the picture and apart. A one-sided form has the upper alone.
    const marks = element('g', { class: 'marcas' });
    const sides = oneSided ? ['superior'] : ['inferior', 'superior'];
    const texts = oneSided ? [shown.upper] : [shown.lower, shown.upper];
    const at = (oneSided ? [view.upper] : [view.lower, view.upper]).map((value) => round(X(value)));
    const widths = texts.map((text) => labelWidth(text, 'critico'));
    let starts = at.map((x, i) => x - widths[i] / 2);
    if (oneSided) {
      starts[0] = Math.min(Math.max(2, starts[0]), width - 2 - widths[0]);
    } else {
      if (starts[0] + widths[0] + 8 > starts[1]) starts = [at[0] - 3 - widths[0], at[1] + 3];
      starts[0] = Math.max(2, starts[0]);
      starts[1] = Math.max(starts[1], starts[0] + widths[0] + 8);
      starts[1] = Math.min(starts[1], width - 2 - widths[1]);
      starts[0] = Math.min(starts[0], starts[1] - 8 - widths[0]);
    }
    sides.forEach((side, i) => {
      marks.append(element('line', { class: `critico ${side}`, x1: at[i], x2: at[i], y1: plot.top - 16, y2: plot.bottom }),
                   element('text', { class: `critico ${side}`, x: round(starts[i]), y: plot.top - 20, 'text-anchor': 'start' }, texts[i]));
    });
    // The statistic's label, centred on its mark unless a critical value's line would cross it:
    // then the nearest place beside its mark or beside a critical line that no line crosses.
    const x = round(X(view.statistic));
    const statisticText = `estatística ${shown.statistic}`;
    const statisticWidth = labelWidth(statisticText, 'estatistica');
    const inside = (start) => Math.max(2, Math.min(start, width - 2 - statisticWidth));
    const crossed = (start) => at.some((line) => line >= start - 3 && line <= start + statisticWidth + 3);
    const centred = x - statisticWidth / 2;
    const places = [centred, ...[x, ...at].flatMap((line) => [line + 4, line - 4 - statisticWidth])]
      .map(inside).sort((a, b) => Math.abs(a - centred) - Math.abs(b - centred));
    const statisticStart = places.find((start) => !crossed(start)) ?? inside(centred);
    // Where no place is free (a narrow picture, a long label between close lines), the lines that
    // would cross it start below its row.
    for (const line of marks.querySelectorAll('line.critico')) {
      const lineX = Number(line.getAttribute('x1'));
      if (lineX >= statisticStart - 3 && lineX <= statisticStart + statisticWidth + 3) line.setAttribute('y1', plot.top);
    }
    marks.append(element('line', { class: 'estatistica', x1: x, x2: x, y1: plot.top - 2, y2: plot.bottom }),
                 element('text', { class: 'estatistica', x: round(statisticStart), y: plot.top - 5, 'text-anchor': 'start' },
                         statisticText));
    svg.append(marks);

    // The same in words.
    const where = { accepted: 'entre os valores críticos, na região de aceitação',
                    rejected_below: 'abaixo do valor crítico inferior, na cauda da esquerda',
                    rejected_above: 'acima do valor crítico superior, na cauda da direita' }[view.decision];
    const where1 = oneSided && view.decision === 'accepted' ? 'abaixo do valor crítico, na região de aceitação' : where;
    const scaleWords = view.key === 't' ? `do qui-quadrado com ${degreesWords(degrees)}`
                                        : `de ${scaleNames[view.key]} (qui-quadrado com ${degreesWords(degrees)} na escala T)`;
    svg.querySelector('title').textContent = `Densidade ${scaleWords} e as regiões de rejeição do teste`;
    const tailWords = oneSided
      ? `A cauda sombreada, à direita de ${shown.upper}, é a região de rejeição, com probabilidade ${decimalComma(String(Number(view.alpha.toPrecision(12))))}. `
      : `As duas caudas sombreadas, à esquerda de ${shown.lower} e à direita de ${shown.upper}, `
        + `são as regiões de rejeição, cada uma com probabilidade ${decimalComma(String(Number((view.alpha / 2).toPrecision(12))))}. `;
    svg.querySelector('desc').textContent =
      `A curva da densidade vai de ${fixed(low, 2)} a ${fixed(high, 2)} no eixo horizontal. `
      + tailWords
      + `A estatística, ${shown.statistic}, está marcada ${where1}.`
      + (unbounded ? ' Com 1 grau de liberdade a densidade cresce sem limite perto de zero, onde a curva sai pelo alto do gráfico.' : '');
  }


  // ---- The form -------------------------------------------------------------------------------

  // The decision in words, with the values as shown on the chosen scale.
  const hypothesis = 'A hipótese de que o fator de variância a posteriori é estatisticamente igual ao a priori é';
  const sentences = {
    accepted: (r, oneSided) => (oneSided
      ? `${hypothesis} aceita: a estatística ${r.statistic} não passa do valor crítico ${r.upper}.`
      : `${hypothesis} aceita: a estatística ${r.statistic} fica entre os valores críticos ${r.lower} e ${r.upper}.`),
    rejected_above: (r) => `${hypothesis} rejeitada: a estatística ${r.statistic} fica acima do valor crítico superior ${r.upper}. `
      + 'Isso costuma querer dizer que as observações são menos precisas do que se supôs, ou que há erros grosseiros ou um modelo errado.',
    rejected_below: (r) => `${hypothesis} rejeitada: a estatística ${r.statistic} fica abaixo do valor crítico inferior ${r.lower}. `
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

  let shownResult = null;  // the result shown, for the buttons

  function showNothing(situation) {
    setText('teste-situacao', situation);
    $('teste-situacao').hidden = false;
    for (const id of ['teste-valores', 'teste-decisao', 'testes-locais', 'teste-acoes']) $(id).hidden = true;
    $('teste-grafico').setAttribute('hidden', '');
    shownResult = null;
    document.getElementById('teste').dataset.estado = 'incompleto';
  }

  let program = null;  // the calculator, once it is ready
  let unavailable = '';  // why there is none, when it cannot be had

  // The words for what is still to fill: "a, b e c".
  const listed = (words) => (words.length > 1 ? `${words.slice(0, -1).join(', ')} e ${words[words.length - 1]}` : words[0]);

  function update() {
    const given = {};
    let readable = true;
    const baarda = inputs.forma.value === 'baarda';
    inputs.alfa.disabled = baarda;  // the B-method computes its alpha
    for (const name of numberNames) {
      if (name === 'alfa' && baarda) {
        setProblem(name, '');
        continue;
      }
      const read = readNumber(inputs[name].value);
      setProblem(name, read.problem || '');
      if (read.problem) readable = false; else if (!read.empty) given[name] = read.value;
    }
    updateRatioTest(given.alfa);
    if (!readable) {
      showNothing('Nada foi calculado: corrija os campos marcados.');
      return;
    }
    const missing = [];
    if (!baarda && !('alfa' in given)) missing.push('alfa');
    if (!('graus' in given) && !('observacoes' in given && 'incognitas' in given)) missing.push('os graus de liberdade');
    if (!posteriorNames.some((name) => name in given)) missing.push('o fator de variância a posteriori');
    if (missing.length > 0) {
      showNothing(`Preencha ${listed(missing)}.`);
      return;
    }
    if (!program) {
      showNothing(unavailable || 'Carregando a calculadora…');
      loadProgram();
      return;
    }
    // The calculator answers every input with a result or a refusal; should it ever fail all the
    // same, no result of other fields stays shown.
    let result;
    try {
      result = program.globalTest({
        form: forms[inputs.forma.value], alpha: baarda ? undefined : given.alfa, degrees: given.graus,
        observations: given.observacoes, unknowns: given.incognitas, defect: given.defeito, s0: given.desvio_posteriori,
        s0Squared: given.s0_posteriori, vtpv: given.vtpv, sigma0: given.desvio_priori, sigma0Squared: given.s0_priori,
        alpha0: given.alfa0, beta0: given.beta0, powerRatio: given.potencia,
      });
    } catch (error) {
      showNothing(`O teste não pôde ser feito com estes valores (${error && error.message ? error.message : error}).`);
      return;
    }
    if (result.refusal) {
      const about = refusalField[result.refusal];
      const field = typeof about === 'function' ? about(given) : about;
      if (field) setProblem(field, result.reason);
      showNothing(field ? 'Nada foi calculado: corrija os campos marcados.' : result.reason);
      return;
    }
    show(result);
  }

  function show(result) {
    const texts = globalTestTexts(result);
    const oneSided = result.lower === null;
    for (const [key, suffix] of [['t', ''], ['razao', '-razao'], ['desvio', '-desvio']]) {
      const scale = texts.scales[key];
      setText(`estatistica${suffix}`, scale.statistic);
      setText(`critico-inferior${suffix}`, scale.lower);
      setText(`critico-superior${suffix}`, scale.upper);
    }
    const key = inputs.escala.value in scaleKeys ? inputs.escala.value : 't';
    for (const row of $('teste-escalas').tBodies[0].rows) row.classList.toggle('escolhida', row.dataset.escala === key);
    setText('teste-cabecalho', result.form === 'baarda'
      ? `Método B de Baarda: alfa0 = ${decimalComma(String(result.alpha0))} e beta0 = ${decimalComma(String(result.beta0))} `
        + `dão λ0 = ${texts.lambda0} e alfa = ${texts.alpha}; r = ${result.degrees}.`
      : `Teste ${result.form === 'two_sided' ? 'bilateral' : 'unilateral (cauda superior)'}, alfa = ${texts.alpha}; r = ${result.degrees}.`);
    setText('valor-p-nome', result.form === 'two_sided' ? 'Valor-p' : 'Valor-p (cauda superior)');
    setText('valor-p', texts.pValue);
    setText('intervalo-variancia', texts.sigma0SquaredInterval);
    setText('intervalo-desvio', texts.sigma0Interval);
    $('poder-linha').hidden = texts.power === '';
    setText('poder-nome', `Poder do teste se o fator de variância for k·σ0², k = ${texts.powerRatio}`);
    setText('poder', texts.power);
    setText('teste-decisao', sentences[result.decision](texts.scales[key], oneSided));
    $('teste-decisao').dataset.decisao = result.decision;
    // After a rejection: the local tests that look for the observations at fault.
    setText('w-critico', texts.wCritical);
    setText('tau-critico', texts.tauCritical);
    setText('lambda0', texts.lambda0);
    setText('raiz-lambda0', texts.sqrtLambda0);
    $('testes-locais').hidden = result.decision === 'accepted';
    $('teste-situacao').hidden = true;
    $('teste-valores').hidden = false;
    $('teste-decisao').hidden = false;
    $('teste-acoes').hidden = false;
    if (shownResult === null || shownResult.text !== globalTestReport(result)) setText('teste-acoes-aviso', '');
    shownResult = { result, text: globalTestReport(result) };
    const svg = $('teste-grafico');
    svg.removeAttribute('hidden');
    const view = {
      key, map: scaleMaps[key], degrees: result.degrees, alpha: result.alpha, decision: result.decision,
      statistic: result.statistic[scaleKeys[key]], lower: oneSided ? null : result.lower[scaleKeys[key]],
      upper: result.upper[scaleKeys[key]], shown: texts.scales[key],
    };
    draw(svg, program, view, Math.max(280, Math.floor($('teste-figura').clientWidth)));
    document.getElementById('teste').dataset.estado = 'calculado';
  }

  // ---- The F-test of two adjustments ----------------------------------------------------------

  const ratioForm = $('teste-f-campos');
  const ratioNames = ['f_s1', 'f_graus1', 'f_s2', 'f_graus2'];
  const ratioDecisions = { accepted: 'aceito', rejected_below: 'rejeitado abaixo', rejected_above: 'rejeitado acima' };
  function updateRatioTest(alpha) {
    const values = ratioNames.map((name) => readNumber(ratioForm.elements[name].value));
    const out = $('teste-f-resultado');
    delete out.dataset.decisao;
    if (values.some((read) => read.problem)) {
      setText('teste-f-resultado', values.find((read) => read.problem).problem);
      return;
    }
    if (values.some((read) => read.empty)) {
      setText('teste-f-resultado', 'Preencha s1², r1, s2² e r2 (ao nível alfa do teste acima).');
      return;
    }
    if (!program) {
      setText('teste-f-resultado', unavailable || 'Carregando a calculadora…');
      loadProgram();
      return;
    }
    const [s1, r1, s2, r2] = values.map((read) => read.value);
    const level = alpha ?? 0.05;
    const test = program.varianceRatioTest(level, s1, r1, s2, r2);
    if (test.refusal) {
      setText('teste-f-resultado', test.reason);
      return;
    }
    const [ratio, lower, upper] = distinctTexts([test.ratio, test.lower, test.upper]);
    out.dataset.decisao = test.decision;
    setText('teste-f-resultado', `F = s1²/s2² = ${ratio}; valores críticos F(alfa/2; ${r1}, ${r2}) = ${lower} e `
      + `F(1 − alfa/2; ${r1}, ${r2}) = ${upper}, alfa = ${decimalComma(String(level))}. `
      + `Decisão: ${ratioDecisions[test.decision]}; valor-p ${pValueText(test.pValue, test.logPValue, level)}.`);
  }

  // ---- Copy and share -------------------------------------------------------------------------

  function say(text) {
    setText('teste-acoes-aviso', '');
    setText('teste-acoes-aviso', text);
  }
  function copyText(text, done) {
    if (!navigator.clipboard || typeof navigator.clipboard.writeText !== 'function') {
      say('Este navegador não deixa a página copiar: selecione o texto e copie-o.');
      return;
    }
    navigator.clipboard.writeText(text).then(() => say(done),
      (error) => say(`Não foi possível copiar (${error && error.message ? error.message : error}).`));
  }
  $('copiar').addEventListener('click', () => {
    if (shownResult) copyText(globalTestReport(shownResult.result, location.href), 'Resultado copiado.');
  });
  $('compartilhar').addEventListener('click', () => {
    if (!shownResult) return;
    if (typeof navigator.share === 'function') {
      navigator.share({ title: 'Teste do fator de variância', text: globalTestReport(shownResult.result), url: location.href })
        .then(() => say('Compartilhado.'), (error) => {
          if (!error || error.name !== 'AbortError') copyText(location.href, 'Link copiado.');
        });
    } else {
      copyText(location.href, 'Link copiado.');
    }
  });

  // ---- The address ----------------------------------------------------------------------------

  // The fields in the address: #alfa=0,05&graus=10&s0_posteriori=1,8&s0_priori=1, and the
  // others where they differ from their defaults (#…&vtpv=336,64&forma=unilateral). An address
  // with fields gives every field: those it leaves out take their defaults.
  function fromAddress() {
    const fields = new URLSearchParams(location.hash.slice(1));
    if (!names.some((name) => fields.has(name))) return;
    for (const name of names) {
      const value = fields.has(name) ? fields.get(name) : defaults[name];
      if (inputs[name].tagName === 'SELECT' && ![...inputs[name].options].some((option) => option.value === value)) {
        inputs[name].value = defaults[name];
      } else {
        inputs[name].value = value;
      }
    }
  }
  function toAddress() {
    const fields = new URLSearchParams(names.filter((name) => alwaysInAddress.includes(name) || inputs[name].value.trim() !== defaults[name])
      .map((name) => [name, inputs[name].value.trim()]));
    const hash = `#${fields.toString().replace(/%2C/g, ',')}`;
    if (location.hash !== hash) history.replaceState(null, '', hash);
  }

  // The calculator's module, from calculator.wasm fetched by its name (the single file answers
  // that name from within itself); made once, when there is first something to compute. The
  // page's table of critical values (table.js) computes with the same module: it asks for it
  // through window.quiquadradoCalculator(), a promise of the module, rejected when it cannot be had.
  let loading = null;  // the promise of the module, or of null when it cannot be had
  function loadProgram() {
    if (loading) return loading;
    loading = (async () => {
      if (typeof createCalculator !== 'function') throw new Error('a página não carregou calculator.js');
      const response = await fetch('calculator.wasm');
      if (!response.ok) throw new Error(`calculator.wasm: HTTP ${response.status}`);
      const code = await WebAssembly.compile(await response.arrayBuffer());
      return new Promise((resolve, reject) => {
        createCalculator({
          instantiateWasm: (imports, done) => {
            WebAssembly.instantiate(code, imports).then((instance) => done(instance), reject);
            return {};
          },
        }).then(resolve, reject);
      });
    })().then((module) => {
      program = module;
      update();
      return module;
    }, (error) => {
      unavailable = `O teste não pode ser feito: a calculadora não carregou (${error && error.message ? error.message : error}).`;
      update();
      return null;
    });
    return loading;
  }
  window.quiquadradoCalculator = () => loadProgram().then((module) => module || Promise.reject(new Error(unavailable)));

  fromAddress();
  const changed = () => { toAddress(); update(); };
  form.addEventListener('input', changed);
  form.addEventListener('change', changed);
  form.addEventListener('submit', (event) => event.preventDefault());
  ratioForm.addEventListener('input', () => update());
  ratioForm.addEventListener('submit', (event) => event.preventDefault());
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
