// The cockpit view page. Each window is an <img> on its picture stream; a click on it is mapped
// from the shown size to the window's pixels and posted to the server.
#include "plugins/tav/view_page.h"

#include <cstdio>

namespace Tav {

namespace {

// The head stops in the middle of the statement "const windows = ", so the JSON array built by
// ViewPageHtml becomes a script literal. The tail then opens with the ";" that ends this
// statement.
const char kHead[] = R"HTML(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Cockpit view</title>
<style>
html,body{margin:0;background:#1b1d1f;color:#ddd;font-family:sans-serif}
header{padding:8px 12px;font-size:14px}
figure{margin:0 12px 16px}
figcaption{font-size:13px;margin:4px 0;color:#aaa}
img.view{display:block;max-width:100%;height:auto;background:#000;cursor:crosshair;touch-action:manipulation;
  user-select:none;-webkit-user-drag:none}
#none{padding:12px}
</style></head><body>
<header>Cockpit view: click a picture to press what lies under it (right click for the right button).</header>
<div id="windows"></div>
<script>
"use strict";
const windows = )HTML";

// Each picture's index i is its position in the array that ViewPageHtml wrote, and this index is
// sent as window= in stream and click requests. For example, an 800-pixel window shown 400 pixels
// wide, clicked 100 pixels from its left edge, posts x = floor(100 * 800 / 400) = 200.
const char kTail[] = R"HTML(;
const list = document.getElementById("windows");
if (windows.length === 0) list.innerHTML = "<div id='none'>The cockpit runs without windows.</div>";
windows.forEach((w, i) => {
  const figure = document.createElement("figure");
  const caption = document.createElement("figcaption");
  caption.textContent = w.name + " (" + w.width + " \u00d7 " + w.height + ")";
  const img = document.createElement("img");
  img.className = "view"; img.id = "view-" + i; img.dataset.window = i; img.alt = w.name;
  img.draggable = false;
  img.src = "/view/stream?window=" + i;
  // A stream that ends (the server restarted, the limit was reached) is opened again.
  img.addEventListener("error", () => setTimeout(() => { img.src = "/view/stream?window=" + i + "&t=" + Date.now(); }, 1000));
  img.addEventListener("contextmenu", (e) => e.preventDefault());
  img.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    // A wide window's picture is sent at half size: clicks go by the window's own pixels.
    const width = w.width || img.naturalWidth, height = w.height || img.naturalHeight;
    const box = img.getBoundingClientRect();
    if (!width || !height || !box.width || !box.height) return;
    const x = Math.floor((e.clientX - box.left) * width / box.width);
    const y = Math.floor((e.clientY - box.top) * height / box.height);
    const button = e.button === 2 ? 2 : 1;
    fetch("/view/click?window=" + i + "&x=" + x + "&y=" + y + "&button=" + button, {method: "POST"});
  });
  figure.appendChild(caption); figure.appendChild(img);
  list.appendChild(figure);
});
</script></body></html>
)HTML";

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        // "<" too, so that a name can never close the script element.
        if (c == '"' || c == '\\' || c == '<' || u < 0x20 || u >= 0x7f) {
            char escaped[8];
            // A six-character escape plus the terminator needs 7 bytes, so the 8-byte buffer is
            // never cut short.
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

// One window named Main of 1024 by 768 gives [{"name":"Main","width":1024,"height":768}]. An empty
// list gives [], and the page script then shows its no-window message.
std::string ViewPageHtml(const std::vector<WindowInfo>& windows) {
    std::string page = kHead;
    page += '[';
    for (size_t i = 0; i < windows.size(); ++i) {
        if (i) page += ',';
        page += "{\"name\":";
        AppendJsonString(page, windows[i].name);
        page +=
            ",\"width\":" + std::to_string(windows[i].width) + ",\"height\":" + std::to_string(windows[i].height) + "}";
    }
    page += ']';
    page += kTail;
    return page;
}

}  // namespace Tav
