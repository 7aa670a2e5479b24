// The game folder in the browser's IndexedDB, and the lease that lets one tab at a time hold it
// where the browser has no Web Locks. The page loads the folder before the game starts and
// stores it after every change; every request here ends, in success or in an Error with a line
// for the player, within a bounded time.
//
// The layout is the one the page has always used, so that a player's files stay where they
// are: database "/game" version 21, object store FILE_DATA with an index "timestamp", one
// record per entry under its path ("/game/HANDLE.DAT"), holding its time stamp, mode and, for a
// file, its contents. The lease is one more record under a key outside the folder.

/* exported MarlovintaFolderStore */
const MarlovintaFolderStore = (function () {
    'use strict';
    const DATABASE = '/game';
    const VERSION = 21;
    const STORE = 'FILE_DATA';
    const FOLDER_PREFIX = '/game/';
    const LEASE_KEY = 'marlovinta-lease';
    // A tab that holds the lease renews it well within its length; a tab that died loses it
    // after this long, and a waiting tab takes it over.
    const LEASE_MS = 10000;
    // The longest IndexedDB may take to answer a request before it counts as failed.
    const ANSWER_MS = 15000;
    const FILE_MODE = 0o100000;
    const FOLDER_MODE = 0o040000;
    const TYPE_BITS = 0o170000;

    // The kinds of trouble, for the page's lines.
    class StorageError extends Error {
        constructor(kind, message) {
            super(message);
            this.kind = kind;  // 'newer', 'damaged', 'unavailable', 'refused', 'taken', 'blocked'
        }
    }

    function describe(error) {
        if (!error) return 'no reason given';
        if (error instanceof StorageError) return error.message;
        if (error.name === 'QuotaExceededError')
            return 'the browser\'s storage for this page is full';
        if (error.name && error.message) return error.name + ': ' + error.message;
        return String(error.name || error.message || error);
    }

    // A request or transaction that has not answered in time counts as failed; an answer that
    // comes later is ignored.
    function bounded(what, start) {
        return new Promise(function (resolve, reject) {
            let settled = false;
            const timer = setTimeout(function () {
                settled = true;
                reject(new StorageError('unavailable', what + ' did not answer'));
            }, ANSWER_MS);
            function settle(action, value) {
                if (settled) return;
                settled = true;
                clearTimeout(timer);
                action(value);
            }
            try {
                start(function (value) { settle(resolve, value); },
                      function (error) { settle(reject, error); });
            } catch (error) {
                settle(reject, error);
            }
        });
    }

    function createLayout(db) {
        const store = db.objectStoreNames.contains(STORE) ? null : db.createObjectStore(STORE);
        if (store) store.createIndex('timestamp', 'timestamp', { unique: false });
    }

    // Opens the database, making it where there is none. A database of a later version or one
    // without the object store is left as it is: only "reset the files" replaces it.
    function open() {
        if (!window.indexedDB)
            return Promise.reject(new StorageError('unavailable', 'this browser has no IndexedDB'));
        return bounded('IndexedDB', function (resolve, reject) {
            const request = indexedDB.open(DATABASE, VERSION);
            request.onupgradeneeded = function () { createLayout(request.result); };
            request.onblocked = function () {
                reject(new StorageError('blocked', 'another tab holds the stored files open'));
            };
            request.onerror = function (event) {
                event.preventDefault();
                const error = request.error;
                if (error && error.name === 'VersionError')
                    reject(new StorageError('newer', 'they were stored by a newer page'));
                else reject(new StorageError('unavailable', describe(error)));
            };
            request.onsuccess = function () {
                const db = request.result;
                // Whoever deletes or upgrades the database must not wait for this page.
                db.onversionchange = function () { db.close(); };
                if (!db.objectStoreNames.contains(STORE) ||
                    !db.transaction(STORE).objectStore(STORE).indexNames.contains('timestamp')) {
                    db.close();
                    reject(new StorageError('damaged', 'their store is missing'));
                    return;
                }
                resolve(db);
            };
        });
    }

    // Deletes the database and makes it again, empty.
    function remake() {
        return bounded('IndexedDB', function (resolve, reject) {
            const request = indexedDB.deleteDatabase(DATABASE);
            request.onblocked = function () {
                reject(new StorageError('blocked', 'another tab holds the stored files open'));
            };
            request.onerror = function (event) {
                event.preventDefault();
                reject(new StorageError('unavailable', describe(request.error)));
            };
            request.onsuccess = function () { resolve(); };
        }).then(open);
    }

    // One read-write transaction on the store; `work` queues its requests. Resolves once it
    // has committed; a refused write (a full quota) aborts it and rejects.
    function change(db, work) {
        return bounded('IndexedDB', function (resolve, reject) {
            const transaction = db.transaction(STORE, 'readwrite');
            let why = null;
            const refuse = function (error) { why = why || error; transaction.abort(); };
            transaction.oncomplete = function () { resolve(); };
            transaction.onerror = function (event) { event.preventDefault(); };
            transaction.onabort = function () {
                if (why instanceof StorageError) reject(why);
                else reject(new StorageError('refused', describe(why || transaction.error)));
            };
            try {
                work(transaction.objectStore(STORE), refuse);
            } catch (error) {
                refuse(error);
            }
        });
    }

    function isEntry(key, value) {
        if (typeof key !== 'string' || !key.startsWith(FOLDER_PREFIX)) return false;
        return value !== null && typeof value === 'object' && typeof value.mode === 'number';
    }

    // The stored entries of the folder, in path order (a folder before what is in it): each
    // { path, mode, timestamp (ms), contents (Uint8Array, files only) }. An entry that is
    // neither a file nor a folder, or a file without contents, is returned in `unreadable`.
    function load(db) {
        return bounded('IndexedDB', function (resolve, reject) {
            const transaction = db.transaction(STORE, 'readonly');
            const entries = [];
            const unreadable = [];
            const cursor = transaction.objectStore(STORE).openCursor();
            cursor.onsuccess = function () {
                const at = cursor.result;
                if (!at) return;
                const value = at.value;
                if (isEntry(at.key, value)) {
                    const type = value.mode & TYPE_BITS;
                    const time = value.timestamp instanceof Date ? value.timestamp.getTime() : 0;
                    if (type === FOLDER_MODE) {
                        entries.push({ path: at.key, mode: value.mode, timestamp: time });
                    } else if (type === FILE_MODE && (ArrayBuffer.isView(value.contents) ||
                                                      value.contents instanceof ArrayBuffer)) {
                        entries.push({ path: at.key, mode: value.mode, timestamp: time,
                                       contents: new Uint8Array(value.contents.buffer ||
                                                                value.contents) });
                    } else {
                        unreadable.push(at.key);
                    }
                }
                at.continue();
            };
            transaction.oncomplete = function () {
                entries.sort(function (a, b) { return a.path < b.path ? -1 : 1; });
                resolve({ entries: entries, unreadable: unreadable });
            };
            transaction.onabort = function () {
                reject(new StorageError('unavailable', describe(transaction.error)));
            };
        });
    }

    // Checks, in the transaction that uses it, that `owner` still holds the lease, and renews
    // it. A lease that is gone or another tab's was lost, even where that tab has given it up
    // since: this tab's folder may be older than what that one stored. Without an owner (the page
    // holds a Web Lock instead) there is nothing to check.
    function renewIn(store, owner, refuse) {
        if (!owner) return;
        const request = store.get(LEASE_KEY);
        request.onsuccess = function () {
            const lease = request.result;
            if (!lease || lease.owner !== owner) {
                refuse(new StorageError('taken', 'another tab of this page took the folder over'));
                return;
            }
            store.put({ owner: owner, until: Date.now() + LEASE_MS }, LEASE_KEY);
        };
    }

    // Replaces the stored folder with `entries` (as load gives them), in one transaction.
    function save(db, entries, owner) {
        return change(db, function (store, refuse) {
            renewIn(store, owner, refuse);
            const kept = new Set(entries.map(function (entry) { return entry.path; }));
            const keys = store.getAllKeys();
            keys.onsuccess = function () {
                keys.result.forEach(function (key) {
                    if (typeof key === 'string' && key.startsWith(FOLDER_PREFIX) && !kept.has(key))
                        store.delete(key);
                });
            };
            entries.forEach(function (entry) {
                const value = { timestamp: new Date(entry.timestamp), mode: entry.mode };
                if (entry.contents) value.contents = entry.contents;
                store.put(value, entry.path);
            });
        });
    }

    // The lease: taken where it is free, run out, or this tab's own; the answer says whether
    // this tab holds it now.
    function takeLease(db, owner) {
        let taken = false;
        return change(db, function (store) {
            const request = store.get(LEASE_KEY);
            request.onsuccess = function () {
                const lease = request.result;
                if (lease && lease.owner !== owner && lease.until > Date.now()) return;
                store.put({ owner: owner, until: Date.now() + LEASE_MS }, LEASE_KEY);
                taken = true;
            };
        }).then(function () { return taken; });
    }

    function renewLease(db, owner) {
        return change(db, function (store, refuse) { renewIn(store, owner, refuse); });
    }

    function releaseLease(db, owner) {
        return change(db, function (store) {
            const request = store.get(LEASE_KEY);
            request.onsuccess = function () {
                if (request.result && request.result.owner === owner) store.delete(LEASE_KEY);
            };
        });
    }

    return {
        StorageError: StorageError,
        LEASE_MS: LEASE_MS,
        open: open,
        remake: remake,
        load: load,
        save: save,
        takeLease: takeLease,
        renewLease: renewLease,
        releaseLease: releaseLease,
        describe: describe,
    };
})();
