// Browser test of the web build, in the Chromium found on PATH, driven by playwright-core.
//
//   node web/browser_test.mjs --dir <built page folder> [--reference <desktop frame report>]
//                             [--out <folder for the screenshot>]
//
// Serves the folder on 127.0.0.1, opens the page, waits for the frame report the program sets
// from C++ once it has drawn, compares its pixel probes with the desktop's, checks that a file in
// the user data folder survives a reload, then plays the game by clicks as a player would (from
// the start-up screen through the menu into a match and the whole match to its result, with the
// frame rate measured meanwhile), checks that the progress the game saved is what it finds after
// a reload, and that nothing reached the console as an error. Where to click and when the game
// waits for the player come from the program's own answers (mv_page_query, app/page_test_seam).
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
const PROGRESS_FILE = `${USER_DIR}/player_progress.cfg`;
const SCREEN_TIMEOUT_MS = 30_000;
const MATCH_TIMEOUT_MS = 240_000;
// The first match's seed: with it the scripted player wins, so that the match leaves progress.
const MATCH_SEED = 2;
// The duel's frame rate is a figure for the record: on a shared machine the software renderer's
// rate follows the machine's load, not the game. MV_WEB_MIN_FPS=30 makes it a check (on a quiet
// machine).
const MIN_DUEL_FPS = Number(process.env.MV_WEB_MIN_FPS || 0);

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

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The program's answer to one of its test queries (app/page_test_seam.h).
async function query(page, text) {
  const answer = await page.evaluate(
    (q) => window.Module.ccall('mv_page_query', 'string', ['string'], [q]), text);
  const parsed = JSON.parse(answer);
  if (parsed.error) throw new Error(`query "${text}": ${parsed.error}`);
  return parsed;
}

// Polls the game's state until `done(state)` holds; answers that state.
async function waitForState(page, what, done, timeout = SCREEN_TIMEOUT_MS) {
  const deadline = Date.now() + timeout;
  let state = null;
  while (Date.now() < deadline) {
    try {
      state = await query(page, 'state');
      if (done(state)) return state;
    } catch {
      // the program is still starting
    }
    await sleep(100);
  }
  throw new Error(`${what}: not within ${timeout / 1000} s (on screen ${state && state.scene})`);
}

// Clicks the middle of the named control once it shows, as a mouse would: moved there, a
// moment, pressed, released.
async function clickControl(page, name, timeout = SCREEN_TIMEOUT_MS) {
  const deadline = Date.now() + timeout;
  let control = null;
  while (Date.now() < deadline) {
    control = await query(page, `control ${name}`);
    if (control.found && control.visible) break;
    await sleep(100);
  }
  if (!control || !control.found || !control.visible) {
    const state = await query(page, 'state');
    throw new Error(`no control ${name} to click on screen ${state.scene}`);
  }
  const box = await page.locator('#canvas').boundingBox();
  const x = box.x + (control.x / control.width) * box.width;
  const y = box.y + (control.y / control.height) * box.height;
  await page.mouse.move(x, y);
  await sleep(80);
  await page.mouse.down();
  await sleep(40);
  await page.mouse.up();
  await sleep(120);
  return control.name;
}

async function readUserFile(page, file) {
  return page.evaluate((f) => {
    try {
      return window.Module.FS.readFile(f, { encoding: 'utf8' });
    } catch {
      return null;
    }
  }, file);
}

// Menu → JOGAR → against the rival → the first deck → its JOGAR; then, where the game asks (a
// player past the tutorial), the easy level, DESAFIAR and the first scenario. Answers the
// controls clicked.
async function enterMatch(page) {
  const clicked = [];
  await waitForState(page, 'the menu', (s) => s.scene === 'MainMenu');
  await sleep(600);  // the menu's intro
  for (const name of ['Play', 'Mode_ai', 'DeckChoice_*', 'PlaySelectedDeck']) {
    clicked.push(await clickControl(page, name));
    await sleep(400);  // the next panel's entrance
  }
  const deadline = Date.now() + SCREEN_TIMEOUT_MS;
  let picker = false;
  while (Date.now() < deadline) {
    const state = await query(page, 'state');
    if (state.scene === 'DuelScreen') break;
    const level = await query(page, 'control DifficultyFacil');
    if ((picker = level.found && level.visible)) break;
    await sleep(100);
  }
  if (picker) {
    for (const name of ['DifficultyFacil', 'ChallengeRival', 'Scenario1']) {
      clicked.push(await clickControl(page, name));
      await sleep(400);
    }
  }
  await waitForState(page, 'the duel', (s) => s.scene === 'DuelScreen');
  return clicked;
}

