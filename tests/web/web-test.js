// The browser build in a real headless Chromium, against the site served from loopback: the home
// is drawn, a tap on play reaches the activity choice, a spa tool dragged over the face paints
// foam, the show's save offers a download that is a JPEG of the canvas's size, the writable folder
// survives a reload, a hidden tab pauses and a shown one resumes, and the console has no error.
// Then the same script in the page and in the native headless host gives the same screenshots,
// and the frame time of both is measured (reported, never asserted).
//
// Usage: node tests/web/web-test.js --site build/web/site --native build/release/host/sparkle-salon
//        --tools build/web-tools --work DIR
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const os = require('os');

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
  options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
const here = __dirname;
const site = path.resolve(options.site || 'build/web/site');
const nativeProgram = path.resolve(options.native || 'build/release/host/sparkle-salon');
const tools = path.resolve(options.tools || 'build/web-tools');
const work = path.resolve(options.work || fs.mkdtempSync(path.join(os.tmpdir(), 'sparkle-web-')));
const puppeteer = require(path.join(tools, 'node_modules', 'puppeteer-core'));

const VIEW = { width: 360, height: 640, deviceScaleFactor: 2 };
const results = { passed: 0, failed: 0 };
const errors = [];

function check(name, condition, detail) {
  if (condition) {
    results.passed += 1;
    console.log('ok - ' + name);
  } else {
    results.failed += 1;
    console.log('not ok - ' + name + (detail ? ': ' + detail : ''));
  }
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function findChromium() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) {
        return candidate;
      }
    }
  }
  throw new Error('no chromium on the PATH (set CHROMIUM)');
}

// --- The native headless host: where things are, and the reference screenshots ---

function runNative(script, name, extra = []) {
  const folder = path.join(work, name);
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  const started = process.hrtime.bigint();
  const run = childProcess.spawnSync(nativeProgram, ['--headless', '--script', script, '--screenshots',
    path.join(folder, 'shots'), '--writable', path.join(folder, 'writable'), ...extra], { encoding: 'utf8' });
  const milliseconds = Number(process.hrtime.bigint() - started) / 1e6;
  if (run.status !== 0) {
    throw new Error(`native run of ${script} failed: ${run.stderr.split('\n').filter((l) => l.startsWith('sparkle-salon')).join(' ')}`);
  }
  return { folder, milliseconds };
}

// The first shown node, topmost first, that matches every given field.
function findNode(dumpFile, wanted) {
  const dump = JSON.parse(fs.readFileSync(dumpFile, 'utf8'));
  const order = [];
  (function walk(node) {
    order.push(node);
    for (const child of node.children || []) {
      walk(child);
    }
  })(dump.root);
  for (const node of order.reverse()) {
    if (node.shown && Object.entries(wanted).every(([key, value]) => node[key] === value)) {
      return node;
    }
  }
  throw new Error('no node ' + JSON.stringify(wanted) + ' in ' + dumpFile);
}

// A world point (origin at the lower left, in the game's points) on the page, in CSS pixels.
function pagePoint(world) {
  const visible = { width: 640, height: 1136 };
  const canvas = { width: VIEW.width * VIEW.deviceScaleFactor, height: VIEW.height * VIEW.deviceScaleFactor };
  const scale = Math.min(canvas.width / visible.width, canvas.height / visible.height);
  const left = (canvas.width - visible.width * scale) / 2;
  const top = (canvas.height - visible.height * scale) / 2;
  return {
    x: (left + world.x * scale) / VIEW.deviceScaleFactor,
    y: (top + (visible.height - world.y) * scale) / VIEW.deviceScaleFactor,
  };
}
function centreOf(node) {
  const [x, y, width, height] = node.box;
  return pagePoint({ x: x + width / 2, y: y + height / 2 });
}

// --- The served site ---

