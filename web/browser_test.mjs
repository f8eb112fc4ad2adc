// Browser test of the web build, in the Chromium found on PATH, driven by playwright-core.
//
//   node web/browser_test.mjs --dir <built page folder> [--reference <desktop frame report>]
//                             [--out <folder for the screenshot>]
//
// Serves the folder on 127.0.0.1, opens the page, waits for the frame report the program sets
// from C++ once it has drawn, compares its pixel probes with the desktop's, checks that a file in
// the user data folder survives a reload, and that nothing reached the console as an error.
// Ends with the line "N passed, N failed"; exits non-zero when anything failed.
import { spawn, execFileSync } from 'node:child_process';
import { promises as fs, existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const FRAME_TIMEOUT_MS = 90_000;
const SAVE_TIMEOUT_MS = 15_000;
const SERVER_TIMEOUT_MS = 15_000;
const CHANNEL_TOLERANCE = 6;
// The engine's user data folder in the browser ($HOME/.local/share/mirre-vantle).
const USER_DIR = '/home/web_user/.local/share/mirre-vantle';
const USER_FILE = `${USER_DIR}/browser_test.txt`;
const VIEWPORT = { width: 960, height: 540 };

function parseArgs(argv) {
  const args = { dir: null, reference: null, out: null };
  for (let i = 0; i < argv.length; ++i) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in args) || i + 1 >= argv.length) throw new Error(`bad argument: ${argv[i]}`);
    args[key] = argv[++i];
  }
  if (!args.dir) throw new Error('--dir <built page folder> is required');
  args.out = args.out || args.dir;
  return args;
}

function findChromium() {
  if (process.env.MV_CHROMIUM) return process.env.MV_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no Chromium on PATH (install Debian\'s chromium, or set MV_CHROMIUM)');
}

