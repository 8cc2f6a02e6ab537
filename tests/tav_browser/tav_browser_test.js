// The instructor pages in a real browser against the real cockpit: simhost, then Varnel with
// Gleanix, KOV, TAV and ZEL, then headless Chromium through playwright-core. The waiting page
// must hand over to the station once the cockpit is ready, and placing the aircraft through
// the page must reach the simulator. The browser CDU in two browsers must enter a route origin.
// The cockpit's window (display control panel and standby display on a private Xvfb) shows in
// the cockpit view, its picture changes while the aircraft flies, and a click on the picture
// presses the panel's FPV button (seen in block 39 through the yad_watch plug-in's log).
//
// node tav_browser_test.js --build DIR --source DIR --modules DIR --chromium PATH --shot FILE --watch FILE
// Exit 0 passed, 1 failed, 77 skipped (no Chromium on this machine).
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");

const kSkip = 77;
const kDeadlineMs = 240000;  // under the CTest time-out, so the script always cleans up itself

function options() {
  const result = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) result[argv[i].replace(/^--/, "")] = argv[i + 1];
  for (const key of ["build", "source", "modules", "chromium", "shot", "watch"]) {
    if (!result[key]) throw new Error("missing --" + key);
  }
  return result;
}

const started = [];  // every child process, ended in reverse order
let scratch = "";

function log(text) { process.stdout.write(text + "\n"); }

const kSetpriv = "/usr/bin/setpriv";

function start(name, file, args, settings) {
  const output = fs.openSync(path.join(scratch, name + ".log"), "w");
  // Tied to this process, so that nothing outlives the test even when it is killed outright.
  if (fs.existsSync(kSetpriv)) {
    args = ["--pdeathsig", "KILL", "--", file].concat(args);
    file = kSetpriv;
  }
  const child = childProcess.spawn(file, args, { cwd: settings.cwd, env: settings.env, stdio: ["ignore", settings.stdout || output, output] });
  const entry = { name, child, exited: false, code: null, signal: null };
  child.on("exit", (code, signal) => { entry.exited = true; entry.code = code; entry.signal = signal; });
  started.push(entry);
  return entry;
}

// A private X server; resolves to its display name once it reports its number.
function startXvfb() {
  const output = fs.openSync(path.join(scratch, "xvfb.log"), "w");
  let file = "/usr/bin/Xvfb";
  let args = ["-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"];
  if (fs.existsSync(kSetpriv)) {
    args = ["--pdeathsig", "KILL", "--", file].concat(args);
    file = kSetpriv;
  }
  const child = childProcess.spawn(file, args, { cwd: scratch, env: { PATH: "/usr/bin:/bin" }, stdio: ["ignore", output, output, "pipe"] });
  const entry = { name: "xvfb", child, exited: false, code: null, signal: null };
  child.on("exit", (code, signal) => { entry.exited = true; entry.code = code; entry.signal = signal; });
  started.push(entry);
  return new Promise((resolve, reject) => {
    let text = "";
    child.stdio[3].on("data", (chunk) => {
      text += chunk.toString();
      if (text.includes("\n")) resolve(":" + text.trim());
    });
    child.on("exit", () => reject(new Error("Xvfb ended: " + readLog("xvfb"))));
  });
}

function readLog(name) {
  try { return fs.readFileSync(path.join(scratch, name + ".log"), "utf8"); } catch { return ""; }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits for a condition that the programs' own pace decides; the bound only keeps a broken
// build from hanging the run.
async function waitFor(what, test, limitMs = 120000) {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await sleep(100);
  }
}

function check(condition, message) {
  if (!condition) throw new Error(message);
  log("ok - " + message);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const port = server.address().port;
      server.close(() => resolve(port));
    });
  });
}

function accepts(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1");
    socket.on("connect", () => { socket.destroy(); resolve(true); });
    socket.on("error", () => resolve(false));
  });
}

// One request on a plain socket, read to the closing of the connection.
function rawGet(port, target) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, "127.0.0.1");
    const chunks = [];
    socket.on("connect", () => socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    socket.on("data", (chunk) => chunks.push(chunk));
    socket.on("end", () => resolve(Buffer.concat(chunks).toString("utf8")));
    socket.on("error", reject);
  });
}

async function stop(entry, signal, limitMs) {
  if (entry.exited) return;
  entry.child.kill(signal);
  const end = Date.now() + limitMs;
  while (!entry.exited && Date.now() < end) await sleep(50);
  if (!entry.exited) {
    entry.child.kill("SIGKILL");
    while (!entry.exited) await sleep(50);
  }
}

