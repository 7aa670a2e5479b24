// The game folder as one file, for the player to keep or to carry to another browser. The file
// is JSON text:
//   {"marlovinta": "game folder", "version": 1,
//    "files": {"HANDLE.DAT": "<base64>", "WINDOW.DAT": "...", "TOPSCORE.DAT": "...",
//              "NAME.DAT": "..."}}
// with each of the game's four files as its bytes in base64; a file the folder lacks is left
// out. An import is refused whole, with the reason, unless every file in it reads as the game
// reads it: the same one-line records (fields between commas, texts in double quotes, at most
// 64 KiB and lines of at most 32,767 characters) with a number where the game reads a number.

/* exported MarlovintaFolderFile */
const MarlovintaFolderFile = (function () {
    'use strict';
    const FORMAT = 'game folder';
    const VERSION = 1;
    const GAME_FILES = ['HANDLE.DAT', 'WINDOW.DAT', 'TOPSCORE.DAT', 'NAME.DAT'];
    const LONGEST_FILE = 65536;
    const LONGEST_LINE = 32767;
    const DOS_END_OF_FILE = '\x1a';
    const SINGLE_MAX = 3.4028234663852886e38;
    const INTEGER_MIN = -32768;
    const INTEGER_MAX = 32767;
    // The fields each file is read for, in order, as the game reads them.
    const TOP_TEN = [];
    for (let rank = 0; rank < 10; ++rank) TOP_TEN.push('single', 'text');
    const READS = {
        'HANDLE.DAT': ['single'],
        'WINDOW.DAT': ['integer'],
        'TOPSCORE.DAT': TOP_TEN,
        'NAME.DAT': ['text'],
    };
    // The game's answers to a file it cannot read.
    const ERROR_MEANINGS = {
        6: 'overflow',
        14: 'out of string space',
        62: 'input past end of file',
    };

    function isBlank(c) { return c === ' ' || c === '\t'; }
    function isLineEnd(c) { return c === '\r' || c === '\n'; }

    // The fields of a record file, as the game splits them: a line end ends a field as a comma
    // does, and a comma promises a field, even an empty one.
    function fieldsOf(text) {
        const mark = text.indexOf(DOS_END_OF_FILE);
        if (mark >= 0) text = text.slice(0, mark);
        const fields = [];
        let i = 0;
        let afterComma = false;
        for (;;) {
            while (i < text.length && isBlank(text[i])) ++i;
            if (i >= text.length || isLineEnd(text[i])) {
                if (afterComma) fields.push({ text: '', quoted: false });
                afterComma = false;
                if (i >= text.length) break;
                ++i;
                continue;
            }
            const field = { text: '', quoted: false };
            if (text[i] === '"') {
                field.quoted = true;
                const start = ++i;
                while (i < text.length && text[i] !== '"' && !isLineEnd(text[i])) ++i;
                field.text = text.slice(start, i);
                if (i < text.length && text[i] === '"') ++i;
                while (i < text.length && text[i] !== ',' && !isLineEnd(text[i])) ++i;
            } else {
                const start = i;
                while (i < text.length && text[i] !== ',' && !isLineEnd(text[i])) ++i;
                field.text = text.slice(start, i).replace(/^[ \t]+|[ \t]+$/g, '');
            }
            fields.push(field);
            afterComma = i < text.length && text[i] === ',';
            if (afterComma) ++i;
        }
        return fields;
    }

    const PLAIN_NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

    // The game's error number for field `index` read as `kind`, or 0 where it reads.
    function fieldError(fields, index, kind) {
        if (index >= fields.length) return 62;
        if (kind === 'text') return 0;
        const field = fields[index];
        if (field.quoted) return 62;
        if (field.text === '') return 0;
        if (!PLAIN_NUMBER.test(field.text)) return 62;
        const value = Number(field.text);
        if (!isFinite(value)) return 6;
        if (kind === 'single') return Math.abs(value) > SINGLE_MAX ? 6 : 0;
        const rounded = Math.sign(value) * Math.round(Math.abs(value));
        return rounded < INTEGER_MIN || rounded > INTEGER_MAX ? 6 : 0;
    }

    // Why the game could not read `bytes` as the file `name`, or '' where it can.
    function problemOf(name, bytes) {
        if (bytes.length > LONGEST_FILE) return name + ' is longer than the game reads';
        let text = '';
        for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
        const lines = text.split(DOS_END_OF_FILE)[0].split(/[\r\n]/);
        const error = lines.some(function (line) { return line.length > LONGEST_LINE; }) ? 14 :
            READS[name].reduce(function (found, kind, index) {
                return found || fieldError(fieldsOf(text), index, kind);
            }, 0);
        if (!error) return '';
        return name + ' is damaged: the game would stop on it with error ' + error + ' (' +
            ERROR_MEANINGS[error] + ')';
    }

    function toBase64(bytes) {
        let text = '';
        for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
        return btoa(text);
    }

    function fromBase64(name, text) {
        if (typeof text !== 'string' || !/^[A-Za-z0-9+/]*={0,2}$/.test(text) || text.length % 4)
            throw new Error(name + ' is not in base64');
        const binary = atob(text);
        const bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
        return bytes;
    }

    // The export file of `files` (name -> bytes).
    function encode(files) {
        const stored = {};
        GAME_FILES.forEach(function (name) {
            if (files[name]) stored[name] = toBase64(files[name]);
        });
        return JSON.stringify({ marlovinta: FORMAT, version: VERSION, files: stored }, null, 1) +
            '\n';
    }

    // The files of an export file (name -> bytes); an Error that says why where the file is no
    // export of the game folder or any file in it is one the game could not read.
    function decode(text) {
        let parsed;
        try {
            parsed = JSON.parse(text);
        } catch (error) {
            throw new Error('it is not an export of the game folder (no JSON text)');
        }
        if (!parsed || parsed.marlovinta !== FORMAT || typeof parsed.files !== 'object' ||
            parsed.files === null || Array.isArray(parsed.files))
            throw new Error('it is not an export of the game folder');
        if (parsed.version !== VERSION)
            throw new Error('it was written in a format of version ' + parsed.version +
                            ', this page reads version ' + VERSION);
        const names = Object.keys(parsed.files);
        const stranger = names.find(function (name) { return GAME_FILES.indexOf(name) < 0; });
        if (stranger !== undefined)
            throw new Error('it holds "' + stranger + '", which is no file of the game');
        if (names.length === 0) throw new Error('it holds none of the game\'s files');
        const files = {};
        names.forEach(function (name) {
            files[name] = fromBase64(name, parsed.files[name]);
            const problem = problemOf(name, files[name]);
            if (problem) throw new Error(problem);
        });
        return files;
    }

    // Whether a top ten (TOPSCORE.DAT's bytes) holds a score: its first is not 0.
    function hasScore(bytes) {
        const fields = fieldsOf(String.fromCharCode.apply(null, bytes));
        return fieldError(fields, 0, 'single') === 0 && Number(fields[0].text) !== 0;
    }

    return { GAME_FILES: GAME_FILES, encode: encode, decode: decode, hasScore: hasScore };
})();
