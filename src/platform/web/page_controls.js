// The page's keys for fingers: what the game asks at this moment, read from its screen, and the
// on-screen keys and text field that answer it. A tap on the picture is the "any key" where the
// game waits for one, and a tap on a window holds it. The keys reach the game as typed keys do.

/* exported MarlovintaControls */
const MarlovintaControls = (function () {
    'use strict';
    const DIGITS = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0'];
    // The screens that ask something, in the order they are looked for (the first whose text is
    // on the screen wins): the screen mode ('T' text, 'G' the machine), the text, then what
    // answers it. `entry` is a typed entry (the text field opens the phone's keyboard), `any`
    // waits for any key, `windows` takes a tap on a window as its number.
    const PROMPTS = [
        { mode: 'G', text: 'TIME TO PLACE YOUR BET', entry: 'Your bet', numeric: true,
          keys: DIGITS.concat(['Backspace', 'Enter', 'QUIT']) },
        { mode: 'G', text: 'REALLY WANT TO QUIT', keys: ['Y', 'N'] },
        { mode: 'G', text: 'PLAY ANOTHER GAME', keys: ['Y', 'N'] },
        { mode: 'G', text: '1-5 TO HOLD', keys: ['1', '2', '3', '4', '5', 'Enter', 'Escape'],
          windows: true },
        { mode: 'G', text: '(ANY KEY)', any: true },
        { mode: 'G', text: 'HIT SPACE BAR', any: true },
        { mode: 'G', text: 'B R O K E', any: true },
        // A wait on the machine with no prompt of its own: an error report.
        { mode: 'G', text: '', any: true },
        { mode: 'T', text: 'ENTER AMOUNT', entry: 'Goal in $', numeric: true,
          keys: DIGITS.concat(['Backspace', 'Enter']) },
        { mode: 'T', text: 'ENTER YOUR FIRST NAME', entry: 'Your first name',
          keys: ['Backspace', 'Enter'] },
        { mode: 'T', text: ' THRU ', entry: 'Speed, A to T', keys: ['Backspace', 'Enter'] },
        { mode: 'T', text: 'BREAK THE BANK OPTIONS', keys: ['A', 'B', 'C'] },
        { mode: 'T', text: 'G A M E   O P T I O N S', keys: ['A', 'B', 'C', 'D', 'E', 'X'] },
        { mode: 'T', text: 'S = START NOW', keys: ['S', 'G'] },
        // Every other text screen (the maker, the game information, the top ten, the closing
        // screen, an error report) goes on at any key.
        { mode: 'T', text: '', any: true },
    ];
    // What a key shows and what it types.
    const KEYS = {
        Backspace: { label: '\u232b', name: 'Backspace', types: ['Backspace'] },
        Enter: { label: 'Enter', types: ['Enter'] },
        Escape: { label: 'Esc', name: 'Escape: leave the game', types: ['Escape'] },
        QUIT: { label: 'Quit', name: 'Quit the game', types: ['Q', 'U', 'I', 'T', 'Enter'] },
    };
    // The five windows in the picture (640 x 350), from their left edges to their number labels.
    const WINDOWS = { top: 50, bottom: 178, left: 60, width: 104, count: 5 };

    // The prompt of the screen text the game module reads (see webPromptText), or null.
    function promptOf(screenText) {
        if (!screenText) return null;
        const mode = screenText[0];
        return PROMPTS.find(function (prompt) {
            return prompt.mode === mode && screenText.indexOf(prompt.text) >= 0;
        }) || null;
    }

    // `parts`: the keys' box, the text field with its label, the canvas; `send(key)` types one
    // key as a keydown would.
    function create(parts, send) {
        let prompt = null;
        let mirrored = '';  // what the text field has typed into the game's entry so far

        function typeKeys(keys) {
            keys.forEach(function (key) { send(key); });
            // Until the game waits again (it may play a while first), the keys look resting.
            parts.keys.classList.add('busy');
        }

        function show(next) {
            if (next === prompt) return;
            prompt = next;
            const keys = prompt && prompt.keys ? prompt.keys : [];
            parts.keys.textContent = '';
            keys.forEach(function (key) {
                const known = KEYS[key] || { label: key, types: [key] };
                const button = document.createElement('button');
                button.type = 'button';
                button.className = 'key';
                button.textContent = known.label;
                if (known.name) button.setAttribute('aria-label', known.name);
                button.dataset.key = key;
                button.addEventListener('click', function (event) {
                    // A tap leaves the focus with the game, so that a keyboard's Enter still
                    // answers the game and not this key again.
                    if (event.detail > 0) button.blur();
                    typeKeys(known.types);
                    resetField();
                });
                parts.keys.appendChild(button);
            });
            const entry = prompt && prompt.entry;
            parts.entryBox.hidden = !entry;
            if (entry) {
                parts.entryLabel.textContent = entry;
                parts.field.inputMode = prompt.numeric ? 'numeric' : 'text';
            }
            resetField();
            parts.canvas.dataset.tap = prompt && (prompt.any || prompt.windows) ? 'yes' : 'no';
            document.documentElement.dataset.prompt =
                !prompt ? 'none' : prompt.entry ? 'entry' : prompt.any ? 'any' : 'keys';
        }

        function resetField() {
            parts.field.value = '';
            mirrored = '';
        }

        // The text field types what changed in it since the last time: Backspaces for what went
        // and the characters that came. So a phone's keyboard works whatever its keys report
        // (Android names them "Unidentified"), and a word its autocorrection rewrote is typed
        // again as rewritten.
        function fieldChanged() {
            const now = parts.field.value;
            let same = 0;
            while (same < now.length && same < mirrored.length && now[same] === mirrored[same])
                ++same;
            for (let i = same; i < mirrored.length; ++i) send('Backspace');
            for (const c of now.slice(same)) send(c);
            mirrored = now;
        }
        function fieldEnds(key) {
            fieldChanged();
            send(key);
            resetField();
        }
        parts.field.addEventListener('input', fieldChanged);
        parts.field.addEventListener('keydown', function (event) {
            if (event.isComposing || (event.key !== 'Enter' && event.key !== 'Escape')) return;
            event.preventDefault();
            event.stopPropagation();
            fieldEnds(event.key);
        });
        // A phone's keyboard whose Enter is "Unidentified" still submits the field's form.
        parts.entryBox.addEventListener('submit', function (event) {
            event.preventDefault();
            fieldEnds('Enter');
        });

        // A tap on the picture: a window's number where the game takes holds, else the any key.
        parts.canvas.addEventListener('click', function (event) {
            if (!prompt) return;
            const box = parts.canvas.getBoundingClientRect();
            const x = (event.clientX - box.left) / box.width * 640;
            const y = (event.clientY - box.top) / box.height * 350;
            if (prompt.windows) {
                const window = Math.floor((x - WINDOWS.left) / WINDOWS.width) + 1;
                if (y >= WINDOWS.top && y <= WINDOWS.bottom && window >= 1 &&
                    window <= WINDOWS.count)
                    typeKeys([String(window)]);
            } else if (prompt.any) {
                typeKeys([' ']);
            }
        });

        return {
            // The game waits on a screen that changed: offer what answers it.
            screenWaits: function (screenText) {
                parts.keys.classList.remove('busy');
                show(promptOf(screenText));
            },
            // The game has ended: nothing answers any more.
            ended: function () { show(null); },
            // Whether a keydown belongs to the text field rather than to the game.
            fieldTakes: function (event) {
                return event.target === parts.field &&
                    (event.isComposing || (event.key !== 'Enter' && event.key !== 'Escape'));
            },
        };
    }

    return { create: create, promptOf: promptOf };
})();