function cockpitFolder(build, watchPlugin) {
  const work = path.join(scratch, "work");
  const home = path.join(scratch, "home");
  fs.mkdirSync(path.join(work, "Plugins"), { recursive: true });
  fs.mkdirSync(path.join(work, "data"), { recursive: true });
  fs.mkdirSync(path.join(home, "Documents", "Varnel"), { recursive: true });
  for (const plugin of ["Gleanix", "KOV", "TAV", "WEKO", "YAD", "ZEL"]) {
    const library = path.join(build, "Plugins", plugin + ".so");
    if (!fs.existsSync(library)) throw new Error(library + " is not built");
    fs.symlinkSync(library, path.join(work, "Plugins", plugin + ".so"));
  }
  fs.symlinkSync(path.resolve(watchPlugin), path.join(work, "Plugins", "yad_watch.so"));
  for (const folder of ["html", "tex", "fonts"]) fs.symlinkSync(path.join(build, "data", folder), path.join(work, "data", folder));
  // A private copy of the text files: the first load writes its cache beside them.
  fs.cpSync(path.join(build, "data", "navdata"), path.join(work, "data", "navdata"), { recursive: true });
  return { work, home };
}

function configText(build, port) {
  return "class Settings\n{\n" +
    "  limitFPS = 100;\n" +
    "  navDataPath = \"data/navdata/\";\n" +
    "  navDataPathPrimary = \"" + path.join(build, "data", "scenery") + "/\";\n" +
    "  TAVServerPort = " + port + ";\n" +
    "  sound = 0;\n" +
    "  multisample = \"off\";\n" +
    "  class Windows\n  {\n" +
    "    class Cockpit\n    {\n      name = \"Cockpit\"; x = 0; y = 0; width = " + kWindow.width + "; height = " + kWindow.height + ";\n" +
    "      class Displays\n      {\n" +
    "        class CaptainDisplaySelect { type = \"CYAD\"; x = " + kPanel.x + "; y = " + kPanel.y + "; width = " + kPanel.width +
    "; height = " + kPanel.height + "; }\n" +
    "        class Standby { type = \"WEKO\"; x = 320; y = 10; width = 320; height = 320; }\n" +
    "      }\n    }\n  }\n" +
    "}\n";
}

// The cockpit's window and the captain's display control panel in it (window pixels, origin at
// the bottom left, as Config.txt gives them).
const kWindow = { width: 640, height: 340 };
const kPanel = { x: 10, y: 150, width: 298, height: 180 };
// The FPV button's centre in panel units (one unit = the panel's height, y down).
const kFpvButton = { x: 0.6694, y: 0.2016 };

function childEnvironment(home, extra) {
  const env = { HOME: home, XDG_CONFIG_HOME: path.join(home, ".config"), PATH: "/usr/bin:/bin", ALSOFT_DRIVERS: "null" };
  for (const keep of ["ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"]) if (process.env[keep]) env[keep] = process.env[keep];
  return Object.assign(env, extra);
}

