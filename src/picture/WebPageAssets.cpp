// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/WebPageAssets.h"

// The document. Its texts are its own; everything of the solution comes from the data, set as
// text by the script.
QByteArray pageHtml() {
    // The @...@ marks are places for the style, the script, their two hashes and the solution's
    // data. The policy allows inline code by hash alone, so a hash must cover exactly the text
    // between its tags, line breaks included, or the browser drops that block. The data block has
    // a JSON type, so it is never run, but the HTML parser still ends it at the first closing
    // script tag, so the data must not hold one literally. It stands before the script, and the
    // script comes last in the body, because the script looks up the data and the controls by id
    // as soon as it runs.
    return QByteArrayLiteral(R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src @SCRIPT_HASH@; style-src @STYLE_HASH@; img-src 'none'; connect-src 'none'; font-src 'none'; media-src 'none'; object-src 'none'; frame-src 'none'; worker-src 'none'; manifest-src 'none'; base-uri 'none'; form-action 'none'">
<meta name="referrer" content="no-referrer">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="generator" content="Morvalen">
<title>Sokoban solution</title>
<style>@STYLE@</style>
</head>
<body>
<main>
<h1 id="title">Sokoban solution</h1>
<p id="note"></p>
<noscript><p>This page needs JavaScript to draw the level and play the solution.</p></noscript>
<div id="stage"><canvas id="board" role="img" aria-label="The board"></canvas></div>
<div id="player" role="group" aria-label="Player">
<button type="button" id="first" aria-label="To the start" title="To the start (Home)">|&#x25C0;&#x25C0;</button>
<button type="button" id="back" aria-label="Step back" title="Step back (Left)">&#x25C0;|</button>
<button type="button" id="play" aria-label="Play" title="Play or pause (Space)">&#x25B6;</button>
<button type="button" id="next" aria-label="Step" title="Step (Right)">|&#x25B6;</button>
<button type="button" id="last" aria-label="To the end" title="To the end (End)">&#x25B6;&#x25B6;|</button>
<input type="range" id="slider" min="0" max="0" value="0" aria-label="Move">
<label for="speed">Speed</label>
<select id="speed">
<option value="2">2 moves/s</option>
<option value="5">5 moves/s</option>
<option value="10" selected>10 moves/s</option>
<option value="25">25 moves/s</option>
<option value="50">50 moves/s</option>
<option value="100">100 moves/s</option>
<option value="500">500 moves/s</option>
</select>
<output id="where" for="slider" aria-live="off"></output>
</div>
<p id="verdict"></p>
<table id="metrics"><caption>Metrics</caption><tbody></tbody></table>
<section aria-labelledby="solutionHead">
<h2 id="solutionHead">Solution</h2>
<button type="button" id="copySolution">Copy solution</button>
<pre id="solution" tabindex="0" aria-label="Solution"></pre>
</section>
<section aria-labelledby="levelHead">
<h2 id="levelHead">Level</h2>
<button type="button" id="copyLevel">Copy level</button>
<pre id="level" tabindex="0" aria-label="Level as XSB"></pre>
</section>
<p id="copied" role="status"></p>
<p class="keys">Keys: Left and Right step, Space plays or pauses, Home and End go to the start and
the end. The address ends in #N for move N.</p>
</main>
<script type="application/json" id="data">@DATA@</script>
<script>@SCRIPT@</script>
</body>
</html>
)html");
}

