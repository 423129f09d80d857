/* Draws the report from the JSON in #report-data with Vega, and makes the family table
   sortable with DataTables when the page has one. */
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('report-data').textContent);
  var RISING = '#b2182b', FALLING = '#2166ac';
  // Beyond this many conditions, labels are thinned and heatmaps show the chain alone first.
  var WIDE = 40;
  var colour = {name: 'colour', type: 'linear', domain: [-data.zLimit, 0, data.zLimit],
                range: [FALLING, '#f7f7f7', RISING], clamp: true};

  function range(n) {
    var out = [];
    for (var i = 0; i < n; i++) out.push(i);
    return out;
  }

  function escapeHtml(text) {
    return String(text).replace(/[&<>"']/g, function (ch) {
      return {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;'}[ch];
    });
  }

  function draw(chart, element, renderer) {
    return new vega.View(vega.parse(chart), {renderer: renderer || 'svg', container: element,
                                            hover: true}).runAsync();
  }

  function link(text, name, className) {
    var a = document.createElement('a');
    a.textContent = text;
    a.download = name;
    a.className = className;
    a.href = '#';
    return a;
  }

  // Each figure gets an SVG and a PNG link under it; the SVG is made at once (it holds the
  // figure's text), the PNG on a click.
  function drawFigure(chart, element, renderer) {
    return draw(chart, element, renderer).then(function (view) {
      var bar = document.createElement('div'), name = element.id || 'figure';
      bar.className = 'export';
      var svg = link('SVG', name + '.svg', 'export-svg'), png = link('PNG', name + '.png', 'export-png');
      bar.appendChild(document.createTextNode('export: '));
      bar.appendChild(svg);
      bar.appendChild(document.createTextNode(' · '));
      bar.appendChild(png);
      element.parentNode.insertBefore(bar, element.nextSibling);
      png.addEventListener('click', function (event) {
        if (png.getAttribute('href') !== '#') return;
        event.preventDefault();
        view.toImageURL('png', 2).then(function (url) { png.href = url; png.click(); });
      });
      return view.toSVG().then(function (text) {
        svg.href = URL.createObjectURL(new Blob([text], {type: 'image/svg+xml'}));
        svg.setAttribute('data-size', text.length);
        svg.setAttribute('data-start', text.slice(0, 4));
        return view;
      });
    });
  }

  // Axis labels cut at labelLimit pixels; the full name shows on hover.
  function namedLabels(names, extra) {
    var update = {text: {signal: names + '[datum.value]'},
                  tooltip: {signal: names + '[datum.value]'}};
    for (var key in extra || {}) update[key] = extra[key];
    return {labels: {interactive: true, update: update}};
  }

  function cells(rows) {
    var out = [];
    rows.forEach(function (zs, r) {
      zs.forEach(function (z, c) { out.push({r: r, c: c, z: z}); });
    });
    return out;
  }

  function rowNames(family) {
    return family.genes.map(function (gene, r) { return (r < family.p ? '+ ' : '\u2212 ') + gene; });
  }

  function columnNames(family) {
    return family.columns.map(function (c) { return data.conditions[c]; });
  }

  /* Genes × conditions, the chain first; one diverging scale for the whole report. The chain
     alone or all conditions (the chain alone by default on wide matrices), and a zoom. */
  function heatmapChart(family) {
    var cols = columnNames(family), rows = rowNames(family);
    var wide = cols.length > WIDE;
    var height = 11 * rows.length;
    var marks = [{
      type: 'rect', from: {data: 'shown'},
      encode: {enter: {
        x: {scale: 'x', field: 'c'}, width: {scale: 'x', band: 1},
        y: {scale: 'y', field: 'r'}, height: {scale: 'y', band: 1},
        fill: {scale: 'colour', field: 'z'},
        tooltip: {signal: "{'gene': rows[datum.r], 'condition': cols[datum.c], " +
                          "'z-score': format(datum.z, '.2f')}"}}}
    }];
    if (family.chainLength < cols.length) {
      marks.push({type: 'rule', encode: {update: {
        strokeOpacity: {signal: 'allConditions ? 1 : 0'},
        x: {scale: 'x', value: family.chainLength}, y: {value: -4}, y2: {signal: 'height + 4'},
        stroke: {value: 'black'}, strokeWidth: {value: 2}}}});
    }
    if (family.p > 0 && family.p < rows.length) {
      marks.push({type: 'rule', encode: {enter: {
        y: {scale: 'y', value: family.p}, x: {value: 0}, x2: {signal: 'width'},
        stroke: {value: 'black'}, strokeWidth: {value: 1}}}});
    }
    return {
      height: height, padding: 5, autosize: 'pad',
      signals: [{name: 'cols', value: cols}, {name: 'rows', value: rows},
                {name: 'allConditions', value: !wide,
                 bind: {input: 'checkbox', name: 'all conditions (else the chain alone) '}},
                {name: 'zoom', value: 1, bind: {input: 'range', min: 0.5, max: 4, step: 0.25,
                                                name: 'zoom '}},
                {name: 'shownColumns',
                 update: 'allConditions ? ' + cols.length + ' : ' + family.chainLength},
                {name: 'width', update: 'zoom * max(6, min(24, floor(900 / shownColumns))) * ' +
                                        'shownColumns'}],
      data: [{name: 'cells', values: cells(family.rows)},
             {name: 'shown', source: 'cells', transform: [
               {type: 'filter', expr: 'allConditions || datum.c < ' + family.chainLength}]}],
      scales: [
        {name: 'x', type: 'band', domain: {data: 'shown', field: 'c', sort: true},
         range: 'width'},
        {name: 'y', type: 'band', domain: range(rows.length), range: 'height'},
        colour],
      axes: [
        {orient: 'top', scale: 'x', labelAngle: -90, labelAlign: 'left', labelBaseline: 'middle',
         labelFontSize: 9, labelLimit: 90, labelOverlap: wide ? 'parity' : false, ticks: false,
         domain: false, title: 'chain conditions in chain order | the other conditions',
         encode: namedLabels('cols')},
        {orient: 'left', scale: 'y', labelFontSize: 9, labelLimit: 110, labelOverlap: false,
         ticks: false, domain: false,
         title: 'member genes (each group by its value at the last chain condition)',
         encode: namedLabels('rows', {fill: {signal: 'datum.value < ' + family.p + " ? '" +
                                             RISING + "' : '" + FALLING + "'"}})}],
      legends: [{fill: 'colour', type: 'gradient', title: 'z-score per gene',
                 values: range(2 * data.zLimit + 1).map(function (i) { return i - data.zLimit; }),
                 gradientLength: Math.max(80, Math.min(200, height))}],
      marks: marks
    };
  }

  /* A small heatmap of the representative over its chain, for the table. */
  function thumbnailChart(rows) {
    var columns = rows.length ? rows[0].length : 0;
    return {
      width: 8 * columns, height: Math.min(48, 2 * rows.length), padding: 0,
      data: [{name: 'cells', values: cells(rows)}],
      scales: [
        {name: 'x', type: 'band', domain: range(columns), range: 'width'},
        {name: 'y', type: 'band', domain: range(rows.length), range: 'height'},
        colour],
      marks: [{type: 'rect', from: {data: 'cells'}, encode: {enter: {
        x: {scale: 'x', field: 'c'}, width: {scale: 'x', band: 1},
        y: {scale: 'y', field: 'r'}, height: {scale: 'y', band: 1},
        fill: {scale: 'colour', field: 'z'}}}}]
    };
  }

  /* Each member along the chain (or along all conditions), p- and n-members in their colours. */
  function linesChart(family) {
    var cols = columnNames(family), rows = rowNames(family), points = [];
    family.rows.forEach(function (zs, r) {
      var kind = r < family.p ? 'p-members (rising)' : 'n-members (falling)';
      zs.forEach(function (z, c) { points.push({r: r, c: c, z: z, kind: kind}); });
    });
    return {
      width: 440, height: 240, padding: 5,
      signals: [{name: 'cols', value: cols}, {name: 'rows', value: rows},
                {name: 'allConditions', value: false,
                 bind: {input: 'checkbox', name: 'all conditions '}}],
      data: [{name: 'points', values: points, transform: [
        {type: 'filter', expr: 'allConditions || datum.c < ' + family.chainLength}]}],
      scales: [
        {name: 'x', type: 'point', domain: {data: 'points', field: 'c', sort: true},
         range: 'width', padding: 0.3},
        {name: 'y', type: 'linear', domain: {data: 'points', field: 'z'}, range: 'height',
         nice: true, zero: false},
        {name: 'kind', type: 'ordinal', domain: ['p-members (rising)', 'n-members (falling)'],
         range: [RISING, FALLING]}],
      axes: [
        {orient: 'bottom', scale: 'x', labelAngle: -45, labelAlign: 'right', labelLimit: 80,
         labelFontSize: 9, title: 'condition (chain in chain order, then the others)',
         encode: namedLabels('cols')},
        {orient: 'left', scale: 'y', title: 'expression (z-score per gene)', grid: true}],
      legends: [{stroke: 'kind', title: 'members', symbolType: 'stroke'}],
      marks: [{
        type: 'group', from: {facet: {name: 'series', data: 'points', groupby: 'r'}},
        marks: [{type: 'line', from: {data: 'series'}, encode: {update: {
          x: {scale: 'x', field: 'c'}, y: {scale: 'y', field: 'z'},
          stroke: {scale: 'kind', field: 'kind'}, strokeOpacity: {value: 0.6},
          strokeWidth: {value: 1.2}, tooltip: {signal: 'rows[datum.r]'}}}}]
      }]
    };
  }

  /* Gene Jaccard between the representatives of the top families. */
  function overviewChart(overview) {
    var values = [], n = overview.labels.length;
    overview.jaccard.forEach(function (row, a) {
      row.forEach(function (j, b) { values.push({a: a, b: b, j: j}); });
    });
    return {
      width: 14 * n, height: 14 * n, padding: 5,
      signals: [{name: 'labels', value: overview.labels}],
      data: [{name: 'pairs', values: values}],
      scales: [
        {name: 'x', type: 'band', domain: range(n), range: 'width'},
        {name: 'y', type: 'band', domain: range(n), range: 'height'},
        {name: 'shade', type: 'linear', domain: [0, 1], range: ['#ffffff', '#3f007d']}],
      axes: [
        {orient: 'top', scale: 'x', labelAngle: -90, labelAlign: 'left', labelBaseline: 'middle',
         labelFontSize: 9, labelLimit: 120, ticks: false, domain: false,
         title: 'family (its chain)', encode: namedLabels('labels')},
        {orient: 'left', scale: 'y', labelFontSize: 9, labelLimit: 160, ticks: false,
         domain: false, encode: namedLabels('labels')}],
      legends: [{fill: 'shade', type: 'gradient', title: 'shared genes (Jaccard)',
                 values: [0, 0.25, 0.5, 0.75, 1]}],
      marks: [{type: 'rect', from: {data: 'pairs'}, encode: {enter: {
        x: {scale: 'x', field: 'a'}, width: {scale: 'x', band: 1},
        y: {scale: 'y', field: 'b'}, height: {scale: 'y', band: 1},
        fill: {scale: 'shade', field: 'j'}, stroke: {value: '#eee'},
        tooltip: {signal: "{'families': labels[datum.a] + ' / ' + labels[datum.b], " +
                          "'Jaccard': datum.j}"}}}}]
    };
  }

  function familyTable(rows) {
    var link = function (value, type, row) {
      return type === 'display' && row.link
        ? '<a href="' + escapeHtml(row.link) + '">' + value + '</a>' : value;
    };
    var text = $.fn.dataTable.render.text();
    var table = $('#families').DataTable({
      data: rows, deferRender: true, pageLength: 25,
      order: data.significance ? [[7, 'asc'], [0, 'asc']] : [[0, 'asc']],
      columns: [
        {title: 'family', data: 'family', render: link},
        {title: 'clusters in family', data: 'members'},
        {title: 'genes (p + n)', data: function (row) { return row.p + row.n; },
         render: function (value, type, row) {
           return type === 'display' ? value + ' (' + row.p + ' + ' + row.n + ')' : value;
         }},
        {title: 'conditions', data: 'conditions'},
        {title: 'size (cells)', data: 'size'},
        {title: 'coherence', data: 'coherence'},
        {title: 'z (random genes)', data: 'score'},
        {title: 'FDR', data: 'fdr', defaultContent: 'none'},
        {title: 'chain', data: 'chain', render: text},
        {title: 'first genes', data: 'genes', render: text},
        {title: 'pattern', data: null, orderable: false, searchable: false, defaultContent: ''},
        {title: 'gene list', data: 'geneFile', orderable: false, searchable: false,
         render: function (file) { return '<a href="' + escapeHtml(file) + '" download>genes</a>'; }}],
      createdRow: function (tr, row) {
        if (row.thumb) draw(thumbnailChart(row.thumb), tr.cells[10], 'canvas');
      }
    });
    conditionFilter(table);
  }

  function selected(select) {
    return Array.prototype.filter.call(select.options, function (o) { return o.selected; })
      .map(function (o) { return +o.value; });
  }

  /* Families whose chain holds every required condition and none of the excluded ones. */
  function conditionFilter(table) {
    var require = document.getElementById('require'), exclude = document.getElementById('exclude');
    if (!require) return;
    [require, exclude].forEach(function (select) {
      data.conditions.forEach(function (name, c) {
        var option = document.createElement('option');
        option.value = c;
        option.textContent = name;
        select.appendChild(option);
      });
      select.addEventListener('change', function () { table.draw(); });
    });
    $.fn.dataTable.ext.search.push(function (settings, searchData, index, row) {
      var chain = row.chainConditions;
      return selected(require).every(function (c) { return chain.indexOf(c) >= 0; }) &&
        selected(exclude).every(function (c) { return chain.indexOf(c) < 0; });
    });
  }

  /* Clusters starting at each condition, or holding it, in the data (bars) and per
     shuffled copy on average (black ticks). */
  function usageChart(counts, shuffled, title) {
    var values = counts.map(function (n, c) {
      return {c: c, n: n, shuffled: shuffled ? shuffled[c] : null};
    });
    var wide = counts.length > WIDE;
    var marks = [{type: 'rect', from: {data: 'usage'}, encode: {enter: {
      x: {scale: 'x', field: 'c'}, width: {scale: 'x', band: 1}, y: {scale: 'y', field: 'n'},
      y2: {scale: 'y', value: 0}, fill: {value: '#7a7a9a'},
      tooltip: {signal: "{'condition': names[datum.c], 'clusters': datum.n, " +
                        "'per shuffled copy': datum.shuffled}"}}}}];
    if (shuffled) {
      marks.push({type: 'rect', from: {data: 'usage'}, encode: {enter: {
        x: {scale: 'x', field: 'c'}, width: {scale: 'x', band: 1},
        y: {scale: 'y', field: 'shuffled'}, height: {value: 2}, fill: {value: 'black'}}}});
    }
    return {
      width: Math.max(300, Math.min(1100, 14 * counts.length)), height: 160, padding: 5,
      signals: [{name: 'names', value: data.conditions}],
      data: [{name: 'usage', values: values}],
      scales: [
        {name: 'x', type: 'band', domain: range(counts.length), range: 'width', padding: 0.1},
        {name: 'y', type: 'linear', domain: {data: 'usage', fields: ['n', 'shuffled']},
         range: 'height', nice: true}],
      axes: [
        {orient: 'bottom', scale: 'x', labelAngle: -90, labelAlign: 'right',
         labelBaseline: 'middle', labelFontSize: 9, labelLimit: 80,
         labelOverlap: wide ? 'parity' : false, encode: namedLabels('names')},
        {orient: 'left', scale: 'y', title: 'clusters', grid: true}],
      title: {text: title + (shuffled ? ' (bars: data; black: per shuffled copy)' : ''),
              fontSize: 11},
      marks: marks
    };
  }

  function familyHref(f) {
    var onIndex = !data.familyPage;
    if (f <= geneIndex.inPage) return (onIndex ? '' : '../index.html') + '#family-' + f;
    if (f <= geneIndex.withPage) return (onIndex ? 'families/' : '') + 'family-' + f + '.html';
    return '';
  }

  /* The families whose representative holds the gene typed, over all families. */
  function geneSearch() {
    var input = document.getElementById('gene-search'), hits = document.getElementById('gene-hits');
    if (!input || typeof geneIndex === 'undefined') return;
    var byLowerCase = {};
    Object.keys(geneIndex.genes).forEach(function (g) { byLowerCase[g.toLowerCase()] = g; });
    input.addEventListener('input', function () {
      var typed = input.value.trim().toLowerCase(), gene = byLowerCase[typed];
      if (!typed) { hits.innerHTML = ''; return; }
      if (!gene) {
        var like = Object.keys(byLowerCase).filter(function (g) { return g.indexOf(typed) === 0; });
        hits.innerHTML = like.length ? 'in no family under that name; names beginning so: ' +
          escapeHtml(like.slice(0, 20).map(function (g) { return byLowerCase[g]; }).join(' ')) +
          (like.length > 20 ? ' \u2026' : '') : 'in no family\u2019s representative';
        return;
      }
      var list = geneIndex.genes[gene].map(function (signed) {
        var f = Math.abs(signed), href = familyHref(f);
        var fdr = geneIndex.fdr ? ', FDR ' + geneIndex.fdr[f - 1] : '';
        var label = 'family ' + f + ' (' + (signed > 0 ? 'p, rising' : 'n, falling') + fdr + ')';
        return '<li>' + (href ? '<a href="' + escapeHtml(href) + '">' + label + '</a>'
                              : label + ', in clusters.tsv') + '</li>';
      });
      hits.innerHTML = '<b>' + escapeHtml(gene) + '</b> is in ' + list.length +
        (list.length === 1 ? ' family' : ' families') + ':<ul class="hits">' + list.join('') +
        '</ul>';
    });
    // index.html?gene=NAME opens with that gene looked up: a search one can link to
    var asked = new URLSearchParams(location.search).get('gene');
    if (asked) {
      input.value = asked;
      input.dispatchEvent(new Event('input'));
    }
  }

  // The table and the overview first; then each family in a task of its own, so that the
  // page shows and scrolls while the plots are drawn. SVG keeps a heatmap's text in the
  // page; beyond a few thousand cells a canvas draws faster.
  var SVG_CELLS = 5000;
  geneSearch();
  if (data.table) familyTable(data.table);
  if (data.usage) {
    drawFigure(usageChart(data.usage.starts, data.usage.shuffledStarts,
                          'clusters whose chain starts at each condition'),
               document.getElementById('usage-starts'));
    drawFigure(usageChart(data.usage.inChain, data.usage.shuffledInChain,
                          'clusters whose chain holds each condition'),
               document.getElementById('usage-chain'));
  }
  if (data.overview && data.overview.labels.length > 0) {
    drawFigure(overviewChart(data.overview), document.getElementById('overview'));
  }
  data.families.forEach(function (family) {
    setTimeout(function () {
      var cellCount = family.rows.length * data.conditions.length;
      drawFigure(heatmapChart(family), document.getElementById('heatmap-' + family.family),
                 cellCount > SVG_CELLS ? 'canvas' : 'svg');
      drawFigure(linesChart(family), document.getElementById('lines-' + family.family));
    }, 0);
  });
})();