function serve() {
  return new Promise((resolve, reject) => {
    fs.mkdirSync(path.join(work, 'feed'), { recursive: true });
    const server = childProcess.spawn('python3', [path.join(here, '..', '..', 'host', 'web', 'serve.py'), site,
      '--mount', 'tests=' + here, '--mount', 'scenarios=' + path.join(here, '..', 'game', 'scenarios'),
      '--mount', 'feed=' + path.join(work, 'feed')], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.setEncoding('utf8');
    server.stdout.once('data', (line) => {
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(line);
      if (found) {
        resolve({ server, address: found[0] });
      } else {
        reject(new Error('the server said: ' + line));
      }
    });
    server.once('exit', (code) => reject(new Error('the server stopped with ' + code)));
  });
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(VIEW);
  page.on('console', (message) => {
    // A file the game missed is only logged; with files coming later, that is the fault to see.
    if (message.type() === 'error' || /file not found|cannot load/.test(message.text())) {
      errors.push(message.text());
    }
  });
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('requestfailed', (request) => errors.push('request failed: ' + request.url()));
  await page.goto(url);
  return page;
}

async function waitForStart(page) {
  await page.waitForFunction(() => window.sparklePage && window.sparklePage.firstFrameAt !== null,
    { timeout: 120000 });
}

async function events(page) {
  return page.evaluate(() => new TextDecoder().decode(FS.readFile('/events.txt')));
}
async function waitForScene(page, scene) {
  await page.waitForFunction((name) => {
    const lines = new TextDecoder().decode(FS.readFile('/events.txt')).split('\n').filter((l) => l.startsWith('scene '));
    return lines.length > 0 && lines[lines.length - 1] === 'scene ' + name;
  }, { timeout: 30000 }, scene);
}

// The frame as the page last drew it, RGBA, in a box of world points.
async function framePixels(page, box) {
  return page.evaluate(([x, y, width, height]) => {
    const frame = window.sparklePage.frame;
    const top = frame.height - (y + height);
    const data = frame.getContext('2d').getImageData(Math.round(x), Math.round(top), Math.round(width), Math.round(height)).data;
    return Array.from(data);
  }, box);
}

async function readPageFile(page, file) {
  const base64 = await page.evaluate((name) => {
    const bytes = FS.readFile(name);
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return btoa(text);
  }, file);
  return Buffer.from(base64, 'base64');
}

// Width and height from a JPEG's frame header, or null when it is no JPEG.
function jpegSize(bytes) {
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8 || bytes[bytes.length - 2] !== 0xff ||
      bytes[bytes.length - 1] !== 0xd9) {
    return null;
  }
  for (let i = 2; i + 9 < bytes.length;) {
    if (bytes[i] !== 0xff) {
      return null;
    }
    const marker = bytes[i + 1];
    const length = bytes.readUInt16BE(i + 2);
    if (marker >= 0xc0 && marker <= 0xc3) {
      return { height: bytes.readUInt16BE(i + 5), width: bytes.readUInt16BE(i + 7) };
    }
    i += 2 + length;
  }
  return null;
}

async function waitForDownload(folder) {
  for (let i = 0; i < 100; i += 1) {
    const done = fs.readdirSync(folder).filter((name) => !name.endsWith('.crdownload'));
    if (done.length > 0) {
      return done[0];
    }
    await sleep(100);
  }
  return null;
}

async function tapNode(page, dump, wanted) {
  const point = centreOf(findNode(dump, wanted));
  await page.mouse.click(point.x, point.y);
}