async function run(opts) {
  const { chromium } = require(path.join(opts.modules, "playwright-core"));
  const build = path.resolve(opts.build);

  // The simulator stand-in on a port of its own choosing.
  const portFile = path.join(scratch, "simhost.port");
  const simhost = start("simhost", path.join(build, "simhost", "simhost"),
    ["--port", "0", "--verbose", "--navdata", path.join(build, "data", "navdata"),
      "--airports", path.join(opts.source, "assets", "sample-region", "airports.json"), "--start", "KJFK/04L"],
    { cwd: scratch, env: childEnvironment(path.join(scratch, "home")), stdout: fs.openSync(portFile, "w") });
  const simPort = await waitFor("simhost's port", () => {
    if (simhost.exited) throw new Error("simhost ended: " + readLog("simhost"));
    const match = /port (\d+)/.exec(fs.readFileSync(portFile, "utf8"));
    return match ? Number(match[1]) : 0;
  }, 30000);

  // The cockpit with the four plug-ins the station needs.
  const { work, home } = cockpitFolder(build, opts.watch);
  const port = await freePort();
  fs.writeFileSync(path.join(work, "Config.txt"), configText(build, port));
  const display = await startXvfb();
  const varnelEnv = childEnvironment(home, { SIMCONNECT_ADDR: "127.0.0.1:" + simPort, DISPLAY: display });
  // The windowed cockpit keeps fontconfig's and the GL driver's process-long allocations, and the
  // driver is unloaded before the leak check, so they show as leaks from an unknown module. Our
  // own code's leaks are checked in-process by the tests that pin the driver.
  if (varnelEnv.ASAN_OPTIONS) varnelEnv.ASAN_OPTIONS += ":detect_leaks=0";
  const varnel = start("varnel", path.join(build, "Varnel"), [], { cwd: work, env: varnelEnv });
  const cockpitLog = path.join(home, "Documents", "Varnel", "Log.txt");
  const cockpitLines = () => { try { return fs.readFileSync(cockpitLog, "utf8"); } catch { return ""; } };
  await waitFor("the station to listen on port " + port, async () => {
    if (varnel.exited) throw new Error("Varnel ended early:\n" + cockpitLines() + readLog("varnel"));
    return accepts(port);
  }, 60000);

  const browser = await chromium.launch({
    executablePath: opts.chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-background-networking", "--disable-component-update", "--no-first-run",
      "--disable-default-apps", "--disable-sync", "--metrics-recording-only"],
    env: { HOME: path.join(scratch, "browser-home"), PATH: "/usr/bin:/bin" },
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    const problems = [];
    page.on("pageerror", (error) => problems.push(String(error)));
    const types = {};
    page.on("response", (response) => {
      const url = new URL(response.url());
      types[url.pathname + url.search] = response.headers()["content-type"] || "";
    });
    // What the waiting page shows, as it changes.
    const statuses = [];
    await page.exposeFunction("reportStatus", (text) => { statuses.push(text); });
    await page.addInitScript(() => {
      document.addEventListener("DOMContentLoaded", () => {
        const state = document.getElementById("state");
        if (!state) return;
        new MutationObserver(() => window.reportStatus(state.textContent))
          .observe(state, { childList: true, characterData: true, subtree: true });
      });
    });

    // Before the cockpit is ready every page asked for is the waiting page.
    const base = "http://127.0.0.1:" + port;
    await page.goto(base + "/");
    check(await page.locator("#state").count() === 1 && await page.locator("#airport-search").count() === 0,
      "the first page is the waiting page");

    // The waiting page's own polling brings the station up, then it opens the real page.
    await page.waitForSelector("#airport-search", { timeout: 150000 });
    check(statuses.includes("Initialization..."), "the waiting page showed the start-up state: " + statuses.join(", "));
    const activate = await rawGet(port, "/?command=activate");
    check(activate.includes("<response><value>System ready.</value></response>"), "the station reports \"System ready.\"");
    check(await page.title() === "Varnel instructor station", "the instructor station replaced the waiting page");
    await page.waitForFunction(() => document.getElementById("emblem").naturalWidth > 0);
    check((types["/aircraft.svg"] || "").startsWith("image/svg+xml"), "the emblem is served as an SVG picture");

    // Find the airport by the beginning of its identifier, choose runway 04L and 10 NM out.
    await page.fill("#airport-search", "kj");
    const option = page.locator("#airport-options button", { hasText: "KJFK" });
    await option.waitFor();
    await option.click();
    await page.locator("#runway-list [data-runway='04L']").waitFor();
    const airportText = await page.locator("#airport-details").textContent();
    check(/KJFK/.test(airportText) && /Elevation\s*\d+ ft/.test(airportText), "the airport's details are shown");
    await page.click("#runway-list [data-runway='04L']");
    await page.waitForFunction(() => /Runway\s*KJFK 04L/.test(document.getElementById("spot-details").textContent));
    const runwayText = await page.locator("#spot-details").textContent();
    check(/Heading\s*0\d\d°/.test(runwayText) && /Length\s*\d+ m/.test(runwayText), "the runway's reply is shown: " + runwayText);
    await page.click("[data-distance='10']");
    await page.click("#place-button");
    await page.waitForFunction(() => document.getElementById("status").textContent === "Aircraft placed at KJFK 04L.");
    check(true, "the page reports the aircraft placed");

    // The request reached the station, which paused the simulator and wrote the position.
    await waitFor("the station to decode setPos", () =>
      cockpitLines().includes("Request decoding - /?command=setPos&value=KJFK_04L_runway_10"), 30000);
    check(true, "the station decoded the reposition request");
    await waitFor("the position write at the simulator", () => {
      const text = readLog("simhost");
      const paused = text.indexOf("event PAUSE_ON");
      return paused >= 0 && /set 10 values of definition/.test(text.slice(paused)) && text.includes("event REFRESH_SCENERY");
    }, 30000);
    check(true, "the simulator was paused, refreshed and given the new position");

    // A weather theme goes the same way and is confirmed by the station's reply.
    await page.click("nav [data-tab='weather']");
    await page.click("[data-preset='Stormy Weather']");
    await page.waitForFunction(() => document.getElementById("status").textContent === "Weather theme Stormy Weather set.");
    await waitFor("the weather theme at the simulator", () => readLog("simhost").includes("weather/themes/stormy"), 30000);
    check(true, "the weather theme reached the simulator");

    // A failure triggered and cleared from its row; its neighbours are left as they were.
    await page.click("nav [data-tab='failures']");
    const engine = page.locator("[data-failure='Left Engine']");
    await engine.waitFor();
    await engine.getByRole("button", { name: "Fail now" }).click();
    await engine.locator(".badge", { hasText: "Active" }).waitFor();
    await waitFor("the failure at the simulator link", () => cockpitLines().includes("Failure [Left Engine] activated."), 30000);
    check(await page.locator("[data-failure='Right Engine'] .badge").textContent() === "Off", "Left Engine failed on its own");
    await engine.getByRole("button", { name: "Clear" }).click();
    await engine.locator(".badge", { hasText: "Off" }).waitFor();
    await waitFor("the failure cleared", () => cockpitLines().includes("Failure [Left Engine] deactivated."), 30000);
    check(true, "Left Engine cleared again");

    await page.click("nav [data-tab='position']");
    fs.mkdirSync(path.dirname(opts.shot), { recursive: true });
    await page.screenshot({ path: opts.shot, fullPage: true });
    log("screenshot: " + opts.shot);
    check(problems.length === 0, "the page ran without script errors " + problems.join("; "));

    await checkBrowserCdu(browser, base, opts.shot.replace(/\.png$/, "") + "_cdu.png");
    await checkCockpitView(browser, base, port, cockpitLines, opts.shot.replace(/\.png$/, "") + "_view.png");
  } finally {
    await browser.close();
  }

  // The cockpit shuts down cleanly with the station's server running.
  await stop(varnel, "SIGTERM", 60000);
  check(varnel.code === 0, "Varnel shut down cleanly (exit " + varnel.code + ", signal " + varnel.signal + ")");
  await stop(simhost, "SIGTERM", 10000);
}

