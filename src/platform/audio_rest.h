// When a host's audio device rests: it closes after a second of silence, so that its thread does
// not wake a hundred times a second for nothing, and the next sound opens it again. Only the
// decisions, on whatever clock the host gives; the host opens and closes the device.
#pragma once

class AudioRest {
public:
    // Silence after which the device closes.
    static constexpr double CLOSE_AFTER_SECONDS = 1.0;

    // The device opened at `now`, with nothing to sound yet.
    void opened(double now);
    // A sound was scheduled to end at `end`. Returns whether the device must open for it: it
    // rests.
    bool soundScheduled(double end);
    // Whether the device must close at `now`; when it must, it is taken as closed from then on.
    bool restAt(double now);
    // When restAt will next close the device, or infinity while it is closed.
    double nextRest() const;
    bool open() const { return open_; }

private:
    bool open_ = false;
    double silentFrom_ = 0;  // when the last sound scheduled ends
};
