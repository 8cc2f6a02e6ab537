// The browser CDU page. Keypad positions are those of the on-screen unit's panel (fractions of
// its height), so the two look alike; the screen is drawn on a canvas from the JSON image.
#include "plugins/tav/cdu_page.h"

namespace Tav {

namespace {

const char kPage[] = R"HTML(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>CDU</title>
<style>
html,body{margin:0;background:#1b1d1f;color:#ddd;font-family:sans-serif}
#unit{position:relative;margin:8px auto;background:linear-gradient(#4a4d50,#3b3e41);border-radius:14px;
  box-shadow:inset 0 0 0 3px #2a2c2e,0 4px 14px #000}
#screen{position:absolute;background:#000;border:3px solid #111;box-sizing:border-box;border-radius:4px}
.key{position:absolute;box-sizing:border-box;display:flex;align-items:center;justify-content:center;text-align:center;
  background:linear-gradient(#5b5f63,#2e3033);color:#f4f4f4;border:1px solid #111;border-radius:3px;
  font-weight:bold;cursor:pointer;user-select:none;line-height:1;box-shadow:0 2px 2px #111}
.key:active,.key.down{background:#222;box-shadow:none}
.round{border-radius:50%}
.lsk{background:linear-gradient(#6a6e72,#3a3d40)}
.lamp{position:absolute;background:#2a2a2a;border:1px solid #111;color:#444;font-size:10px;font-weight:bold;
  display:flex;align-items:center;justify-content:center}
.lamp.on{color:#000;background:#e9f4e9;box-shadow:0 0 6px #cfc}
#exec-lamp.on{background:#3f3;box-shadow:0 0 8px #3f3}
#help{max-width:720px;margin:10px auto;font-size:13px;line-height:1.5}
#help td{padding:0 10px 0 0;vertical-align:top}
#state{font-size:12px;color:#8a8}
</style></head><body>
<div id="unit"><canvas id="screen"></canvas></div>
<div id="help"><div id="state">connecting</div>
<b>Computer keyboard</b>
<table>
<tr><td>A&ndash;Z, 0&ndash;9, / . space</td><td>the same keys (space is SP)</td></tr>
<tr><td>+ or -</td><td>+/&minus;</td></tr>
<tr><td>Delete</td><td>DEL</td></tr>
<tr><td>Backspace</td><td>CLR (held for more than 2 s: clear all)</td></tr>
<tr><td>Enter</td><td>EXEC</td></tr>
<tr><td>F1&ndash;F6 / F7&ndash;F12</td><td>line select 1L&ndash;6L / 1R&ndash;6R</td></tr>
<tr><td>&larr; then 1&ndash;6 / &rarr; then 1&ndash;6</td><td>line select left / right (where the browser keeps F-keys)</td></tr>
<tr><td>Page Up / Page Down</td><td>PREV PAGE / NEXT PAGE</td></tr>
</table>
Add <code>?side=1</code> to the address for the first officer's unit.</div>
<script>
"use strict";
const side = new URLSearchParams(location.search).get("side") === "1" ? 1 : 0;
const H = Math.min(820, Math.max(520, window.innerHeight - 20)), W = Math.round(H * 0.652);
const unit = document.getElementById("unit");
unit.style.width = W + "px"; unit.style.height = H + "px";
const palette = ["#fff","#000","#f0f","#ffb300","#0ff","#f00","#0f0","#454545","rgba(0,0,0,.35)","#525252","#808080",
  "#d9d9d9","#727272","#333","#9a9a9a","#005700","#08bddd","#212121","#000","#00f","#4d3600","#4d0000"];
function colour(i, fallback) { return i >= 0 && i < palette.length ? palette[i] : fallback; }

// Keys: [label, code, shape, x, y, w, h] in fractions of the panel height.
const keys = [];
function add(label, code, shape, x, y, w, h) { keys.push({label, code, shape, x, y, w, h}); }
const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const letterKeys = letters.split("").map((c, i) => [c, 65 + i]).concat([["SP", 1], ["DEL", 2], ["/", 5], ["CLR", 3]]);
letterKeys.forEach(([l, c], i) => add(l, c, "rect", 0.276 + 0.0613 * (i % 5), 0.632 + 0.0587 * Math.floor(i / 5), 0.044, 0.044));
[["1",49],["2",50],["3",51],["4",52],["5",53],["6",54],["7",55],["8",56],["9",57],[".",6],["0",48],["+/\u2212",7]]
  .forEach(([l, c], i) => add(l, c, "round", [0.104, 0.1653, 0.2266][i % 3] - 0.024, [0.771, 0.83, 0.889, 0.948][Math.floor(i / 3)] - 0.024, 0.048, 0.048));
const fn = [[["INIT<br>REF",8],["RTE",9],["DEP<br>ARR",10],["ATC",11],["VNAV",12]],
  [["FIX",13],["LEGS",14],["HOLD",15],["FMC<br>COMM",16],["PROG",17]],[["MENU",18],["N1<br>LIMIT",19]],
  [["PREV<br>PAGE",20],["NEXT<br>PAGE",21]]];
fn.forEach((row, r) => row.forEach(([l, c], col) => add(l, c, "rect", 0.088 + 0.078 * col, 0.512 + 0.0587 * r, 0.0613, 0.0427)));
add("EXEC", 34, "rect", 0.503, 0.585, 0.068, 0.028);
for (let k = 0; k < 6; ++k) {
  add("", 22 + k, "lsk", 0.02, 0.143 + 0.0493 * k, 0.04, 0.0307);
  add("", 28 + k, "lsk", 0.592, 0.143 + 0.0493 * k, 0.04, 0.0307);
}
const byCode = {};
for (const k of keys) {
  const e = document.createElement("div");
  e.className = "key" + (k.shape === "round" ? " round" : "") + (k.shape === "lsk" ? " lsk" : "");
  e.innerHTML = k.label;
  e.dataset.code = k.code;
  Object.assign(e.style, {left: k.x * H + "px", top: k.y * H + "px", width: k.w * H + "px", height: k.h * H + "px",
    fontSize: Math.round(H * (k.label.length > 3 ? 0.0125 : 0.018)) + "px"});
  if (k.code === 34) e.id = "exec-key";
  unit.appendChild(e);
  byCode[k.code] = e;
}
function lamp(id, text, x, y, w, h) {
  const e = document.createElement("div");
  e.className = "lamp"; e.id = id; e.innerHTML = text;
  Object.assign(e.style, {left: x * H + "px", top: y * H + "px", width: w * H + "px", height: h * H + "px"});
  unit.appendChild(e);
  return e;
}
const execLamp = lamp("exec-lamp", "", 0.5107, 0.5667, 0.052, 0.0133);
const msgLamp = lamp("msg-lamp", "M<br>S<br>G", 0.585, 0.695, 0.025, 0.06);

// Screen: unit space is x 0..a, y 0..1 from the top (text baselines), as the cockpit draws it.
const canvas = document.getElementById("screen");
const sx = 0.1622 * W, sy = 0.09 * H, sw = 0.6796 * W, sh = 0.36 * H;
Object.assign(canvas.style, {left: sx + "px", top: sy + "px", width: sw + "px", height: sh + "px"});
const ratio = window.devicePixelRatio || 1;
canvas.width = Math.round(sw * ratio); canvas.height = Math.round(sh * ratio);
const g = canvas.getContext("2d");
const a = sw / sh, margin = 0.02, advance = (a - 2 * margin) / 24;
// The cockpit screen's character sizes: capital height as a fraction of the screen's height.
const largeSize = 0.045, smallSize = 0.035;
function px(v) { return v * canvas.height; }
function py(v) { return px(v); }
const fontFace = "'DejaVu Sans Mono', monospace";
// Capital height per pixel of font size, so that a size becomes the height of an "M".
g.font = "bold 100px " + fontFace;
const capRatio = (g.measureText("M").actualBoundingBoxAscent || 73) / 100;
function fontFor(size) { return "bold " + (px(size) / capRatio).toFixed(2) + "px " + fontFace; }
function drawText(text, x, align, y, small, fg, bg) {
  text = text.substring(0, 24);
  const width = text.length * advance;
  let left = align === "c" ? x - width / 2 : align === "r" ? x - width : x;
  for (let i = 0; i < text.length; ++i) {
    const cx = left + i * advance, isSmall = small ? small(i) : true;
    const b = bg ? bg(i) : 1;
    const size = isSmall ? smallSize : largeSize;
    if (b !== 1 && b >= 0) { g.fillStyle = colour(b, "#000"); g.fillRect(px(cx), py(y - size * 1.15), px(advance), px(size * 1.35)); }
    g.fillStyle = g.strokeStyle = colour(fg ? fg(i) : 0, "#fff");
    if (text[i] === "@") {
      g.lineWidth = Math.max(1, px(0.006));
      g.strokeRect(px(cx + advance * 0.12), py(y - size * 0.9), px(advance * 0.76), px(size * 0.9));
    } else if (text[i] !== " ") {
      g.font = fontFor(size);
      g.fillText(text[i], px(cx + advance / 2), py(y), px(advance));
    }
  }
}
function drawRecord(rec, x, align, labelY, textY) {
  if (!rec) return;
  if (rec.l) drawText(rec.l, x, align, labelY, null, null, null);
  if (rec.t) drawText(rec.t, x, align, textY, i => rec.s[i] === "1", i => rec.c[i], i => rec.b[i]);
}
let last = null;
function draw(s) {
  last = s;
  g.setTransform(1, 0, 0, 1, 0, 0);
  g.fillStyle = "#000"; g.fillRect(0, 0, canvas.width, canvas.height);
  g.textAlign = "center"; g.textBaseline = "alphabetic";
  if (s.title && s.title.t) drawText(s.title.t, a / 2, "c", 0.06, () => false, i => s.title.c[i], i => s.title.b[i]);
  const counter = s.page + "/" + s.pages;
  drawText(counter, a - 0.04, "r", 0.06, null, null, null);
  for (let r = 0; r < 6; ++r) {
    const labelY = 0.14 * r + 0.14, textY = 0.14 * r + 0.21;
    drawRecord(s.lines[12 + r], a / 2, "c", labelY, textY);
    drawRecord(s.lines[r], margin, "l", labelY, textY);
    drawRecord(s.lines[6 + r], a - margin, "r", labelY, textY);
    drawRecord(s.lines[18 + r], a / 2 - 0.25, "c", labelY, textY);
    drawRecord(s.lines[24 + r], a / 2 + 0.25, "c", labelY, textY);
  }
  drawText(s.scratchpad || "", margin, "l", 0.99, () => false, null, null);
  execLamp.classList.toggle("on", !!s.exec);
  msgLamp.classList.toggle("on", !!s.msg);
  canvas.dataset.title = s.title ? s.title.t : "";
  canvas.dataset.scratchpad = s.scratchpad || "";
  canvas.dataset.screen = JSON.stringify(s);
}
const state = document.getElementById("state");
const events = new EventSource("/cdu/events?side=" + side);
events.onmessage = e => { draw(JSON.parse(e.data)); state.textContent = side ? "first officer" : "captain"; };
events.onerror = () => { state.textContent = "reconnecting"; };

// Keys go out in the order pressed, one request at a time; a failed request is sent again.
const pending = [];
let sending = false;
function press(code) { pending.push(code); pump(); }
async function pump() {
  if (sending || pending.length === 0) return;
  sending = true;
  const batch = pending.slice(0, 32);
  try {
    const reply = await fetch("/cdu/key?side=" + side + "&keys=" + batch.join(","), {method: "POST"});
    if (reply.ok) pending.splice(0, batch.length);
    else if (reply.status === 400 || reply.status === 401) pending.splice(0, batch.length);
    else await new Promise(r => setTimeout(r, 200));
  } catch (e) { await new Promise(r => setTimeout(r, 200)); }
  sending = false;
  pump();
}
// CLR held for 2 s clears everything, as on the unit.
let clrTimer = null, clrAll = false;
function clrDown() { if (clrTimer) return; clrAll = false; clrTimer = setTimeout(() => { clrAll = true; press(4); }, 2000); }
function clrUp() { if (!clrTimer) return; clearTimeout(clrTimer); clrTimer = null; if (!clrAll) press(3); }
unit.addEventListener("pointerdown", e => {
  const k = e.target.closest(".key"); if (!k) return;
  e.preventDefault();
  const code = +k.dataset.code;
  if (code === 3) clrDown(); else press(code);
});
window.addEventListener("pointerup", clrUp);
let lineSide = null;
const named = {" ": 1, "Delete": 2, "/": 5, ".": 6, "+": 7, "-": 7, "Enter": 34, "PageUp": 20, "PageDown": 21};
window.addEventListener("keydown", e => {
  if (e.ctrlKey || e.metaKey || e.altKey) return;
  let code = null;
  const k = e.key;
  if (lineSide !== null && k >= "1" && k <= "6") { code = (lineSide === "L" ? 22 : 28) + (+k - 1); lineSide = null; }
  else if (k === "ArrowLeft" || k === "ArrowRight") { lineSide = k === "ArrowLeft" ? "L" : "R"; e.preventDefault(); return; }
  else if (/^F([1-9]|1[0-2])$/.test(k)) { const n = +k.substring(1); code = n <= 6 ? 21 + n : 27 + (n - 6); }
  else if (k === "Backspace") { e.preventDefault(); if (!e.repeat) clrDown(); return; }
  else if (k.length === 1 && /[a-z]/i.test(k)) code = k.toUpperCase().charCodeAt(0);
  else if (k.length === 1 && /[0-9]/.test(k)) code = k.charCodeAt(0);
  else if (k in named) code = named[k];
  lineSide = null;
  if (code === null) return;
  e.preventDefault();
  if (byCode[code]) { byCode[code].classList.add("down"); setTimeout(() => byCode[code].classList.remove("down"), 90); }
  press(code);
});
window.addEventListener("keyup", e => { if (e.key === "Backspace") clrUp(); });
</script></body></html>
)HTML";

}  // namespace

// Built from kPage on the first call only; the returned reference stays valid for the rest of the
// program.
const std::string& CduPageHtml() {
    static const std::string page(kPage);
    return page;
}

}  // namespace Tav
