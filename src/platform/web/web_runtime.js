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
    // A fifth of full scale, and notes that start and stop over a millisecond, as on Linux.
    const VOLUME = 0.2;
    const RAMP_SECONDS = 0.001;
    // Sounds are played this far behind the game clock, so that one scheduled to start now is
    // still whole; the two clocks are matched again when they drift further apart than this.
    const AUDIO_DELAY_SECONDS = 0.03;
    const AUDIO_RESYNC_SECONDS = 0.05;
    const SUSPEND_AFTER_SECONDS = 3;
    const LONGEST_WAITING = 256;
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
    const context = canvas.getContext('2d', { alpha: false });
    let picture = null;
    let drawn = false;

    // The sound, from the first key on (browsers allow audio only after the player acted). A
    // running audio graph costs the browser CPU even when silent, so it is suspended after a
    // while without notes and resumed for the next one; notes that come while it resumes are
    // played once it runs, what of them is not over yet.
    let audio = null;
    let audioOffset = 0;
    let suspendedByUs = false;
    let waitingNotes = [];
    let suspendTimer = null;
    let gameClockOffset = 0;  // performance.now() in seconds minus the game clock
    const notes = { played: 0, silent: 0, lastPitch: 0 };
    function startAudio() {
        if (audio) {
            if (audio.state === 'suspended' && !suspendedByUs) audio.resume().catch(function () {});
            return;
        }
        const AudioContext = window.AudioContext || window.webkitAudioContext;
        if (!AudioContext) return;
        try {
            audio = new AudioContext();
            audio.resume().catch(function () {});
        } catch (error) {
            audio = null;
        }
    }
    function suspendWhenQuiet(secondsLeft) {
        clearTimeout(suspendTimer);
        suspendTimer = setTimeout(function () {
            if (!audio || audio.state !== 'running') return;
            suspendedByUs = true;
            audio.suspend().catch(function () {});
        }, (secondsLeft + SUSPEND_AFTER_SECONDS) * 1000);
    }
    function resumeForNotes() {
        audio.resume().then(function () {
            suspendedByUs = false;
            const waiting = waitingNotes;
            waitingNotes = [];
            const now = performance.now() / 1000 - gameClockOffset;
            waiting.forEach(function (note) { sound(note[0], note[1], note[2], now); });
        }).catch(function () {});
    }
    function sound(start, end, pitch, now) {
        gameClockOffset = performance.now() / 1000 - now;
        if (!audio || audio.state === 'closed' || pitch * 2 >= audio.sampleRate ||
            (audio.state !== 'running' && !suspendedByUs)) {
            notes.silent++;
            return;
        }
        if (audio.state !== 'running') {
            if (waitingNotes.length === 0) resumeForNotes();
            if (waitingNotes.length < LONGEST_WAITING) waitingNotes.push([start, end, pitch]);
            return;
        }
        const expected = now + audioOffset;
        if (Math.abs(expected - (audio.currentTime + AUDIO_DELAY_SECONDS)) > AUDIO_RESYNC_SECONDS)
            audioOffset = audio.currentTime + AUDIO_DELAY_SECONDS - now;
        const from = Math.max(start + audioOffset, audio.currentTime);
        const to = end + audioOffset;
        if (to <= from) {
            notes.silent++;
            return;
        }
        notes.played++;
        notes.lastPitch = pitch;
        const ramp = Math.min(RAMP_SECONDS, (to - from) / 2);
        const oscillator = audio.createOscillator();
        oscillator.type = 'square';
        oscillator.frequency.value = pitch;
        const gain = audio.createGain();
        gain.gain.setValueAtTime(0, from);
        gain.gain.linearRampToValueAtTime(VOLUME, from + ramp);
        gain.gain.setValueAtTime(VOLUME, to - ramp);
        gain.gain.linearRampToValueAtTime(0, to);
        oscillator.connect(gain);
        gain.connect(audio.destination);
        oscillator.start(from);
        oscillator.stop(to);
        oscillator.onended = function () { gain.disconnect(); };
        suspendWhenQuiet(to - audio.currentTime);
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
                // The game goes on in a message task rather than in the timer's own: browsers
                // hold back timers set from timers nested five deep to 4 ms at least.
                const timer = setTimeout(function () { done(false); }, seconds * 1000);
                function done(byKey) {
                    clearTimeout(timer);
                    if (byKey) sleeps.byKey++;
                    else sleeps.byTime++;
                    wake = null;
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
        putPicture: function (pixels, width, height) {
            if (!picture || picture.width !== width || picture.height !== height)
                picture = context.createImageData(width, height);
            picture.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
            context.putImageData(picture, 0, 0);
            if (!drawn && Module.onFirstPicture) Module.onFirstPicture();
            drawn = true;
        },
        sound: sound,
        // How the sound went so far: the audio's state and the notes played or left silent.
        soundReport: function () {
            return {
                state: audio ? audio.state : 'not started',
                played: notes.played,
                silent: notes.silent,
                lastPitch: notes.lastPitch,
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