// Starts web/serve.mjs on a free port; resolves with its process and address.
function startServer(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(HERE, 'serve.mjs'), dir, '--port', '0'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    const timer = setTimeout(() => {
      server.kill('SIGKILL');
      reject(new Error(`the static server did not start within ${SERVER_TIMEOUT_MS} ms`));
    }, SERVER_TIMEOUT_MS);
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve({ server, url: match[1] });
      }
    });
    server.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the static server exited early (code ${code})`));
    });
  });
}

function stopServer(server) {
  if (server && server.exitCode === null && server.pid) {
    try {
      process.kill(server.pid, 'SIGTERM');
    } catch {
      // already gone
    }
  }
}

async function waitForFrame(page, what) {
  try {
    await page.waitForFunction(
      () => (window.Module && (window.Module.mvFrame || window.Module.mvError)) || null,
      null, { timeout: FRAME_TIMEOUT_MS, polling: 100 });
  } catch {
    throw new Error(`${what}: no frame report within ${FRAME_TIMEOUT_MS / 1000} s`);
  }
  const error = await page.evaluate(() => window.Module.mvError || null);
  if (error) throw new Error(`${what}: the program aborted: ${error}`);
  return page.evaluate(() => window.Module.mvFrame);
}

export function compareProbes(browser, desktop, tolerance) {
  const problems = [];
  if (browser.width !== desktop.width || browser.height !== desktop.height) {
    problems.push(`frame size ${browser.width}x${browser.height} in the browser, ` +
                  `${desktop.width}x${desktop.height} on the desktop`);
    return problems;
  }
  if (browser.probes.length !== desktop.probes.length || browser.probes.length === 0) {
    problems.push(`${browser.probes.length} probes in the browser, ${desktop.probes.length} on the desktop`);
    return problems;
  }
  browser.probes.forEach((probe, i) => {
    const other = desktop.probes[i];
    const worst = Math.max(...[2, 3, 4, 5].map((c) => Math.abs(probe[c] - other[c])));
    if (probe[0] !== other[0] || probe[1] !== other[1] || worst > tolerance) {
      problems.push(`probe (${probe[0]},${probe[1]}): browser rgba(${probe.slice(2).join(',')}) ` +
                    `desktop rgba(${other.slice(2).join(',')})`);
    }
  });
  return problems;
}

async function fileSize(dir, name) {
  try {
    return (await fs.stat(path.join(dir, name))).size;
  } catch {
    return 0;
  }
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const dir = path.resolve(args.dir);
  const results = [];
  const check = (name, problems) => {
    const ok = problems.length === 0;
    results.push(ok);
    console.log(`${ok ? 'PASS' : 'FAIL'} ${name}`);
    for (const problem of problems) console.log(`     ${problem}`);
  };

  const html = path.join(dir, 'index.html');
  if (!existsSync(html)) throw new Error(`no page at ${html}: build the web target first`);
  const program = /<script async src="([^"]+)\.js">/.exec(await fs.readFile(html, 'utf8'));
  if (!program) throw new Error(`${html} names no program script`);

  const isRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const profile = mkdtempSync(path.join(os.tmpdir(), 'mv-chromium-'));
  const consoleErrors = [];
  let server = null;
  let browser = null;
  try {
    const started = await startServer(dir);
    server = started.server;
    args.url = started.url;
    browser = await chromium.launch({
      executablePath: findChromium(),
      headless: true,
      timeout: 60_000,
      chromiumSandbox: !isRoot,
      args: [
        '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        ...(isRoot ? ['--no-sandbox'] : []),
      ],
      env: { ...process.env, HOME: profile },
    });
    // The page's canvas fills the viewport: give it the desktop frame's size, pixel for pixel.
    const desktop = args.reference ? JSON.parse(await fs.readFile(args.reference, 'utf8')) : null;
    const viewport = desktop ? { width: desktop.width, height: desktop.height } : VIEWPORT;
    const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
    const page = await context.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error') consoleErrors.push(message.text());
    });
    page.on('pageerror', (error) => consoleErrors.push(`uncaught: ${error.message}`));
    page.on('requestfailed', (request) => consoleErrors.push(`request failed: ${request.url()}`));
    page.on('response', (response) => {
      if (response.status() >= 400) consoleErrors.push(`HTTP ${response.status()} for ${response.url()}`);
    });
    page.setDefaultTimeout(FRAME_TIMEOUT_MS);

    // 1. The page loads and the program draws.
    let frame = null;
    try {
      await page.goto(args.url, { waitUntil: 'load', timeout: FRAME_TIMEOUT_MS });
      frame = await waitForFrame(page, 'first load');
      check('the page loads and the program reports a drawn frame', []);
      check('the program knows it is the web build',
            frame.web === true ? [] : [`its platform query answered web = ${frame.web}`]);
    } catch (error) {
      check('the page loads and the program reports a drawn frame', [error.message]);
    }

    if (frame) {
      const screenshot = path.join(path.resolve(args.out), 'web_frame.png');
      await fs.mkdir(path.dirname(screenshot), { recursive: true });
      await page.locator('#canvas').screenshot({ path: screenshot, timeout: 30_000 });
      console.log(`     canvas screenshot: ${screenshot}`);

      // 2. The probes match the desktop's frame.
      if (desktop) {
        check('the frame\'s pixel probes match the desktop\'s', compareProbes(frame, desktop, CHANNEL_TOLERANCE));
      } else {
        console.log('     (no desktop frame report given: probes not compared)');
      }

      // 3. A file in the user data folder survives a reload.
      const problems = [];
      const token = `kept ${Date.now()} ${Math.random()}`;
      try {
        const savesBefore = await page.evaluate(() => window.Module.mvUserDataSaves || 0);
        await page.evaluate(([dir, file, text]) => {
          window.Module.FS.mkdirTree(dir);
          window.Module.FS.writeFile(file, text);
        }, [USER_DIR, USER_FILE, token]);
        await page.waitForFunction((before) => (window.Module.mvUserDataSaves || 0) > before,
          savesBefore, { timeout: SAVE_TIMEOUT_MS, polling: 50 });
        await page.reload({ waitUntil: 'load', timeout: FRAME_TIMEOUT_MS });
        await waitForFrame(page, 'after the reload');
        const kept = await page.evaluate((file) => {
          try {
            return window.Module.FS.readFile(file, { encoding: 'utf8' });
          } catch (error) {
            return `(missing: ${error})`;
          }
        }, USER_FILE);
        if (kept !== token) problems.push(`after the reload the file holds "${kept}", not "${token}"`);
      } catch (error) {
        problems.push(error.message.split('\n')[0]);
      }
      check('a file in the user data folder is still there after a reload', problems);

      // Download size and time to the first frame, for the record.
      const sizes = {};
      for (const ext of ['wasm', 'js', 'data']) sizes[ext] = await fileSize(dir, `${program[1]}.${ext}`);
      const total = sizes.wasm + sizes.js + sizes.data;
      const mb = (n) => (n / 1048576).toFixed(2);
      console.log(`     download: wasm ${mb(sizes.wasm)} MB, js ${mb(sizes.js)} MB, ` +
                  `data ${mb(sizes.data)} MB, total ${mb(total)} MB`);
      console.log(`     first drawn frame (${frame.width}x${frame.height}) ${Math.round(frame.at_ms)} ms ` +
                  'after navigation (headless Chromium)');
    }

    // 4. Nothing reached the console as an error, over both loads.
    check('no error reached the console', consoleErrors);
  } catch (error) {
    check('the browser test ran', [error.message.split('\n')[0]]);
  } finally {
    if (browser) await browser.close().catch(() => {});
    stopServer(server);
    rmSync(profile, { recursive: true, force: true });
  }
  const passed = results.filter(Boolean).length;
  const failed = results.length - passed;
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main().catch((error) => {
    console.log(`FAIL the browser test ran\n     ${error.message}`);
    console.log('0 passed, 1 failed');
    process.exitCode = 1;
  });
}