// The whole match by clicks: past the guided tutorial (PULAR TUTORIAL) where a new player meets
// it, the opening throw when asked, then the game's suggested move (a hand card, then a free cell)
// whenever the player is to play, until the result shows. Answers the outcome, the moves and the
// frame rate over the match.
async function playMatch(page) {
  const start = await waitForState(page, 'the duel', (s) => s.duel !== null);
  const started = Date.now();
  const moves = [];
  let skipped = false;
  const deadline = started + MATCH_TIMEOUT_MS;
  let state = start;
  while (Date.now() < deadline) {
    state = await query(page, 'state');
    const duel = state.duel;
    if (!duel) throw new Error(`the duel ended without a result (now on ${state.scene})`);
    if (duel.result && duel.outcome) break;
    if (duel.tutorial) {
      if (!skipped) await clickControl(page, 'TutorialSkip');
      skipped = true;
      await sleep(300);
    } else if (duel.opening) {
      await clickControl(page, 'Opening_pedra');
      await sleep(300);
    } else if (duel.ready && duel.move) {
      const before = duel.placements;
      await clickControl(page, `Hand_${duel.move.card}`);
      await clickControl(page, `BoardCell${duel.move.cell}`);
      await waitForState(page, `the move ${duel.move.card} to cell ${duel.move.cell}`,
                         (s) => !s.duel || s.duel.placements > before, 5_000);
      moves.push(`${duel.move.card}@${duel.move.cell}`);
    } else {
      await sleep(100);
    }
  }
  if (!state.duel || !state.duel.result) throw new Error(`no result within ${MATCH_TIMEOUT_MS / 1000} s`);
  const seconds = (Date.now() - started) / 1000;
  return {
    outcome: state.duel.outcome,
    skipped,
    moves,
    seconds,
    stepsPerSecond: (state.steps - start.steps) / seconds,
    drawnPerSecond: (state.drawn - start.drawn) / seconds,
    busyMsPerFrame: (state.busy_ms - start.busy_ms) / Math.max(1, state.steps - start.steps),
    progress: state.progress,
  };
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

      // 4. The game played by clicks: into a match, the whole match, its progress kept.
      let match = null;
      try {
        await query(page, `seed ${MATCH_SEED}`);
        const clicked = await enterMatch(page);
        check('clicks lead from the start-up screen through the menu into a match', []);
        console.log(`     clicked: ${clicked.join(', ')}`);
        match = await playMatch(page);
        await page.locator('#canvas').screenshot({
          path: path.join(path.resolve(args.out), 'web_duel_result.png'), timeout: 30_000 });
        check('a whole match is played by clicks to its result', []);
        console.log(`     ${match.skipped ? 'tutorial skipped, ' : ''}` +
                    `${match.moves.length} moves (${match.moves.join(' ')}), ` +
                    `outcome ${match.outcome}, ${match.seconds.toFixed(1)} s`);
        console.log(`     duel frame rate: ${match.stepsPerSecond.toFixed(1)} frames/s ` +
                    `(${match.drawnPerSecond.toFixed(1)} drawn/s, the program's own time ` +
                    `${match.busyMsPerFrame.toFixed(1)} ms a frame) on the software renderer, ` +
                    `load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`);
        if (MIN_DUEL_FPS > 0) {
          check(`the duel runs at ${MIN_DUEL_FPS} frames per second or more`,
                match.stepsPerSecond >= MIN_DUEL_FPS
                  ? [] : [`${match.stepsPerSecond.toFixed(1)} frames per second`]);
        }
      } catch (error) {
        const shot = path.join(path.resolve(args.out), 'web_play_failed.png');
        await page.locator('#canvas').screenshot({ path: shot, timeout: 30_000 }).catch(() => {});
        check('a whole match is played by clicks to its result',
              [error.message.split('\n')[0], `the screen then: ${shot}`]);
      }

      // 5. The progress the game saved after the match is what it finds after a reload.
      if (match) {
        const kept = [];
        try {
          const saved = await waitForState(page, 'the match\'s progress saved', (s) =>
            s.progress && (match.outcome !== 'win' || s.progress.wins > 0), 10_000);
          const before = await readUserFile(page, PROGRESS_FILE);
          if (before === null) throw new Error(`the game wrote no ${PROGRESS_FILE}`);
          const savesBefore = await page.evaluate(() => window.Module.mvUserDataSaves || 0);
          await page.waitForFunction((n) => (window.Module.mvUserDataSaves || 0) >= n,
            savesBefore, { timeout: SAVE_TIMEOUT_MS, polling: 50 });
          await sleep(500);  // a save still on its way reaches the store
          await page.reload({ waitUntil: 'load', timeout: FRAME_TIMEOUT_MS });
          await waitForFrame(page, 'after the reload');
          const after = await readUserFile(page, PROGRESS_FILE);
          if (after !== before) kept.push('the progress file differs after the reload');
          const found = await waitForState(page, 'the menu after the reload',
                                           (s) => s.scene === 'MainMenu' && s.progress);
          if (JSON.stringify(found.progress) !== JSON.stringify(saved.progress)) {
            kept.push(`the game finds ${JSON.stringify(found.progress)} after the reload, ` +
                      `not ${JSON.stringify(saved.progress)}`);
          }
          if (match.outcome === 'win' && found.progress.wins < 1) kept.push('the win is lost');
          console.log(`     progress after the match and after the reload: ` +
                      JSON.stringify(found.progress));
        } catch (error) {
          kept.push(error.message.split('\n')[0]);
        }
        check('the progress the game saved survives a reload', kept);

        // 6. Past the tutorial, JOGAR leads through the difficulty and scenario pickers.
        if (kept.length === 0 && (match.skipped || match.progress.tutorial_completed)) {
          try {
            const clicked = await enterMatch(page);
            const problems = clicked.includes('Scenario1') ? []
              : [`no pickers on the way: ${clicked.join(', ')}`];
            await waitForState(page, 'the new match', (s) => s.duel && s.duel.difficulty === 'facil');
            check('after the reload JOGAR leads through the level and scenario pickers into a match',
                  problems);
            console.log(`     clicked: ${clicked.join(', ')}`);
          } catch (error) {
            check('after the reload JOGAR leads through the level and scenario pickers into a match',
                  [error.message.split('\n')[0]]);
          }
        }
      }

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

    // 7. Nothing reached the console as an error, over every load.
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