// The captain's CDU in two browsers at once: keys typed and clicked in one reach KOV, and both
// show the screen KOV composes.
async function checkBrowserCdu(browser, base, shot) {
  const contexts = [await browser.newContext({ viewport: { width: 700, height: 860 } }),
    await browser.newContext({ viewport: { width: 700, height: 860 } })];
  const pages = [];
  const problems = [];
  for (const context of contexts) {
    const page = await context.newPage();
    page.on("pageerror", (error) => problems.push(String(error)));
    await page.goto(base + "/cdu");
    pages.push(page);
  }
  const screenOf = (page) => page.evaluate(() => JSON.parse(document.getElementById("screen").dataset.screen || "null"));
  const both = (what, test) => Promise.all(pages.map((page) => waitFor(what, async () => {
    const screen = await screenOf(page);
    return screen && test(screen);
  }, 30000)));
  await both("a first screen", () => true);
  check(true, "both browsers show KOV's screen");

  const [typist, watcher] = pages;
  await typist.click(".key[data-code='9']");  // RTE
  await both("the route page", (s) => s.title && /RTE/.test(s.title.t) && s.lines[0] && /ORIGIN/.test(s.lines[0].l));
  check(true, "a click on RTE brings up the route page in both browsers");
  await typist.keyboard.type("kjfk");
  await both("KJFK in the scratchpad", (s) => s.scratchpad === "KJFK");
  check(true, "typed letters reach the scratchpad in order");
  await typist.keyboard.press("F1");  // 1L
  await both("the origin", (s) => s.lines[0] && s.lines[0].t.includes("KJFK") && s.scratchpad === "");
  check(true, "1L enters KJFK as the origin, and both browsers show it");
  // Backspace is CLR: a wrong letter typed in the second browser goes again.
  await watcher.keyboard.type("X");
  await both("X in the scratchpad", (s) => s.scratchpad === "X");
  await watcher.keyboard.press("Backspace");
  await both("the scratchpad cleared", (s) => s.scratchpad === "");
  check(true, "keys from the second browser reach the same unit; Backspace clears");
  const execLit = await typist.evaluate(() => document.getElementById("exec-lamp").classList.contains("on"));
  const screen = await screenOf(typist);
  check(execLit === !!screen.exec, "the EXEC lamp follows the screen image");
  await typist.screenshot({ path: shot });
  log("screenshot: " + shot);
  check(problems.length === 0, "the CDU page ran without script errors " + problems.join("; "));
  for (const context of contexts) await context.close();
}