// The rules hang on the ids and classes shared with the document and the script, so a name changed
// in one place has to change in the others. The script sets the class bad on the verdict when
// there is a failure, and wraps letters of the solution in mark elements: the letter of the
// current position takes the plain mark colours, while a failing letter elsewhere gets the class
// failure, whose more specific selector wins. The canvas's own size is not set here beyond a
// maximum width, as the script writes its width and height in CSS pixels whenever it lays out the
// board.
QByteArray pageStyle() {
    // The literal starts with a line break, which is part of the text a style hash is taken over.
    // The stage is always as wide as its container, because the script measures that width to
    // choose the cell size; a stage that shrank to fit the canvas would make the size depend on
    // the last drawing. The solution may break at any letter, but the level overrides this and
    // scrolls sideways, since wrapped rows would no longer line up in columns. Digits of equal
    // width keep the move counter from shifting while it runs, and its full basis gives it a row
    // of its own.
    return QByteArrayLiteral(R"css(
:root{color-scheme:light;font-family:system-ui,sans-serif;line-height:1.4}
body{margin:0;background:#f6f4ef;color:#1d1d1d}
main{max-width:60rem;margin:0 auto;padding:0.5rem 0.75rem}
h1{font-size:1.4rem;margin:0.3rem 0;overflow-wrap:anywhere}
h2{font-size:1.1rem;margin:0.8rem 0 0.3rem;display:inline-block;margin-right:0.8rem}
#note{margin:0 0 0.5rem;color:#444;overflow-wrap:anywhere}
#stage{width:100%;display:flex;justify-content:center;background:#d8d4cb;border-radius:4px;padding:4px 0}
canvas{display:block;max-width:100%}
#player{display:flex;flex-wrap:wrap;gap:0.4rem;align-items:center;margin:0.5rem 0}
button,select{font:inherit;min-height:2.2rem;min-width:2.4rem;border:1px solid #555;border-radius:4px;background:#fff;color:#111}
button:hover{background:#eef}
button:focus-visible,select:focus-visible,input:focus-visible,pre:focus-visible{outline:3px solid #1a55c9;outline-offset:2px}
#slider{flex:1 1 12rem;min-width:8rem}
#where{flex:1 0 100%;font-variant-numeric:tabular-nums}
#verdict{font-weight:bold;overflow-wrap:anywhere}
#verdict.bad{color:#a00020}
#metrics{border-collapse:collapse;margin:0.3rem 0}
#metrics caption{text-align:left;font-weight:bold}
#metrics th{text-align:left;font-weight:normal;padding:0.1rem 1rem 0.1rem 0}
#metrics td{text-align:right;font-variant-numeric:tabular-nums}
pre{white-space:pre-wrap;word-break:break-all;background:#fff;border:1px solid #bbb;padding:0.4rem;max-height:16rem;overflow:auto;margin:0.2rem 0;font-size:0.95rem}
#level{white-space:pre;overflow-x:auto;word-break:normal}
mark{background:#ffd54a;color:#000}
mark.failure{background:#d00030;color:#fff}
.keys{color:#555;font-size:0.9rem}
)css");
}

// Plays the whole solution once on load and keeps a log: wc holds the written cell, wb its code
// before, wa its code after, and ends[k] the log's length after step k. seek() then walks just the
// log between two positions, forwards with wa or backwards with wb. Going back has to run from the
// newest write to the oldest, since a cell written twice must end with its earliest old code. The
// load leaves the board at the last move, so pos starts at M, and the first seek goes to the start
// or, for a failing solution, stays at the end.
QByteArray pageScript() {
    // Codes add up: GOAL 2 plus BOX 3 is BOXGOAL 5. With the man on floor cell 6, a box on floor
    // cell 7 and a goal on 8, a forward R writes 5 to cell 8, 0 to 6 and 4 to 7. These three
    // writes are the most the rule makes, hence a capacity of 3 * M plus the exceptions' cells;
    // typed arrays silently drop writes past their end, so a rule with more writes needs more
    // room. draw() repaints a cell when its key changes; the code fills the key's low three bits,
    // so codes must stay below 8.
    return QByteArrayLiteral(R"js(
'use strict';
(function () {
const $ = (id) => document.getElementById(id);
const D = JSON.parse($('data').textContent);
const W = D.width, H = D.height, N = W * H;
const FLOOR = 0, WALL = 1, GOAL = 2, BOX = 3, MAN = 4, BOXGOAL = 5, MANGOAL = 6, OUTSIDE = 7;
const isMan = (v) => v === MAN || v === MANGOAL;
const letters = D.steps === null ? D.solution : D.steps;
const M = letters.length;
const DR = {l: 0, u: -1, r: 0, d: 1, x: 0}, DC = {l: -1, u: 0, r: 1, d: 0, x: 0};

// Every step's writes, each cell with its code before and after, made once: the start grid
// and a letter a step, replayed by the rule the writer proved, or the step's own cells.
const board = new Uint8Array(N);
for (let i = 0; i < N; i++) board[i] = D.start.charCodeAt(i) - 48;
let capacity = 3 * M;
for (const k in D.exceptions) capacity += D.exceptions[k].length / 2;
const wc = new Int32Array(capacity), wb = new Uint8Array(capacity), wa = new Uint8Array(capacity);
const ends = new Int32Array(M + 1), pushes = new Int32Array(M + 1);
let count = 0;
const put = (c, v) => { wc[count] = c; wb[count] = board[c]; wa[count] = v; board[c] = v; count++; };
const findMan = () => { for (let i = 0; i < N; i++) if (isMan(board[i])) return i; return -1; };
let man = findMan();
for (let k = 1; k <= M; k++) {
  const ch = letters[k - 1], low = ch.toLowerCase(), push = ch !== low;
  const ex = D.exceptions[k];
  if (ex) {
    for (let j = 0; j < ex.length; j += 2) put(ex[j], ex[j + 1]);
    man = findMan();
  } else if (D.forward) {
    const d = DR[low] * W + DC[low], to = man + d;
    let toCode = board[to];
    if (push) { put(to + d, board[to + d] + BOX); toCode -= BOX; }
    put(man, board[man] - MAN);
    put(to, toCode + MAN);
    man = to;
  } else {
    const d = DR[low] * W + DC[low], from = man - d;
    const fromCode = board[from] === WALL ? FLOOR : board[from];
    let manCode = board[man] - MAN;
    if (push) {
      const box = man + d, boxCode = board[box] === WALL ? BOXGOAL : board[box];
      put(box, boxCode - BOX);
      manCode += BOX;
    }
    put(man, manCode);
    put(from, fromCode + MAN);
    man = from;
  }
  ends[k] = count;
  pushes[k] = pushes[k - 1] + (push ? 1 : 0);
}
let pos = M;

// Any step from any other, writing or unwriting the steps between.
function seek(k) {
  k = Math.max(0, Math.min(M, k | 0));
  if (k > pos) for (let w = ends[pos]; w < ends[k]; w++) board[wc[w]] = wa[w];
  else for (let w = ends[pos] - 1; w >= ends[k]; w--) board[wc[w]] = wb[w];
  pos = k;
}

function frameAt(k) {
  const f = D.frames;
  if (f.length === 0) return [0, 0, H, W];
  let lo = 0, hi = f.length - 1;
  while (lo < hi) { const mid = (lo + hi + 1) >> 1; if (f[mid][0] <= k) lo = mid; else hi = mid - 1; }
  return f[lo].slice(1);
}

// The board of the position cut to its frame, as its cells are written.
function frameCells() {
  const [top, left, h, w] = frameAt(pos);
  const cells = new Uint8Array(w * h);
  for (let r = 0; r < h; r++)
    for (let c = 0; c < w; c++) cells[r * w + c] = board[(top + r) * W + left + c];
  return {top, left, h, w, cells};
}

// Floor joined to the edge by floor, and walled-in pockets of bare floor, are no cells of the
// level: they are drawn as nothing, as Morvalen's pictures draw them.
function markOutside(g, w, h) {
  const n = w * h, seen = new Uint8Array(n), todo = new Int32Array(n);
  let size = 0;
  const spread = (from, joins) => {
    for (let i = from; i < size; i++) {
      const c = todo[i], r = (c / w) | 0, col = c - r * w;
      const near = [r > 0 ? c - w : -1, r < h - 1 ? c + w : -1, col > 0 ? c - 1 : -1, col < w - 1 ? c + 1 : -1];
      for (const x of near)
        if (x >= 0 && !seen[x] && joins(g[x])) { seen[x] = 1; todo[size++] = x; }
    }
  };
  const isFloor = (v) => v === FLOOR;
  for (let r = 0; r < h; r++)
    for (let c = 0; c < w; c++) {
      const i = r * w + c;
      if ((r === 0 || c === 0 || r === h - 1 || c === w - 1) && isFloor(g[i]) && !seen[i]) { seen[i] = 1; todo[size++] = i; }
    }
  spread(0, isFloor);
  for (let i = 0; i < size; i++) g[todo[i]] = OUTSIDE;
  const inLevel = (v) => v !== WALL && v !== OUTSIDE;
  for (let s = 0; s < n; s++) {
    if (seen[s] || !inLevel(g[s])) continue;
    size = 0; todo[size++] = s; seen[s] = 1;
    spread(0, inLevel);
    let empty = true;
    for (let i = 0; i < size && empty; i++) empty = g[todo[i]] === FLOOR;
    if (empty) for (let i = 0; i < size; i++) g[todo[i]] = OUTSIDE;
  }
}

// Drawing, as Morvalen's board painter draws: square cells on whole device pixels, shapes
// from 10 device pixels a cell, squares below.
const C = D.colours;
const EDGE = {box: '#8a5a1a', boxOnGoal: '#23622a', man: '#16316e'};
const canvas = $('board'), ctx = canvas.getContext('2d');
let side = 1, drawnW = 0, drawnH = 0, drawn = new Int16Array(0), dprDrawn = 0;
const hatched = new Set(D.hatched);

function diamond(cx, cy, half) {
  ctx.beginPath();
  ctx.moveTo(cx, cy - half); ctx.lineTo(cx + half, cy); ctx.lineTo(cx, cy + half); ctx.lineTo(cx - half, cy);
  ctx.closePath(); ctx.fill();
}
function rounded(cx, cy, half, radius) {
  const x = cx - half, y = cy - half, s = 2 * half, r = Math.min(radius, half);
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.arcTo(x + s, y, x + s, y + s, r); ctx.arcTo(x + s, y + s, x, y + s, r);
  ctx.arcTo(x, y + s, x, y, r); ctx.arcTo(x, y, x + s, y, r);
  ctx.closePath(); ctx.fill();
}
function disc(cx, cy, r) { ctx.beginPath(); ctx.arc(cx, cy, Math.max(r, 0), 0, 2 * Math.PI); ctx.fill(); }
function square(cx, cy, size) { ctx.fillRect(cx - size / 2, cy - size / 2, size, size); }

function drawCell(x, y, v, flags) {
  const s = side, cx = x + s / 2, cy = y + s / 2;
  ctx.clearRect(x, y, s, s);
  if (v === WALL) { ctx.fillStyle = C.wall; ctx.fillRect(x, y, s, s); }
  else if (v !== OUTSIDE) { ctx.fillStyle = C.floor; ctx.fillRect(x, y, s, s); }
  if (s >= 10) {
    ctx.fillStyle = C.goal;
    if (v === GOAL) diamond(cx, cy, Math.max(0.2 * s, 2.5));
    if (v === MANGOAL) diamond(cx, cy, 0.47 * s);
    const edge = Math.max(1, Math.round(s / 16)), inset = Math.round(s / 10);
    if (v === BOX || v === BOXGOAL) {
      const onGoal = v === BOXGOAL;
      ctx.fillStyle = onGoal ? EDGE.boxOnGoal : EDGE.box;
      rounded(cx, cy, s / 2 - inset, Math.max(0, s / 8));
      ctx.fillStyle = onGoal ? C.boxOnGoal : C.box;
      rounded(cx, cy, s / 2 - inset - edge, Math.max(0, s / 8 - edge));
    }
    if (isMan(v)) {
      ctx.fillStyle = EDGE.man; disc(cx, cy, 0.3 * s);
      ctx.fillStyle = C.man; disc(cx, cy, 0.3 * s - edge);
    }
  } else {
    const fit = (size) => {
      size = Math.min(Math.max(Math.round(size), 1), s);
      return (s - size) % 2 === 0 ? size : size > 1 ? size - 1 : size + 1;
    };
    const box = s >= 5 ? s - 2 : s, m = fit(s * 0.6);
    if (v === GOAL) { ctx.fillStyle = C.goal; square(cx, cy, fit(s / 3)); }
    if (v === MANGOAL) { ctx.fillStyle = C.goal; square(cx, cy, Math.min(m + 2, s)); }
    if (v === BOX) { ctx.fillStyle = C.box; square(cx, cy, box); }
    if (v === BOXGOAL) { ctx.fillStyle = C.boxOnGoal; square(cx, cy, box); }
    if (isMan(v)) { ctx.fillStyle = C.man; square(cx, cy, m); }
  }
  const dpr = window.devicePixelRatio || 1;
  if (flags & 1) {
    // A cell the solution never reaches: amber, hatched.
    ctx.save();
    ctx.beginPath(); ctx.rect(x, y, s, s); ctx.clip();
    ctx.fillStyle = 'rgba(255,160,0,0.43)'; ctx.fillRect(x, y, s, s);
    ctx.strokeStyle = '#9f6400'; ctx.lineWidth = Math.max(1, dpr);
    const gap = Math.max(4, Math.round(6 * dpr));
    ctx.beginPath();
    for (let t = -s; t < s; t += gap) { ctx.moveTo(x + t, y + s); ctx.lineTo(x + t + s, y); }
    ctx.stroke();
    ctx.restore();
  }
  if (flags & 2) {
    // Where the solution fails.
    const width = Math.max(2 * dpr, s / 8);
    ctx.strokeStyle = '#d00030'; ctx.lineWidth = width;
    ctx.strokeRect(x + s / 16, y + s / 16, s - s / 8, s - s / 8);
  }
}

const stage = $('stage');
function draw(full) {
  const f = frameCells();
  const g = f.cells.slice();
  markOutside(g, f.w, f.h);
  const dpr = window.devicePixelRatio || 1;
  if (full || f.w !== drawnW || f.h !== drawnH || dpr !== dprDrawn) {
    const width = Math.max(stage.clientWidth - 8, 40) * dpr;
    const height = Math.max(window.innerHeight * 0.7, 120) * dpr;
    side = Math.max(1, Math.floor(Math.min(width / f.w, height / f.h)));
    canvas.width = side * f.w; canvas.height = side * f.h;
    canvas.style.width = canvas.width / dpr + 'px'; canvas.style.height = canvas.height / dpr + 'px';
    drawnW = f.w; drawnH = f.h; dprDrawn = dpr;
    drawn = new Int16Array(f.w * f.h).fill(-1);
  }
  const marked = D.marked >= 0 && pos === M ? D.marked : -1;
  for (let r = 0; r < f.h; r++)
    for (let c = 0; c < f.w; c++) {
      const i = r * f.w + c, cell = (f.top + r) * W + f.left + c;
      const flags = (hatched.has(cell) ? 1 : 0) | (cell === marked ? 2 : 0);
      const key = g[i] | (flags << 3);
      if (drawn[i] !== key) { drawCell(c * side, r * side, g[i], flags); drawn[i] = key; }
    }
  let rows = '';
  for (let r = 0; r < f.h; r++) {
    if (r) rows += '/';
    for (let c = 0; c < f.w; c++) rows += f.cells[r * f.w + c];
  }
  document.body.dataset.board = rows;
}

// The solution's text, the letter of the position and the failing letter marked.
const solutionBox = $('solution');
const L = D.solution.length;
function letterOfPosition() {
  if (pos === 0) return -1;
  return D.forward ? pos - 1 : L - pos;
}
function showSolution() {
  const marks = [];
  const current = letterOfPosition();
  if (current >= 0 && current < L) marks.push([current, 'current']);
  const failed = D.failedLetter - 1;
  if (failed >= 0 && failed < L && failed !== current) marks.push([failed, 'failure']);
  marks.sort((a, b) => a[0] - b[0]);
  const parts = [];
  let at = 0;
  for (const [i, kind] of marks) {
    parts.push(document.createTextNode(D.solution.slice(at, i)));
    const mark = document.createElement('mark');
    mark.className = kind;
    mark.textContent = D.solution[i];
    if (kind === 'failure' || (i === D.failedLetter - 1)) mark.title = 'fails here';
    parts.push(mark);
    at = i + 1;
  }
  parts.push(document.createTextNode(D.solution.slice(at)));
  solutionBox.replaceChildren(...parts);
}

const slider = $('slider'), where = $('where'), playButton = $('play');
let lastHash = '';
function positionText() {
  return 'move ' + pos + ' of ' + M + ', pushes ' + pushes[pos] + (D.forward ? '' : ' undone');
}
function setHash(now) {
  const hash = '#' + pos;
  if (hash === lastHash) return;
  if (!now && playing) return;
  lastHash = hash;
  try { history.replaceState(null, '', hash); } catch (e) { /* a page without history */ }
}
function show(full) {
  draw(full);
  slider.value = String(pos);
  where.textContent = positionText();
  slider.setAttribute('aria-valuetext', positionText());
  canvas.setAttribute('aria-label', 'The board at ' + positionText());
  showSolution();
  document.body.dataset.step = String(pos);
  document.body.dataset.pushes = String(pushes[pos]);
  setHash(false);
}
function go(k) { seek(k); show(false); }

let playing = false, lastTime = 0, owed = 0;
function setPlaying(on) {
  playing = on;
  playButton.textContent = on ? '\u275A\u275A' : '\u25B6';
  playButton.setAttribute('aria-label', on ? 'Pause' : 'Play');
  document.body.dataset.playing = on ? 'yes' : 'no';
  if (on) { lastTime = 0; owed = 0; requestAnimationFrame(tick); }
  else setHash(true);
}
function tick(time) {
  if (!playing) return;
  if (lastTime) owed += (time - lastTime) * Number($('speed').value) / 1000;
  lastTime = time;
  const n = Math.floor(owed);
  if (n > 0) {
    owed -= n;
    go(pos + n);
    if (pos >= M) { setPlaying(false); return; }
  }
  requestAnimationFrame(tick);
}
function togglePlay() {
  if (!playing && pos >= M) go(0);
  setPlaying(!playing && M > 0);
}

$('first').addEventListener('click', () => { setPlaying(false); go(0); });
$('back').addEventListener('click', () => { setPlaying(false); go(pos - 1); });
$('next').addEventListener('click', () => { setPlaying(false); go(pos + 1); });
$('last').addEventListener('click', () => { setPlaying(false); go(M); });
playButton.addEventListener('click', togglePlay);
slider.addEventListener('input', () => { setPlaying(false); go(Number(slider.value)); });

function onKey(e) {
  if (e.altKey || e.ctrlKey || e.metaKey) return;
  const t = e.target, tag = t && t.tagName;
  // The slider and the speed choice keep their own keys; a button takes Space as its click.
  if (tag === 'INPUT' || tag === 'SELECT' || tag === 'TEXTAREA') return;
  switch (e.key) {
    case 'ArrowLeft': setPlaying(false); go(pos - 1); break;
    case 'ArrowRight': setPlaying(false); go(pos + 1); break;
    case 'Home': setPlaying(false); go(0); break;
    case 'End': setPlaying(false); go(M); break;
    case ' ': if (tag === 'BUTTON') return; togglePlay(); break;
    default: return;
  }
  e.preventDefault();
}
document.addEventListener('keydown', onKey);

function copy(text, what) {
  const said = $('copied');
  const done = () => { said.textContent = what + ' copied.'; };
  const fallback = () => {
    const area = document.createElement('textarea');
    area.value = text; area.setAttribute('readonly', ''); area.style.position = 'fixed'; area.style.opacity = '0';
    document.body.appendChild(area); area.select();
    let ok = false;
    try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
    area.remove();
    said.textContent = ok ? what + ' copied.' : 'Select the text and copy it.';
  };
  if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).then(done, fallback);
  else fallback();
}
$('copySolution').addEventListener('click', () => copy(D.solution, 'The solution'));
$('copyLevel').addEventListener('click', () => copy(D.level, 'The level'));

// The texts, as text.
document.title = D.title + ' \u2013 Sokoban solution';
$('title').textContent = D.title;
$('note').textContent = D.note;
$('level').textContent = D.level;
const verdict = $('verdict');
verdict.textContent = D.failure ? 'Not valid: ' + D.failure : 'Valid: every box ends on a goal.';
if (D.failure) verdict.className = 'bad';
const names = ['Moves', 'Pushes', 'Box lines', 'Box changes', 'Pushing sessions', 'Player lines'];
const body = $('metrics').tBodies[0];
names.forEach((name, i) => {
  const row = body.insertRow(), head = document.createElement('th');
  head.scope = 'row'; head.textContent = name; row.appendChild(head);
  row.insertCell().textContent = String(D.metrics[i]);
});
slider.max = String(M);

// The position a fragment names: #57 is move 57. For tests in a browser without a driver,
// #test=Right,Right,Space plays those keys (Left, Right, Space, Home, End) once the page is up;
// click:ID clicks a control, go:N seeks move N, dump keeps "N=ROWS" of the position in the
// body's data-trail (the rows of codes as data-board holds them) and bench times jumps
// (data-jump: mean and worst, ms). data-ready-ms is the time from the page's start to ready.
function fromHash() {
  const hash = decodeURIComponent(location.hash.slice(1));
  const step = /^\d+$/.test(hash) ? Number(hash) : null;
  if (step !== null && hash !== lastHash.slice(1)) { setPlaying(false); go(step); }
  return hash;
}
window.addEventListener('hashchange', fromHash);
window.addEventListener('resize', () => show(true));
document.body.dataset.playing = 'no';
seek(D.failure ? M : 0);
const first = fromHash();
show(true);
if (first.startsWith('test=')) {
  const keys = {Left: 'ArrowLeft', Right: 'ArrowRight', Space: ' ', Home: 'Home', End: 'End'};
  const trail = [];
  for (const item of first.slice(5).split(',')) {
    if (item.startsWith('click:')) { const control = $(item.slice(6)); if (control) control.click(); }
    else if (item.startsWith('go:')) go(Number(item.slice(3)));
    else if (item === 'dump') trail.push(pos + '=' + document.body.dataset.board);
    else if (item === 'bench') {
      // Jumps between positions spread over the whole replay, each drawn: their mean and worst.
      let total = 0, worst = 0;
      const jumps = 200;
      for (let i = 0; i < jumps; i++) {
        const t0 = performance.now();
        go(Math.floor(((i * 7919) % jumps) * M / (jumps - 1)));
        const t = performance.now() - t0;
        total += t; worst = Math.max(worst, t);
      }
      document.body.dataset.jump = (total / jumps).toFixed(2) + ' ' + worst.toFixed(2);
    }
    else if (keys[item]) document.body.dispatchEvent(new KeyboardEvent('keydown', {key: keys[item], bubbles: true}));
  }
  document.body.dataset.trail = trail.join(' ');
}
document.body.dataset.ready = 'yes';
document.body.dataset.readyMs = performance.now().toFixed(1);
})();
)js");
}