async function main() {
  // Where the nodes are, and what the native host saves.
  const boxes = runNative(path.join(here, 'boxes.txt'), 'boxes').folder + '/shots';
  const reference = runNative(path.join(here, 'same-screenshots.txt'), 'reference');
  const nativeAlbum = path.join(reference.folder, 'writable', 'album');
  const nativePicture = jpegSize(fs.readFileSync(path.join(nativeAlbum, fs.readdirSync(nativeAlbum)[0])));

  const { server, address } = await serve();
  const profile = fs.mkdtempSync(path.join(work, 'profile-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir: profile, args });
  try {
    const downloads = path.join(work, 'downloads');
    fs.rmSync(downloads, { recursive: true, force: true });
    fs.mkdirSync(downloads, { recursive: true });
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

    // The home, drawn.
    let page = await openPage(browser, address + '?events=1');
    await waitForStart(page);
    await waitForScene(page, 'home');
    await sleep(2500);
    const timing = await page.evaluate(() => {
      const first = window.sparklePage.firstFrameAt;
      const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
      const bytes = entries.filter((e) => e.responseEnd <= first).reduce((sum, e) => sum + (e.transferSize || e.encodedBodySize || 0), 0);
      const early = entries.filter((e) => e.responseEnd <= first).map((e) => e.name);
      return { first, bytes, early, sound: window.sparklePage.sound() };
    });
    const lateEarly = timing.early.filter((name) => /\/(spa|makeup|dress)\//.test(name));
    check('the activities\' pictures and sounds are not waited for by the first frame', lateEarly.length === 0 &&
      timing.early.some((name) => name.includes('/home/')), lateEarly.slice(0, 3).join(' '));
    console.log(`# first frame after ${timing.first.toFixed(0)} ms on loopback, ${(timing.bytes / 1048576).toFixed(2)} MB sent before it`);
    const homeBox = [0, 0, 640, 1136];
    const homePixels = await framePixels(page, homeBox);
    const colours = new Set();
    for (let i = 0; i < homePixels.length; i += 4 * 97) {
      colours.add((homePixels[i] << 16) | (homePixels[i + 1] << 8) | homePixels[i + 2]);
    }
    const playNode = findNode(boxes + '/home.json', { class: 'ButtonLayer', picture: 'home/2.png' });
    const [px, py, pw, ph] = playNode.box;
    const playCentre = await framePixels(page, [px + pw / 2 - 2, py + ph / 2 + 30, 4, 4]);
    check('the home is drawn on the canvas', colours.size > 200 && playCentre[3] === 255,
      `${colours.size} colours sampled`);

    // A tap (a finger) on play reaches the activity choice.
    const play = centreOf(playNode);
    await page.touchscreen.tap(play.x, play.y);
    let reached = true;
    await waitForScene(page, 'characters').catch(() => { reached = false; });
    check('a tap on play reaches the activity choice', reached);
    const soundBefore = timing.sound;
    await sleep(500);
    const soundAfter = await page.evaluate(() => window.sparklePage.sound());
    check('the first touch turns the sound on', soundBefore.context === 'none' && soundBefore.music === null &&
      soundAfter.context === 'running' && /BG Music\.mp3$/.test(soundAfter.music || '') &&
      (await page.evaluate(() => document.getElementById('sound-hint').hidden)), JSON.stringify([soundBefore, soundAfter]));

    // On to the spa, and a tool dragged over the face.
    await sleep(1200);
    await tapNode(page, boxes + '/characters.json', { picture: 'characters/scene/1.png' });
    await sleep(1200);
    await tapNode(page, boxes + '/characters-picked.json', { picture: 'menu/1b.png' });
    await waitForScene(page, 'characters2');
    await sleep(1200);
    await tapNode(page, boxes + '/characters2.json', { picture: 'characters/1/1.png' });
    await sleep(1200);
    await tapNode(page, boxes + '/characters2-picked.json', { picture: 'menu/1b.png' });
    await waitForScene(page, 'spa');
    await sleep(3000);
    const spaDump = boxes + '/spa.json';
    const face = findNode(spaDump, { tag: 53 });
    const tool = findNode(spaDump, { class: 'ToolLayer', tag: 1, picture: 'spa/tools/1c.png' });
    const before = await framePixels(page, face.box);
    const from = centreOf(tool);
    const [fx, fy, fw, fh] = face.box;
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    const counters = () => page.evaluate(() => [window.sparklePage.frames, performance.now(),
      window.sparklePage.uploads, window.sparklePage.uploadedPixels]);
    const dragStart = await counters();
    for (let i = 0; i <= 40; i += 1) {
      const angle = (i / 40) * Math.PI * 4;
      const point = pagePoint({ x: fx + fw / 2 + Math.cos(angle) * fw * 0.25, y: fy + fh * 0.55 + Math.sin(angle) * fh * 0.2 });
      await page.mouse.move(point.x, point.y, { steps: 2 });
      await sleep(16);
    }
    const dragEnd = await counters();
    await page.mouse.up();
    console.log(`# ${((1000 * (dragEnd[0] - dragStart[0])) / (dragEnd[1] - dragStart[1])).toFixed(1)} frames a second ` +
      'drawn in the page while the soap was dragged over the face');
    const uploaded = (dragEnd[3] - dragStart[3]) / Math.max(1, dragEnd[0] - dragStart[0]) / (640 * 1136);
    console.log(`# ${(100 * uploaded).toFixed(1)} % of the frame handed to the canvas a frame while the soap moved`);
    check('only what changed is handed to the canvas', uploaded < 0.5, `${(100 * uploaded).toFixed(1)} %`);
    await sleep(800);
    const after = await framePixels(page, face.box);
    let whiter = 0;
    for (let i = 0; i < before.length; i += 4) {
      const gain = after[i] + after[i + 1] + after[i + 2] - (before[i] + before[i + 1] + before[i + 2]);
      whiter += gain > 60 ? 1 : 0;
    }
    check('the spa\'s loading scene fetched its group', (await page.evaluate(() => window.sparklePage.fetchedGroups || []))
      .includes('spa'));
    check('a spa tool dragged over the face paints foam', whiter > (before.length / 4) * 0.02,
      `${whiter} of ${before.length / 4} pixels whiter`);

    // The way to the show and its save: the download is a JPEG of the canvas's size.
    const home = findNode(spaDump, { picture: 'menu/home.png' });
    await page.mouse.click(centreOf(home).x, centreOf(home).y);
    await waitForScene(page, 'home');
    await sleep(2500);
    await tapNode(page, boxes + '/home.json', { class: 'ButtonLayer', picture: 'home/2.png' });
    await waitForScene(page, 'characters');
    await sleep(1200);
    const road = runNative(path.join(here, 'boxes-show.txt'), 'boxes-show').folder + '/shots';
    await tapNode(page, boxes + '/characters.json', { picture: 'characters/scene/3.png' });
    await sleep(1200);
    await tapNode(page, boxes + '/characters-picked.json', { picture: 'menu/1b.png' });
    await waitForScene(page, 'characters2');
    await sleep(1200);
    await tapNode(page, road + '/characters2.json', { picture: 'characters/3/2.png' });
    await sleep(1200);
    await tapNode(page, road + '/characters2-picked.json', { picture: 'menu/1b.png' });
    await waitForScene(page, 'dress');
    await sleep(3500);
    await tapNode(page, road + '/dress.json', { picture: 'menu/1b.png' });
    await sleep(1200);
    await tapNode(page, road + '/dress-done.json', { picture: 'menu/1b.png' });
    await waitForScene(page, 'show');
    await sleep(1500);
    const showDump = road + '/show.json';
    await tapNode(page, showDump, { picture: 'menu/5.png' });
    await sleep(800);
    const saveDump = path.dirname(showDump) + '/save.json';
    const persistedBefore = await page.evaluate(() => window.sparklePage.persisted);
    await tapNode(page, saveDump, { picture: 'menu/share/2.png' });
    const downloaded = await waitForDownload(downloads);
    const picture = downloaded ? jpegSize(fs.readFileSync(path.join(downloads, downloaded))) : null;
    check('the show\'s save offers a download named like the album\'s files',
      downloaded !== null && /^Sparkle Salon \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.jpg$/.test(downloaded), String(downloaded));
    check('the download is a JPEG of the canvas\'s size', picture !== null && nativePicture !== null &&
      picture.width === nativePicture.width && picture.height === nativePicture.height,
      JSON.stringify({ picture, nativePicture }));

    // The writable folder survives a reload.
    // A write-back already under way when the picture came is followed by one more.
    await page.waitForFunction((n) => window.sparklePage.persisted >= n + 2, { timeout: 10000 }, persistedBefore);
    await page.reload();
    await waitForStart(page);
    // The picture the game saved in its writable folder is the one it offered.
    const kept = await readPageFile(page, '/writable/screenshot.jpg').catch(() => Buffer.alloc(0));
    check('what the game wrote is there after a reload', downloaded !== null && kept.length > 0 &&
      kept.equals(fs.readFileSync(path.join(downloads, downloaded))), `${kept.length} bytes kept`);

    // A message box is a dialog in the page, and its button answers the game.
    await waitForScene(page, 'home');
    await sleep(2500);
    await tapNode(page, boxes + '/home.json', { class: 'MoreGamesButton' });
    await page.waitForSelector('#dialog-backdrop:not([hidden])', { timeout: 5000 }).catch(() => {});
    const dialog = await page.evaluate(() => [document.getElementById('dialog-backdrop').hidden,
      document.getElementById('dialog-text').textContent]);
    await page.click('#dialog-button').catch(() => {});
    await sleep(300);
    check('a message box is a dialog in the page that its button closes', !dialog[0] &&
      dialog[1] === 'Downloading More Games! Please try again later.' &&
      (await page.evaluate(() => document.getElementById('dialog-backdrop').hidden)) &&
      /\nmessage-box /.test(await events(page)), JSON.stringify(dialog));

    // A hidden tab is the background, a shown one the foreground.
    await sleep(500);
    const framesBefore = await page.evaluate(() => window.sparklePage.frames);
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(700);
    const hiddenTrace = await events(page);
    const hiddenSound = await page.evaluate(() => window.sparklePage.sound());
    const framesHidden = await page.evaluate(() => window.sparklePage.frames);
    await sleep(500);
    const framesStill = await page.evaluate(() => window.sparklePage.frames);
    await page.bringToFront();
    await sleep(700);
    const shownTrace = await events(page);
    const shownSound = await page.evaluate(() => window.sparklePage.sound());
    await other.close();
    check('a hidden tab pauses the game', /\nbackground\n/.test(hiddenTrace) && /clock paused/.test(hiddenTrace) &&
      framesStill === framesHidden && framesHidden >= framesBefore && hiddenSound.music === null &&
      hiddenSound.context === 'suspended', `frames ${framesBefore} ${framesHidden} ${framesStill}, ${JSON.stringify(hiddenSound)}`);
    check('the tab shown again resumes it', /\nforeground\n/.test(shownTrace) && /clock running/.test(shownTrace) &&
      (await page.evaluate(() => window.sparklePage.frames)) > framesStill && shownSound.context === 'running' &&
      shownSound.music !== null, JSON.stringify(shownSound));
    await page.close();

    // The more-games feed over the page's own fetch: the feed and its icons arrive, the icons
    // are cached in the writable folder, and the cache is there after a reload without the feed.
    const feed = path.join(work, 'feed');
    fs.rmSync(feed, { recursive: true, force: true });
    fs.cpSync(path.join(path.dirname(nativeProgram), '..', 'resources', 'demo-feed'), feed, { recursive: true });
    fs.writeFileSync(path.join(feed, 'feed.json'),
      fs.readFileSync(path.join(feed, 'feed.json'), 'utf8').replaceAll('{{origin}}', address + 'feed'));
    page = await openPage(browser, address + '?events=1&feed-url=' + encodeURIComponent(address + 'feed/feed.json?v=1'));
    await waitForStart(page);
    // Every picture anywhere in the writable folder.
    const icons = () => page.evaluate(() => {
      const found = [];
      (function walk(folder) {
        for (const name of FS.readdir(folder).filter((n) => n !== '.' && n !== '..')) {
          const path = folder + '/' + name;
          if (FS.isDir(FS.stat(path).mode)) {
            walk(path);
          } else if (name.endsWith('.png')) {
            found.push(path);
          }
        }
      })('/writable');
      return found.sort();
    });
    let fetched = [];
    for (let i = 0; i < 100 && fetched.length < 3; i += 1) {
      await sleep(100);
      fetched = await icons();
    }
    const feedTrace = await events(page);
    await page.waitForFunction((n) => window.sparklePage.persisted >= n + 2, { timeout: 10000 },
      await page.evaluate(() => window.sparklePage.persisted));
    await page.goto(address);
    await waitForStart(page);
    const cached = await icons();
    check('the feed and its icons come over fetch and the icons stay cached over a reload',
      /http-get .*feed\.json/.test(feedTrace) && fetched.length === 3 && cached.join() === fetched.join(),
      `fetched [${fetched.join(', ')}], cached [${cached.join(', ')}]`);
    await page.close();

    // The same script, in the page on the virtual clock: the same screenshots, byte for byte.
    page = await openPage(browser, address + '?script=tests/same-screenshots.txt');
    await page.waitForFunction(() => window.sparklePage && window.sparklePage.scriptStatus !== null, { timeout: 120000 });
    const status = await page.evaluate(() => window.sparklePage.scriptStatus);
    check('the script runs in the page', status === 0, 'status ' + status);
    for (const name of fs.readdirSync(path.join(reference.folder, 'shots')).sort()) {
      const native = fs.readFileSync(path.join(reference.folder, 'shots', name));
      const browserShot = await readPageFile(page, '/screenshots/' + name).catch(() => Buffer.alloc(0));
      check(`${name} in the page is the native one byte for byte`, native.equals(browserShot));
    }
    await page.close();

    // Every scenario of the game's tests, in the page and natively, on the device it was written
    // for: the same end, the same screenshots and the same scene dumps.
    const scenarios = path.join(here, '..', 'game', 'scenarios');
    for (const script of fs.readdirSync(scenarios).filter((name) => name.endsWith('.txt')).sort()) {
      const device = script.startsWith('android') ? ['android', 'android'] :
        script.includes('ipad') ? ['ipad', 'ios'] : script.includes('iphone4') ? ['iphone4', 'ios'] : ['iphone5', 'ios'];
      const folder = path.join(work, 'scenario');
      fs.rmSync(folder, { recursive: true, force: true });
      const native = childProcess.spawnSync(nativeProgram, ['--headless', '--device', device[0], '--platform', device[1],
        '--script', path.join(scenarios, script), '--screenshots', path.join(folder, 'shots'),
        '--writable', path.join(folder, 'writable')], { encoding: 'utf8' });
      const scripted = await openPage(browser,
        `${address}?script=scenarios/${script}&device=${device[0]}&platform=${device[1]}`);
      await scripted.waitForFunction(() => window.sparklePage && window.sparklePage.scriptStatus !== null,
        { timeout: 120000 });
      const pageStatus = await scripted.evaluate(() => window.sparklePage.scriptStatus);
      const shots = fs.existsSync(path.join(folder, 'shots')) ? fs.readdirSync(path.join(folder, 'shots')).sort() : [];
      // Screenshots and scene dumps alike.
      const pageShots = await scripted.evaluate(() => FS.readdir('/screenshots').filter((n) => !n.startsWith('.')).sort());
      const differing = [];
      for (const name of shots) {
        const browserShot = await readPageFile(scripted, '/screenshots/' + name).catch(() => Buffer.alloc(0));
        if (!fs.readFileSync(path.join(folder, 'shots', name)).equals(browserShot)) {
          differing.push(name);
        }
      }
      await scripted.close();
      check(`scenario ${script} in the page ends as natively with the same screenshots and dumps`, native.status === 0 &&
        pageStatus === 0 && shots.join() === pageShots.join() && differing.length === 0,
        `status ${native.status} and ${pageStatus}, ${shots.length} and ${pageShots.length} files, differing: ${differing.join(' ')}`);
    }

    // Frame time with the spa's soap moving, the page against the native build on the same script.
    const soap = path.join(here, 'spa-soap.txt');
    const baseline = path.join(here, 'spa-reach.txt');
    // The least of two runs each: the start-up's noise is then small beside 3000 frames. With
    // damage tracking (the default) and with whole frames redrawn.
    for (const [label, nativeFlags, pageFlags] of [['only what changed redrawn', [], ''],
      ['whole frames redrawn', ['--no-damage-tracking'], '&no-damage-tracking=1']]) {
      const nativeRun = (script) => Math.min(...[1, 2].map(() =>
        runNative(script, 'timing', ['--draw-every-frame', ...nativeFlags]).milliseconds));
      const pageRun = async (script) => {
        let least = Infinity;
        for (let i = 0; i < 2; i += 1) {
          const scripted = await openPage(browser, `${address}?script=tests/${script}&draw-every-frame=1${pageFlags}`);
          await scripted.waitForFunction(() => window.sparklePage && window.sparklePage.scriptStatus !== null,
            { timeout: 300000 });
          least = Math.min(least, await scripted.evaluate(() => window.sparklePage.scriptMilliseconds));
          await scripted.close();
        }
        return least;
      };
      const frames = 3000;
      const nativeFrame = (nativeRun(soap) - nativeRun(baseline)) / frames;
      const pageFrame = ((await pageRun('spa-soap.txt')) - (await pageRun('spa-reach.txt'))) / frames;
      console.log(`# soap moving at 640x1136, ${label}: native ${nativeFrame.toFixed(3)} ms a frame, page ` +
        `${pageFrame.toFixed(3)} ms (${(1000 / pageFrame).toFixed(0)} frames a second), ` +
        `${(pageFrame / nativeFrame).toFixed(2)} times the native frame time`);
    }

    check('the console shows no error', errors.length === 0, errors.slice(0, 5).join(' | '));
  } finally {
    await browser.close();
    server.kill();
  }
}

main().then(() => {
  console.log(`${results.passed} passed, ${results.failed} failed`);
  process.exit(results.failed === 0 ? 0 : 1);
}, (error) => {
  console.log('not ok - the browser test stopped: ' + (error.stack || error));
  console.log(`${results.passed} passed, ${results.failed + 1} failed`);
  process.exit(1);
});