// The cockpit view: the window's picture, live while the aircraft flies, and a click on it that
// the panel under it takes.
async function checkCockpitView(browser, base, port, cockpitLines, shot) {
  const page = await browser.newPage({ viewport: { width: 800, height: 480 } });
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  await page.goto(base + "/view");
  await page.waitForFunction(() => { const i = document.getElementById("view-0"); return i && i.naturalWidth > 0; }, null, { timeout: 60000 });
  const size = await page.evaluate(() => { const i = document.getElementById("view-0"); return [i.naturalWidth, i.naturalHeight]; });
  check(size[0] === kWindow.width && size[1] === kWindow.height, "the view shows the cockpit window at its size: " + size.join(" x "));
  // What the browser shows of the picture, as a checksum and the count of pixels that are not dark.
  const sample = () => page.evaluate(() => {
    const img = document.getElementById("view-0");
    const canvas = document.createElement("canvas");
    canvas.width = img.naturalWidth; canvas.height = img.naturalHeight;
    const g = canvas.getContext("2d");
    g.drawImage(img, 0, 0);
    const data = g.getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 2166136261, lit = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] + data[i + 1] + data[i + 2] > 120) ++lit;
      hash = Math.imul(hash ^ (data[i] + 3 * data[i + 1] + 7 * data[i + 2]), 16777619) >>> 0;
    }
    return { hash, lit };
  });
  const first = await waitFor("a drawn picture", async () => { const s = await sample(); return s.lit > 2000 ? s : null; }, 60000);
  check(true, "the picture shows the panels (" + first.lit + " lit pixels)");
  // The placement left the simulator paused on the approach: let it fly.
  const resumed = await rawGet(port, "/?command=setSimState&value=resume");
  check(resumed.includes("200 OK"), "the simulation resumed");
  await waitFor("the picture to change", async () => (await sample()).hash !== first.hash, 60000);
  check(true, "the picture changes while the aircraft flies");

  await waitFor("block 39 in the log", () => /Block 39: fpv 0 /.test(cockpitLines()), 30000);
  const img = page.locator("#view-0");
  const box = await img.boundingBox();
  const x = kPanel.x + kFpvButton.x * kPanel.height;
  const y = kWindow.height - kPanel.y - kPanel.height + kFpvButton.y * kPanel.height;
  await page.mouse.click(box.x + (x + 0.5) * box.width / kWindow.width, box.y + (y + 0.5) * box.height / kWindow.height);
  await waitFor("FPV on in block 39", () => /Block 39: fpv 1 /.test(cockpitLines()), 30000);
  check(true, "a click on the picture pressed the FPV button: block 39 shows it on");
  check(!/Block 40: fpv 1 /.test(cockpitLines()), "the first officer's panel was left alone");
  await page.screenshot({ path: shot });
  log("screenshot: " + shot);
  check(problems.length === 0, "the view page ran without script errors " + problems.join("; "));
  await page.close();
}

async function main() {
  const opts = options();
  if (!fs.existsSync(opts.chromium)) {
    log("skipped: no Chromium at " + opts.chromium + " (install the chromium package)");
    return kSkip;
  }
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tav-browser-"));
  const deadline = setTimeout(() => { log("not ok - the test ran out of time"); cleanUp().then(() => process.exit(1)); }, kDeadlineMs);
  try {
    await run(opts);
    log("tav_browser: passed");
    return 0;
  } catch (error) {
    log("not ok - " + (error && error.stack ? error.stack : error));
    for (const name of ["varnel", "simhost"]) log("--- " + name + " output ---\n" + readLog(name).slice(-4000));
    const cockpitLog = path.join(scratch, "home", "Documents", "Varnel", "Log.txt");
    if (fs.existsSync(cockpitLog)) log("--- Log.txt ---\n" + fs.readFileSync(cockpitLog, "utf8").slice(-6000));
    log("tav_browser: failed");
    return 1;
  } finally {
    clearTimeout(deadline);
    await cleanUp();
  }
}

async function cleanUp() {
  for (const entry of started.slice().reverse()) await stop(entry, "SIGKILL", 5000);
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
  scratch = "";
}

for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => cleanUp().then(() => process.exit(1)));
for (const event of ["uncaughtException", "unhandledRejection"]) {
  process.on(event, (error) => { log("not ok - " + (error && error.stack ? error.stack : error)); cleanUp().then(() => process.exit(1)); });
}

main().then((code) => process.exit(code), (error) => { log(String(error)); cleanUp().then(() => process.exit(1)); });
