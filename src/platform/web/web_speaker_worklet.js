// The page's speaker: an audio worklet that renders the game's schedule of sounds with the
// synthesis of the SDL host (marlovinta_speaker.wasm, built from the same code), so that both
// play one continuous square wave. The page posts the sounds with the game clock's reading; the
// worklet follows the game clock from those readings. With a fixed `clockOffset` (an offline
// rendering) the context's time less it is the game clock, and the sounds come with the options.

/* global AudioWorkletProcessor, registerProcessor, currentTime, sampleRate */

// How fast the estimate of the game clock may fall behind between two readings (the clocks
// drift apart by far less), so that it follows the earliest readings, the ones least delayed.
const CLOCK_CATCH_UP = 0.001;
// Where the sounds' first samples went is told the page in batches this far apart (on the
// context's clock): a message for every sound would wake the page as often as the game makes a
// sound. Well within the second of silence after which the page suspends the audio, so that a
// batch never waits across a suspension.
const REPORT_SECONDS = 0.25;

class SpeakerProcessor extends AudioWorkletProcessor {
    constructor(options) {
        super();
        const settings = options.processorOptions;
        const module = new WebAssembly.Module(settings.wasm);
        // The module needs nothing; whatever its build names is given a function that does
        // nothing.
        const imports = {};
        WebAssembly.Module.imports(module).forEach(function (wanted) {
            if (wanted.kind !== 'function') return;
            imports[wanted.module] = imports[wanted.module] || {};
            imports[wanted.module][wanted.name] = function () { return 0; };
        });
        this.synth = new WebAssembly.Instance(module, imports).exports;
        // A module without a start of its own sets its globals up here.
        if (this.synth._initialize) this.synth._initialize();
        this.synth.synthOpen(sampleRate, settings.period);
        this.fixed = typeof settings.clockOffset === 'number';
        // The context's time less the game clock, and when it was last read.
        this.offset = this.fixed ? settings.clockOffset : null;
        this.samples = null;
        this.readAt = 0;
        // The beginnings not yet told: [start on the game clock, time on the context's clock].
        this.begun = [];
        (settings.sounds || []).forEach(this.add, this);
        this.port.onmessage = (event) => this.take(event.data);
    }

    add(sound) {
        this.synth.synthAdd(sound[0], sound[1], sound[2]);
    }

    take(message) {
        if (typeof message.now === 'number' && !this.fixed) {
            // A reading reaches the worklet a little late, so the game clock is at least this.
            const offset = currentTime - message.now;
            this.offset = this.offset === null ? offset :
                Math.min(offset, this.offset + (currentTime - this.readAt) * CLOCK_CATCH_UP);
            this.readAt = currentTime;
        }
        (message.sounds || []).forEach(this.add, this);
    }

    process(inputs, outputs) {
        const out = outputs[0][0];
        if (this.offset === null) {
            out.fill(0);
            return true;
        }
        const synth = this.synth;
        const at = synth.synthRender(currentTime - this.offset, out.length);
        // The module's memory never grows: the views of its buffers are made once.
        if (!this.samples || this.samples.byteOffset !== at || this.samples.length !== out.length)
            this.samples = new Float32Array(synth.memory.buffer, at, out.length);
        out.set(this.samples);
        const count = synth.synthBeginningCount();
        if (count > 0) {
            // Where each sound's first sample went, on the context's clock.
            const found = new Float64Array(synth.memory.buffer, synth.synthBeginnings(), 2 * count);
            for (let i = 0; i < count; i++)
                this.begun.push([found[2 * i], currentTime + found[2 * i + 1] / sampleRate]);
        }
        if (this.begun.length > 0 && currentTime - this.begun[0][1] >= REPORT_SECONDS) {
            this.port.postMessage({ begun: this.begun });
            this.begun = [];
        }
        return true;
    }
}

registerProcessor('marlovinta-speaker', SpeakerProcessor);
