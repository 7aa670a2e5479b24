// The browser side of the web host, run inside the game's module before the game starts: the
// game folder (in memory, kept by the page in the browser's storage), the sleeps that the game's waits turn into, the canvas, the keys
// and the sound. The page passes `canvas`, `folder`, `timeOfDayStoppedAt`, `toggleFullscreen`,
// `onStarted`, `onFirstPicture`, `onEnded`, `onStorageError`, `onRestoreError` and
// `onScreenWaits` (the game waits for a key on a screen that changed) in the module's options.

/* global Module, FS, MEMFS, HEAPU8, stringToUTF8, UTF8ToString */

Module.web = (function () {
    'use strict';
    const FOLDER = '/game';
    const SHIPPED = '/shipped';
    // As on Linux, where the device closes after a second of silence.
    const SUSPEND_AFTER_SECONDS = 1;
    const MODIFIER_CONTROL = 1;
    const MODIFIER_ALT = 2;
    const MODIFIER_META = 4;

    let running = false;
    let wake = null;
    // How the sleeps ended: a key that comes during one must end it at once.
    const sleeps = { keysAsleep: 0, byKey: 0, byTime: 0 };
    const yields = new MessageChannel();
    let yielded = null;
    yields.port1.onmessage = function () {
        const resolve = yielded;
        yielded = null;
        if (resolve) resolve();
    };

    // The game folder lives in memory; the page keeps it in the browser's storage (its
    // `folder` option: the entries it loaded and a `save` that stores them all). Every change is
    // stored; a store in progress is never overlapped by another, and changes made meanwhile
    // are stored by one more right after it. A store that fails leaves the game playing on the
    // folder in memory: the page says so, and the next change (or the end) tries again.
    const storage = Module.folder || null;
    let storing = false;
    let storeAgain = false;
    let storeFailed = false;
    let storedWaiters = [];
    function folderEntries(folder, entries) {
        FS.readdir(folder).forEach(function (name) {
            if (name === '.' || name === '..') return;
            const path = folder + '/' + name;
            const stat = FS.stat(path);
            const entry = { path: path, mode: stat.mode, timestamp: stat.mtime.getTime() };
            // Read past the file's mode: a file the game may not read is still the player's.
            if (FS.isFile(stat.mode))
                entry.contents = MEMFS.getFileDataAsTypedArray(FS.lookupPath(path).node).slice();
            if (FS.isFile(stat.mode) || FS.isDir(stat.mode)) entries.push(entry);
            if (FS.isDir(stat.mode)) folderEntries(path, entries);
        });
        return entries;
    }
    function storeFinished(error) {
        storing = false;
        const failed = Boolean(error);
        if (failed || storeFailed) {
            if (Module.onStorageError) Module.onStorageError(failed ? error : null);
        }
        storeFailed = failed;
        if (storeAgain) {
            storeAgain = false;
            store();
            return;
        }
        const waiters = storedWaiters;
        storedWaiters = [];
        waiters.forEach(function (resolve) { resolve(); });
    }
    function store() {
        if (!storage) return;
        if (storing) {
            storeAgain = true;
            return;
        }
        storing = true;
        let saving;
        try {
            saving = Promise.resolve(storage.save(folderEntries(FOLDER, [])));
        } catch (error) {
            saving = Promise.reject(error);
        }
        saving.then(function () { storeFinished(null); },
                    function (error) { storeFinished(error || new Error('the store failed')); });
    }
    function inFolder(path) {
        return typeof path === 'string' && path.startsWith(FOLDER + '/');
    }

    // The file system's own hooks for this are only in its debugging build: the calls that the
    // game's writes end in are wrapped instead.
    const WRITE_ACCESS = 3;  // O_WRONLY | O_RDWR
    function watch(name, changes) {
        const original = FS[name];
        FS[name] = function () {
            const result = original.apply(this, arguments);
            if (changes.apply(null, arguments)) store();
            return result;
        };
    }
    // The stored entries, as the page loaded them: a folder stays a folder, so that the game
    // meets it as it would on Linux. An entry the folder cannot take is left out, and the page
    // hears of it.
    function restoreFolder(entries) {
        entries.forEach(function (entry) {
            try {
                if (!inFolder(entry.path) || entry.path.split('/').indexOf('..') >= 0)
                    throw new Error('a path outside the folder');
                if (FS.isDir(entry.mode)) FS.mkdirTree(entry.path, entry.mode & 0o7777);
                else FS.writeFile(entry.path, entry.contents);
                FS.chmod(entry.path, entry.mode & 0o7777);
                FS.utime(entry.path, entry.timestamp, entry.timestamp);
            } catch (error) {
                if (Module.onRestoreError) Module.onRestoreError(entry.path);
            }
        });
    }
    // The shipped files where a file is missing (all of them at the first visit, or after
    // "reset the files" emptied the folder). A temporary file of a write (a name starting with
    // a dot) is left only by a tab that closed in the middle of it: this page holds the folder
    // alone now, so it goes.
    function seedFolder() {
        FS.readdir(FOLDER).forEach(function (name) {
            const path = FOLDER + '/' + name;
            if (name.startsWith('.') && name !== '.' && name !== '..' &&
                FS.isFile(FS.stat(path).mode))
                FS.unlink(path);
        });
        FS.readdir(SHIPPED).forEach(function (name) {
            const path = FOLDER + '/' + name;
            if (name === '.' || name === '..' || FS.analyzePath(path).exists) return;
            FS.writeFile(path, FS.readFile(SHIPPED + '/' + name));
        });
    }
    // Once the runtime is up (the shipped files are in place then) and before the game starts.
    const runtimeReady = Module.onRuntimeInitialized;
    Module.onRuntimeInitialized = function () {
        if (runtimeReady) runtimeReady();
        FS.mkdir(FOLDER);
        if (storage) restoreFolder(storage.entries || []);
        seedFolder();
        FS.chdir(FOLDER);
        // A file closed after writing, renamed or deleted: whatever the game writes is stored.
        watch('close', function (stream) {
            return (stream.flags & WRITE_ACCESS) !== 0 && inFolder(stream.path);
        });
        watch('rename', function (from, to) { return inFolder(from) || inFolder(to); });
        watch('unlink', inFolder);
        store();
    };

    // The picture.
    const canvas = Module.canvas;
    // A desynchronized canvas goes to the screen by a shorter way, at half the browser's work
    // for each change.
    const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
    let picture = null;
    let drawn = false;

    // The sound: an audio worklet that renders the game's schedule as the SDL host does
    // (marlovinta_speaker.js and .wasm). Making an AudioContext takes the browser tens of
    // milliseconds, so it is made once the first picture is up, not in the first key's handler;
    // browsers let it sound only from the first key or touch on, and the notes before that pass
    // by silently. A running audio graph costs the browser CPU even when silent, so it is
    // suspended after a while without notes and resumed for the next one; the worklet follows
    // the game clock across the pause, and of the notes that come meanwhile plays what is not
    // over yet.
    const SPEAKER = 'marlovinta_speaker';
    let audio = null;
    let speaker = null;
    let gesture = false;
    let suspendTimer = null;
    let posting = null;  // the sounds not yet posted to the worklet, posted at the end of the task
    let resuming = false;
    const notes = { played: 0, silent: 0, lastPitch: 0, behind: [], scheduled: [] };
    const LONGEST_SCHEDULED = 4096;
    // The context's time less performance.now() at the readings of the last second: the
    // largest is the nearest to where the audio thread renders.
    let renderReadings = [];
    // A render period of 20 ms rather than the shortest (some 10 ms, "interactive") saves about
    // a third of the browser's audio work: its audio threads, in the page and in the audio
    // service, wake once a period. The worklet still renders a quantum at a time and follows
    // the game clock from the readings, so it needs to keep only two quanta behind it (the
    // speaker's `period`), not two of the browser's periods.
    const LATENCY_HINT = 0.02;
    const RENDER_QUANTUM = 128;
    function makeAudio() {
        if (audio) return;
        const AudioContext = window.AudioContext || window.webkitAudioContext;
        if (!AudioContext || !window.AudioWorkletNode) return;
        try {
            audio = new AudioContext({ latencyHint: LATENCY_HINT });
        } catch (error) {
            audio = null;
            return;
        }
        if (audio.state === 'running') audio.suspend().catch(function () {});
        Promise.all([
            fetch(SPEAKER + '.wasm').then(function (response) {
                if (!response.ok) throw new Error(response.statusText);
                return response.arrayBuffer();
            }),
            audio.audioWorklet.addModule(SPEAKER + '.js'),
        ]).then(function (loaded) {
            if (audio.state === 'closed') return;
            const node = new AudioWorkletNode(audio, 'marlovinta-speaker', {
                numberOfInputs: 0,
                outputChannelCount: [1],
                processorOptions: {
                    wasm: loaded[0],
                    period: RENDER_QUANTUM / audio.sampleRate,
                },
            });
            node.port.onmessage = function (event) { noteBegun(event.data.begun); };
            node.connect(audio.destination);
            speaker = node;
        }).catch(function (error) {
            console.warn('MARLOVINTA: no sound (' + error + '); the game plays silent');
        });
    }
    function readRenderClock() {
        const now = performance.now() / 1000;
        renderReadings.push([now, audio.currentTime - now]);
        while (renderReadings.length > 1 && renderReadings[0][0] < now - 1) renderReadings.shift();
    }
    // How far behind the game clock each sound's first sample was rendered (for the figures).
    function noteBegun(begun) {
        if (!begun || audio.state !== 'running') return;
        readRenderClock();
        let renderOffset = -Infinity;
        renderReadings.forEach(function (reading) {
            renderOffset = Math.max(renderOffset, reading[1]);
        });
        begun.forEach(function (pair) {
            const gameStart = pair[0] + gameClockOffset;  // on performance.now(), in seconds
            if (notes.behind.length < LONGEST_SCHEDULED)
                notes.behind.push(pair[1] - (gameStart + renderOffset));
        });
    }
    let gameClockOffset = 0;  // performance.now() in seconds less the game clock
    function suspendWhenQuiet(secondsLeft) {
        clearTimeout(suspendTimer);
        suspendTimer = setTimeout(function () {
            if (!audio || audio.state !== 'running') return;
            audio.suspend().catch(function () {});
        }, (secondsLeft + SUSPEND_AFTER_SECONDS) * 1000);
    }
    function post() {
        const message = { now: performance.now() / 1000 - gameClockOffset, sounds: posting };
        posting = null;
        speaker.port.postMessage(message);
        if (audio.state === 'running') readRenderClock();
    }
    function sound(start, end, pitch, now) {
        gameClockOffset = performance.now() / 1000 - now;
        if (notes.scheduled.length === LONGEST_SCHEDULED) notes.scheduled.shift();
        notes.scheduled.push([start, end, pitch]);
        if (!gesture || !speaker || audio.state === 'closed' || pitch * 2 >= audio.sampleRate ||
            end <= now) {
            notes.silent++;
            return;
        }
        notes.played++;
        notes.lastPitch = pitch;
        if (!posting) {
            posting = [];
            Promise.resolve().then(post);
        }
        posting.push([start, end, pitch]);
        if (audio.state !== 'running' && !resuming) {
            resuming = true;
            audio.resume().then(function () {
                resuming = false;
                // The context's clock stood still meanwhile: a reading of the game clock now.
                if (!posting) {
                    posting = [];
                    post();
                }
            }, function () { resuming = false; });
        }
        suspendWhenQuiet(end - now);
    }
    // In the handler of the player's first key or touch the context is resumed once, which
    // every browser allows there; it rests again a second later unless notes come.
    function startAudio() {
        if (gesture) return;
        gesture = true;
        makeAudio();
        if (!audio || audio.state !== 'suspended') return;
        audio.resume().catch(function () {});
        suspendWhenQuiet(0);
    }

    // Keys: the game's own answer decides which keys the browser keeps.
    const keyName = { buffer: 0, size: 64 };
    function keyDown(event) {
        if (!running) return false;
        startAudio();
        if (!keyName.buffer) keyName.buffer = Module._malloc(keyName.size);
        stringToUTF8(event.key, keyName.buffer, keyName.size);
        const modifiers = (event.ctrlKey ? MODIFIER_CONTROL : 0) |
            (event.altKey ? MODIFIER_ALT : 0) | (event.metaKey ? MODIFIER_META : 0);
        const answer = Module._webKeyDown(keyName.buffer, modifiers);
        if (answer === 1 || answer === 2) event.preventDefault();
        if (answer === 2 && !event.repeat && Module.toggleFullscreen) Module.toggleFullscreen();
        if (answer === 1 || answer === 3) {
            if (wake) sleeps.keysAsleep++;
            wakeUp();
        }
        return answer !== 0;
    }

    function wakeUp() {
        if (wake) wake();
    }

    return {
        sleep: function (seconds) {
            return new Promise(function (resolve) {
                if (seconds <= 0) {
                    yielded = resolve;
                    yields.port2.postMessage(0);
                    return;
                }
                // After a timer the game goes on in a message task rather than in the timer's
                // own: browsers hold back timers set from timers nested five deep to 4 ms at
                // least. A key wakes it straight from the key's handler, so that its answer is
                // drawn for the very next frame.
                // An endless sleep (a game waiting for a key and nothing else) has no timer.
                // A timer counts whole milliseconds: rounded up, it never ends a sleep early.
                const timer = isFinite(seconds) ?
                    setTimeout(function () { done(false); }, Math.ceil(seconds * 1000)) : null;
                function done(byKey) {
                    clearTimeout(timer);
                    wake = null;
                    if (byKey) {
                        sleeps.byKey++;
                        resolve();
                        return;
                    }
                    sleeps.byTime++;
                    yielded = resolve;
                    yields.port2.postMessage(0);
                }
                wake = function () { done(true); };
            });
        },
        timeOfDay: function () {
            const now = new Date();
            return now.getHours() * 3600 + now.getMinutes() * 60 + Math.min(now.getSeconds(), 59) +
                now.getMilliseconds() / 1000;
        },
        timeOfDayStoppedAt: function () {
            const at = Module.timeOfDayStoppedAt;
            return typeof at === 'number' && at >= 0 && at < 86400 ? at : -1;
        },
        // A rectangle of the picture changed: only its rows are copied and handed to the
        // canvas, so that the browser redraws no more than that.
        putPicture: function (pixels, width, height, x, y, w, h) {
            if (!picture || picture.width !== width || picture.height !== height)
                picture = context.createImageData(width, height);
            for (let row = y; row < y + h; row++) {
                const from = pixels + (row * width + x) * 4;
                picture.data.set(HEAPU8.subarray(from, from + w * 4), (row * width + x) * 4);
            }
            context.putImageData(picture, 0, 0, x, y, w, h);
            if (!drawn) {
                drawn = true;
                if (Module.onFirstPicture) Module.onFirstPicture();
                setTimeout(makeAudio, 0);
            }
        },
        sound: sound,
        // How the sound went so far: the audio's state and render period (s), the notes played
        // or left silent, how far behind the game clock the worklet rendered their first
        // samples (ms: how many were measured, the median and the largest), and the last sounds
        // the game scheduled ([start, end, pitch] on the game clock).
        soundReport: function () {
            const behind = notes.behind.slice().sort(function (a, b) { return a - b; });
            return {
                state: audio ? audio.state : 'not started',
                period: audio && audio.baseLatency ? audio.baseLatency : null,
                worklet: Boolean(speaker),
                played: notes.played,
                silent: notes.silent,
                lastPitch: notes.lastPitch,
                behind: behind.length === 0 ? null : {
                    count: behind.length,
                    median: behind[Math.floor(behind.length / 2)] * 1000,
                    largest: behind[behind.length - 1] * 1000,
                },
                scheduled: notes.scheduled.slice(),
            };
        },
        keyDown: keyDown,
        // A touch or click on the page: the sound may start now, as after a key.
        userActed: function () {
            if (running) startAudio();
        },
        // What the game asks now: see webPromptText.
        promptText: function () {
            return running ? UTF8ToString(Module._webPromptText()) : '';
        },
        // The game's files in its folder as they are now: name -> bytes, for those of `names`
        // that are plain files.
        folderFiles: function (names) {
            const files = {};
            names.forEach(function (name) {
                const path = FOLDER + '/' + name;
                const found = FS.analyzePath(path);
                if (found.exists && FS.isFile(FS.stat(path).mode))
                    files[name] = MEMFS.getFileDataAsTypedArray(FS.lookupPath(path).node).slice();
            });
            return files;
        },
        // For the tests: how many keys came during a sleep, how many sleeps a key ended and how
        // many ran their time.
        sleepReport: function () {
            return { keysAsleep: sleeps.keysAsleep, byKey: sleeps.byKey, byTime: sleeps.byTime };
        },
        // Settles once the folder is stored, or once a last try after a failed store failed
        // too; the end of the game is reported either way.
        filesStored: function () {
            const stored = function () {
                if (!storing) return Promise.resolve();
                return new Promise(function (resolve) { storedWaiters.push(resolve); });
            };
            return stored().then(function () {
                if (!storeFailed) return undefined;
                store();
                return stored();
            });
        },
        started: function () {
            running = true;
            if (Module.onStarted) Module.onStarted();
        },
        ended: function (code) {
            running = false;
            if (audio) audio.close().catch(function () {});
            if (Module.onEnded) Module.onEnded(code, Boolean(storage) && !storeFailed);
        },
    };
})();
