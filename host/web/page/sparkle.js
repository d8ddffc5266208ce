// The page around the game: it loads the program and the resource tree behind a progress bar,
// restores the writable folder from IndexedDB, starts the game, and gives it what the browser
// offers: the canvas, pointer events, the tab's visibility, Web Audio and the audio element,
// dialogs, new tabs and downloads. The game calls in through SparkleWeb; the page calls the
// game through the functions it exports (sparkle_web_*).
'use strict';

const SparkleWeb = (() => {
  const params = new URLSearchParams(location.search);
  // The resource tree sits in the site's game/ folder and in the file system's /game.
  const TREE = '/game';
  const WRITABLE = '/writable';
  const canvas = document.getElementById('game');
  const screen = canvas.getContext('2d', { alpha: false });
  const frame = document.createElement('canvas');
  const frameContext = frame.getContext('2d', { alpha: false });
  let frameShown = false;
  let needsDraw = false;

  const page = {
    frame,
    firstFrameAt: null,
    started: false,
    scriptStatus: null,
    persisted: 0,
  };
  window.sparklePage = page;
  // Every file fetched is counted in the page's timing, not only the first 250.
  performance.setResourceTimingBufferSize(100000);

  function say(text) {
    console.log(text);
  }

  // --- Loading ---

  const progressBar = document.getElementById('progress');
  const loading = document.getElementById('loading');
  function showProgress(done, total) {
    const percent = total > 0 ? Math.min(100, Math.round((100 * done) / total)) : 0;
    progressBar.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load ' + src));
      document.body.appendChild(script);
    });
  }

  function writeFile(path, bytes) {
    const folder = path.substring(0, path.lastIndexOf('/'));
    FS.mkdirTree(folder);
    FS.writeFile(path, bytes);
  }

  // Fetches the listed files a few at a time into the file system.
  async function fetchFiles(files, onBytes) {
    let next = 0;
    async function worker() {
      while (next < files.length) {
        const [path, size] = files[next++];
        const response = await fetch(encodeURI(path));
        if (!response.ok) {
          throw new Error('cannot load ' + path + ': HTTP ' + response.status);
        }
        writeFile('/' + path, new Uint8Array(await response.arrayBuffer()));
        onBytes(size);
      }
    }
    await Promise.all(Array.from({ length: 6 }, worker));
  }

  function syncFileSystem(populate) {
    return new Promise((resolve) => {
      FS.syncfs(populate, (error) => {
        if (error) {
          console.warn('Sparkle Salon: the saved data could not be ' + (populate ? 'read' : 'written'), error);
        }
        resolve();
      });
    });
  }

  // Arguments for main: the same options the native program takes.
  function gameArguments(scripted) {
    const args = ['--assets', TREE];
    const device = params.get('device');
    if (device) {
      args.push('--device', device);
    }
    const platform = params.get('platform');
    if (platform) {
      args.push('--platform', platform);
    }
    if (params.get('seed')) {
      args.push('--seed', params.get('seed'));
    }
    if (params.get('parental-gate') === '1') {
      args.push('--parental-gate');
    }
    if (params.get('feed-url')) {
      args.push('--feed-url', params.get('feed-url'));
    }
    if (params.get('events') === '1' && !scripted) {
      args.push('--events', '/events.txt');
    }
    if (params.get('no-damage-tracking') === '1') {
      args.push('--no-damage-tracking');
    }
    if (scripted) {
      args.push('--headless', '--script', '/script.txt', '--screenshots', '/screenshots',
        '--writable', '/scratch', '--events', '/scratch-events.txt');
      if (params.get('draw-every-frame') === '1') {
        args.push('--draw-every-frame');
      }
    } else {
      // The album's copies are downloads: the browser keeps them, the page's storage need not.
      args.push('--writable', WRITABLE, '--album', '/album');
    }
    return args;
  }

  // --- Files that come later ---

  // The activities' files, by site path: fetched when a loading scene names one of their group,
  // or in the background once the game runs.
  const later = new Map();
  function fetchLater(entry) {
    if (!entry.arrived) {
      entry.arrived = fetch(encodeURI(entry.path)).then((response) => {
        if (!response.ok) {
          throw new Error('cannot load ' + entry.path + ': HTTP ' + response.status);
        }
        return response.arrayBuffer();
      }).then((bytes) => writeFile('/' + entry.path, new Uint8Array(bytes)));
    }
    return entry.arrived;
  }
  function fetchFor(id, paths) {
    const groups = new Set();
    for (const path of paths.split('\n')) {
      const entry = later.get(path.replace(/^\//, ''));
      if (entry) {
        groups.add(entry.group);
      }
    }
    const all = Array.from(later.values());
    page.fetchedGroups = (page.fetchedGroups || []).concat(Array.from(groups));
    // The named groups go first; then the loading also waits for the rest of the activities'
    // files (most of them are in by then), as a scene may show a picture of another activity's
    // folder that its lists do not name (the makeup shows the spa's model).
    const named = Promise.all(all.filter((entry) => groups.has(entry.group)).map(fetchLater));
    named.then(() => Promise.all(all.map(fetchLater)))
      .catch((error) => console.error('Sparkle Salon: ' + error.message))
      .then(() => Module._sparkle_web_fetched(id));
  }
  // Once the first frame is up, the rest arrives two files at a time, without hurrying the game.
  async function fetchRestInBackground() {
    const queue = Array.from(later.values());
    async function worker() {
      while (queue.length > 0) {
        await fetchLater(queue.shift()).catch(() => {});
      }
    }
    await Promise.all([worker(), worker()]);
    page.allFetched = performance.now();
  }

  async function start() {
    const script = params.get('script');
    const manifest = await (await fetch('manifest.json')).json();
    for (const [path, size, group] of manifest.later) {
      later.set(path, { path, size, group, arrived: null });
    }
    // A script runs at once on the virtual clock: every file must be there before it starts.
    if (script || params.get('preload') === 'all') {
      manifest.files = manifest.files.concat(manifest.later.map(([path, size]) => [path, size]));
      manifest.total += manifest.later.reduce((sum, [, size]) => sum + size, 0);
      for (const entry of later.values()) {
        entry.arrived = Promise.resolve();
      }
    }
    let done = 0;
    const total = manifest.total + manifest.program;
    showProgress(0, total);
    const runtime = new Promise((resolve) => {
      window.Module = {
        noInitialRun: true,
        print: (text) => console.log(text),
        // The game's log goes to the standard error; only the host's own failures are errors.
        printErr: (text) => (text.startsWith('sparkle-salon: ') ? console.error(text) : console.log(text)),
        onRuntimeInitialized: resolve,
        monitorRunDependencies: () => {},
      };
    });
    await loadScript('sparkle-salon.js');
    await runtime;
    done += manifest.program;
    showProgress(done, total);
    await fetchFiles(manifest.files, (bytes) => {
      done += bytes;
      showProgress(done, total);
    });
    if (script) {
      const text = await (await fetch(script)).text();
      FS.writeFile('/script.txt', text);
      FS.mkdirTree('/scratch');
      FS.mkdirTree('/screenshots');
    } else {
      FS.mkdirTree(WRITABLE);
      FS.mount(IDBFS, {}, WRITABLE);
      await syncFileSystem(true);
      setInterval(persist, 2000);
      window.addEventListener('pagehide', persist);
    }
    listen();
    const started = performance.now();
    Module.callMain(gameArguments(Boolean(script)));
    if (script) {
      page.scriptMilliseconds = performance.now() - started;
    }
  }

  // --- Storage ---

  let syncing = false;
  let syncAgain = false;
  function persist() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    syncFileSystem(false).then(() => {
      syncing = false;
      page.persisted += 1;
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }

  // --- The frame ---

  // The canvas has the page's size in device pixels; the frame is scaled into it keeping its
  // shape, the rest black.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      needsDraw = true;
    }
  }

  function drawScreen() {
    const scale = Math.min(canvas.width / frame.width, canvas.height / frame.height);
    const width = frame.width * scale;
    const height = frame.height * scale;
    screen.fillStyle = '#000';
    screen.fillRect(0, 0, canvas.width, canvas.height);
    screen.imageSmoothingEnabled = true;
    screen.imageSmoothingQuality = 'high';
    screen.drawImage(frame, (canvas.width - width) / 2, (canvas.height - height) / 2, width, height);
    needsDraw = false;
  }

  // The frame's pixels at `pointer`; `count` changed rectangles at `areas` (x, y, width, height),
  // or every pixel when `count` is below zero.
  function present(pointer, width, height, areas, count) {
    if (count !== 0 || !frameShown) {
      const whole = count < 0 || !frameShown || frame.width !== width || frame.height !== height;
      if (frame.width !== width || frame.height !== height) {
        frame.width = width;
        frame.height = height;
      }
      const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4), width, height);
      if (whole) {
        frameContext.putImageData(pixels, 0, 0);
        page.uploadedPixels = (page.uploadedPixels || 0) + width * height;
      } else {
        const rectangles = new Int32Array(HEAPU8.buffer, areas, count * 4);
        for (let i = 0; i < count; i += 1) {
          const [x, y, w, h] = rectangles.subarray(i * 4, i * 4 + 4);
          frameContext.putImageData(pixels, 0, 0, x, y, w, h);
          page.uploadedPixels = (page.uploadedPixels || 0) + w * h;
        }
      }
      frameShown = true;
      needsDraw = true;
      page.uploads = (page.uploads || 0) + 1;
    }
    fitCanvas();
    if (needsDraw) {
      drawScreen();
      if (page.firstFrameAt === null) {
        page.firstFrameAt = performance.now();
        loading.hidden = true;
        setTimeout(fetchRestInBackground, 1000);
      }
    }
    page.frames = (page.frames || 0) + 1;
  }

  // --- Touches ---

  const down = new Set();
  function pointerId(event) {
    return event.pointerType === 'mouse' ? 0 : (event.pointerId & 0x3fffffff) + 1;
  }
  function send(phase, event) {
    const box = canvas.getBoundingClientRect();
    const x = ((event.clientX - box.left) * canvas.width) / box.width;
    const y = ((event.clientY - box.top) * canvas.height) / box.height;
    Module._sparkle_web_pointer(phase, x, y, canvas.width, canvas.height, pointerId(event));
  }

  function listen() {
    canvas.addEventListener('pointerdown', (event) => {
      unlockAudio();
      if (event.pointerType === 'mouse' && event.button !== 0) {
        return;
      }
      event.preventDefault();
      canvas.setPointerCapture(event.pointerId);
      down.add(pointerId(event));
      send(0, event);
    });
    canvas.addEventListener('pointermove', (event) => {
      if (down.has(pointerId(event))) {
        send(1, event);
      }
    });
    canvas.addEventListener('pointerup', (event) => {
      if (down.delete(pointerId(event))) {
        send(2, event);
      }
    });
    canvas.addEventListener('pointercancel', (event) => {
      if (down.delete(pointerId(event))) {
        send(3, event);
      }
    });
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    document.addEventListener('visibilitychange', () => {
      if (!page.started) {
        return;
      }
      if (document.hidden) {
        down.clear();
        music.element && music.element.pause();
      }
      Module._sparkle_web_visibility(document.hidden ? 0 : 1);
      if (document.hidden) {
        persist();
      }
    });
    window.addEventListener('resize', () => {
      needsDraw = true;
    });
    document.getElementById('sound-hint').addEventListener('click', unlockAudio);
    document.getElementById('dialog-button').addEventListener('click', closeDialog);
    window.addEventListener('keydown', (event) => {
      if (!dialogBackdrop.hidden && (event.key === 'Escape' || event.key === 'Enter')) {
        event.preventDefault();
        closeDialog();
      }
    });
  }

  // --- Sound ---

  // Browsers let a page play sound only after a touch: until then effects are dropped (they
  // would all sound at once later) and the music waits.
  let audioContext = null;
  let effectsGain = null;
  let effectsVolume = 1;
  let effectsPaused = false;
  const buffers = new Map(); // path -> Promise of an AudioBuffer
  const playing = new Map(); // handle -> source node
  const music = { element: null, wanted: null, paused: false, volume: 1 };
  const soundHint = document.getElementById('sound-hint');

  function urlOf(path) {
    return encodeURI(path.startsWith(TREE + '/') ? 'game/' + path.substring(TREE.length + 1) : path);
  }
  function exists(path) {
    try {
      FS.stat(path);
      return true;
    } catch (error) {
      return false;
    }
  }

  function unlockAudio() {
    if (audioContext) {
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      soundHint.hidden = true;
      return;
    }
    audioContext = new Context();
    effectsGain = audioContext.createGain();
    effectsGain.gain.value = effectsVolume;
    effectsGain.connect(audioContext.destination);
    audioContext.resume().catch(() => {});
    soundHint.hidden = true;
    if (effectsPaused) {
      audioContext.suspend();
    }
    startMusic();
  }

  function bufferOf(path) {
    let buffer = buffers.get(path);
    if (!buffer) {
      // decodeAudioData takes the bytes over, so it is handed a copy.
      const bytes = FS.readFile(path).slice().buffer;
      buffer = audioContext.decodeAudioData(bytes);
      buffer.catch(() => say('Sparkle Salon: cannot decode ' + path));
      buffers.set(path, buffer);
    }
    return buffer;
  }

  function playEffect(handle, path, loop) {
    if (!audioContext) {
      return;
    }
    const token = {};
    playing.set(handle, token);
    bufferOf(path).then((buffer) => {
      if (playing.get(handle) !== token) {
        return; // stopped while it was decoded
      }
      const source = audioContext.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      source.connect(effectsGain);
      source.onended = () => {
        if (playing.get(handle) === source) {
          playing.delete(handle);
        }
      };
      playing.set(handle, source);
      source.start();
    }, () => {});
  }

  function stopEffect(handle) {
    const source = playing.get(handle);
    playing.delete(handle);
    if (source && source.stop) {
      try {
        source.stop();
      } catch (error) {
        // never started
      }
    }
  }

  function startMusic() {
    if (!audioContext || !music.wanted || music.paused || document.hidden) {
      return;
    }
    if (!music.element) {
      music.element = new Audio();
    }
    const url = urlOf(music.wanted.path);
    if (music.element.getAttribute('src') !== url) {
      music.element.src = url;
    }
    music.element.loop = music.wanted.loop;
    music.element.volume = music.volume;
    music.element.play().catch(() => {});
  }

  function audio(what, path, handle, loop, volume) {
    switch (what) {
      case 'preloadMusic':
      case 'preloadEffect':
        return exists(path);
      case 'playMusic':
        if (!exists(path)) {
          return false;
        }
        music.wanted = { path, loop: Boolean(loop) };
        if (music.element) {
          music.element.currentTime = 0;
        }
        startMusic();
        return true;
      case 'stopMusic':
        music.wanted = null;
        if (music.element) {
          music.element.pause();
          music.element.removeAttribute('src');
          music.element.load();
        }
        return true;
      case 'pauseMusic':
        music.paused = true;
        music.element && music.element.pause();
        return true;
      case 'resumeMusic':
        music.paused = false;
        startMusic();
        return true;
      case 'setMusicVolume':
        music.volume = Math.min(1, Math.max(0, volume));
        if (music.element) {
          music.element.volume = music.volume;
        }
        return true;
      case 'unloadEffect':
        buffers.delete(path);
        return true;
      case 'playEffect':
        if (!exists(path)) {
          return false;
        }
        playEffect(handle, path, Boolean(loop));
        return true;
      case 'stopEffect':
        stopEffect(handle);
        return true;
      case 'stopAllEffects':
        for (const key of Array.from(playing.keys())) {
          stopEffect(key);
        }
        return true;
      case 'pauseAllEffects':
        effectsPaused = true;
        audioContext && audioContext.suspend();
        return true;
      case 'resumeAllEffects':
        effectsPaused = false;
        audioContext && audioContext.resume();
        return true;
      case 'setEffectsVolume':
        effectsVolume = Math.min(1, Math.max(0, volume));
        if (effectsGain) {
          effectsGain.gain.value = effectsVolume;
        }
        return true;
    }
    return false;
  }

  // --- Dialogs, links and downloads ---

  const dialogBackdrop = document.getElementById('dialog-backdrop');
  const dialogs = [];
  function showNextDialog() {
    if (dialogs.length === 0) {
      dialogBackdrop.hidden = true;
      return;
    }
    const { title, text, button } = dialogs[0];
    document.getElementById('dialog-title').textContent = title;
    document.getElementById('dialog-text').textContent = text;
    const closeButton = document.getElementById('dialog-button');
    closeButton.textContent = button || 'OK';
    dialogBackdrop.hidden = false;
    closeButton.focus();
  }
  function showDialog(id, title, text, button) {
    dialogs.push({ id, title, text, button });
    if (dialogs.length === 1) {
      showNextDialog();
    }
  }
  function closeDialog() {
    const shown = dialogs.shift();
    if (shown) {
      Module._sparkle_web_dialog_closed(shown.id);
    }
    showNextDialog();
  }

  function openLink(url) {
    // With noopener the new tab cannot reach back to this page (and window.open returns null).
    window.open(url, '_blank', 'noopener,noreferrer');
    return true;
  }

  function offerDownload(path) {
    const bytes = FS.readFile(path);
    const name = path.substring(path.lastIndexOf('/') + 1);
    const type = /\.jpe?g$/i.test(name) ? 'image/jpeg' : 'application/octet-stream';
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    page.downloads = (page.downloads || []).concat([name]);
  }

  // What is sounding, for the page's tests: the effects' context, and the music if it plays.
  page.sound = () => ({
    context: audioContext ? audioContext.state : 'none',
    music: music.element && !music.element.paused ? decodeURI(music.element.getAttribute('src')) : null,
  });

  function gameStarted() {
    page.started = true;
    if (!audioContext) {
      soundHint.hidden = false;
    }
  }

  // The reason is in the console (the host's "sparkle-salon: ..." line).
  function startFailed(status) {
    document.getElementById('loading-text').textContent = 'The game could not start (' + status + ').';
  }

  function scriptFinished(status) {
    page.scriptStatus = status;
    loading.hidden = true;
  }

  window.addEventListener('load', () => {
    start().catch((error) => {
      console.error('Sparkle Salon: ' + error.message);
      document.getElementById('loading-text').textContent = 'The game could not be loaded: ' + error.message;
    });
  });

  return {
    present,
    pointerIsDown: (id) => down.has(id),
    audio,
    showDialog,
    openLink,
    offerDownload,
    persist,
    fetchFor,
    gameStarted,
    startFailed,
    scriptFinished,
  };
})();
