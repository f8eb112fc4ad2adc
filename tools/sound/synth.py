"""Signal building blocks of the game's sound synthesiser: oscillators, envelopes, shaped noise,
modal resonators, a plucked string, a reverb, and a 16-bit WAV writer.

Everything is computed with numpy on whole arrays and every random choice comes from a seeded
generator, so the same source always writes the same bytes.
"""
import wave

import numpy as np

TAU = 2.0 * np.pi


class Rng:
    """Seeded noise; only uniform draws, which numpy keeps stable for a bit generator."""

    def __init__(self, seed):
        self._gen = np.random.Generator(np.random.PCG64(seed))

    def uniform(self, n, low=-1.0, high=1.0):
        return low + (high - low) * self._gen.random(n)

    def choice(self, items):
        return items[int(self._gen.random() * len(items)) % len(items)]

    def value(self, low=0.0, high=1.0):
        return low + (high - low) * float(self._gen.random())


def seconds(n, sr):
    return np.arange(n) / sr


def samples(duration, sr):
    return max(1, int(round(duration * sr)))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def db(value):
    return 10.0 ** (value / 20.0)


# --- envelopes -------------------------------------------------------------------------------

def env_ad(n, sr, attack, decay_time):
    """Linear attack, then exponential fall reaching -60 dB after decay_time."""
    t = seconds(n, sr)
    a = max(attack, 1.0 / sr)
    rise = np.clip(t / a, 0.0, 1.0)
    fall = np.exp(-6.9 * np.maximum(t - a, 0.0) / max(decay_time, 1e-4))
    return rise * fall


def env_adsr(n, sr, attack, decay, sustain, release, hold):
    """Attack, decay to sustain, hold for `hold` seconds from the start, release (cosine tails)."""
    t = seconds(n, sr)
    out = np.full(n, sustain)
    a = max(attack, 1.0 / sr)
    out = np.where(t < a, 0.5 - 0.5 * np.cos(np.pi * t / a), out)
    in_decay = (t >= a) & (t < a + decay)
    out = np.where(in_decay, 1.0 - (1.0 - sustain) * (t - a) / max(decay, 1e-4), out)
    rel = np.clip((t - hold) / max(release, 1e-4), 0.0, 1.0)
    return out * (0.5 + 0.5 * np.cos(np.pi * rel))


def fade_edges(x, sr, fade_in=0.002, fade_out=0.01):
    n = len(x)
    i = min(n, samples(fade_in, sr))
    o = min(n, samples(fade_out, sr))
    y = x.copy()
    y[:i] *= np.linspace(0.0, 1.0, i, endpoint=False)
    y[n - o:] *= np.linspace(1.0, 0.0, o)
    return y


# --- oscillators -----------------------------------------------------------------------------

def phase_of(freq, n, sr):
    """Running phase for a constant or per-sample frequency."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    return TAU * np.cumsum(f) / sr


def additive(freq, n, sr, partials, vibrato=(0.0, 0.0)):
    """Sum of harmonics or inharmonic partials: (ratio, amplitude, decay seconds or None)."""
    t = seconds(n, sr)
    rate, depth = vibrato
    f = freq * (1.0 + depth * np.sin(TAU * rate * t)) if depth else np.full(n, freq)
    base = phase_of(f, n, sr)
    out = np.zeros(n)
    nyquist = sr / 2.0
    for ratio, amp, decay in partials:
        if freq * ratio >= nyquist * 0.95:
            continue
        part = amp * np.sin(base * ratio)
        if decay:
            part *= np.exp(-6.9 * t / decay)
        out += part
    return out


def soft_saw(freq, n, sr, brightness=0.5, harmonics=24):
    """Band-limited saw with a rolled-off top, the ground of pads and reeds."""
    partials = [(k, (1.0 / k) * brightness ** ((k - 1) / 4.0), None) for k in range(1, harmonics + 1)]
    return additive(freq, n, sr, partials)


# --- shaped noise ----------------------------------------------------------------------------

def shaped_noise(n, sr, rng, centre, width, frame=512):
    """Noise whose spectrum is a band around centre(t) Hz of width(t) Hz (both callables of the
    time in seconds), made frame by frame and overlap-added."""
    hop = frame // 4
    frames = n // hop + 4
    freqs = np.fft.rfftfreq(frame, 1.0 / sr)
    times = (np.arange(frames) * hop - frame / 2) / sr
    c = np.maximum(np.asarray([centre(max(t, 0.0)) for t in times]), 1.0)[:, None]
    w = np.maximum(np.asarray([width(max(t, 0.0)) for t in times]), 1.0)[:, None]
    mag = np.exp(-0.5 * ((freqs[None, :] - c) / w) ** 2)
    phases = rng.uniform(frames * len(freqs), 0.0, TAU).reshape(frames, len(freqs))
    spectra = mag * np.exp(1j * phases)
    blocks = np.fft.irfft(spectra, frame, axis=1) * np.hanning(frame)[None, :]
    out = np.zeros(frames * hop + frame)
    for i in range(frames):
        out[i * hop:i * hop + frame] += blocks[i]
    out = out[frame // 2:frame // 2 + n]
    peak = np.max(np.abs(out)) or 1.0
    return out / peak


def lowpass(x, sr, cutoff, order=2):
    """Zero-phase spectral low-pass with a smooth knee."""
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / sr)
    spec *= 1.0 / (1.0 + (f / cutoff) ** (2 * order))
    return np.fft.irfft(spec, len(x))


def highpass(x, sr, cutoff, order=2):
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / sr)
    ratio = np.where(f > 0, cutoff / np.maximum(f, 1e-9), 1e9)
    spec *= 1.0 / (1.0 + ratio ** (2 * order))
    return np.fft.irfft(spec, len(x))


# --- physical models -------------------------------------------------------------------------

def modal(n, sr, modes, excitation=None):
    """Struck body: damped sinusoids (frequency Hz, amplitude, decay seconds to -60 dB)."""
    t = seconds(n, sr)
    out = np.zeros(n)
    for freq, amp, decay in modes:
        if freq < sr / 2 * 0.95:
            out += amp * np.sin(TAU * freq * t) * np.exp(-6.9 * t / decay)
    if excitation is not None:
        m = min(len(excitation), n)
        out = np.convolve(out, excitation[:m])[:n]
    return out


def pluck(freq, n, sr, rng, damping=0.996, brightness=0.6):
    """Plucked string (a delay line with a soft averaging loss), run period by period."""
    period = max(2, int(round(sr / freq)))
    burst = rng.uniform(period)
    burst = brightness * burst + (1.0 - brightness) * np.convolve(burst, np.ones(4) / 4, "same")
    out = np.zeros(n + period + 1)
    out[:period] = burst
    pos = period
    while pos < n:
        end = min(pos + period, n)
        prev = out[pos - period:end - period + 1]
        out[pos:end] = damping * 0.5 * (prev[:-1] + prev[1:])
        pos = end
    return out[:n] - np.mean(out[:n])


# --- space -----------------------------------------------------------------------------------

def reverb(x, sr, rng, decay=1.8, damp_hz=4000.0, mix=0.25, pre_delay=0.012):
    """Convolution with a decaying noise tail whose top end dies sooner; returns len(x) + tail."""
    tail = samples(decay * 1.1, sr)
    t = seconds(tail, sr)
    ir = rng.uniform(tail) * np.exp(-6.9 * t / decay)
    ir = 0.6 * ir + 0.4 * lowpass(ir, sr, damp_hz, 1)
    ir = np.concatenate([np.zeros(samples(pre_delay, sr)), ir])
    ir /= np.sqrt(np.sum(ir ** 2)) or 1.0
    size = len(x) + len(ir)
    fft_n = 1 << (size - 1).bit_length()
    wet = np.fft.irfft(np.fft.rfft(x, fft_n) * np.fft.rfft(ir, fft_n), fft_n)[:size - 1]
    dry = np.concatenate([x, np.zeros(len(ir) - 1)])
    return (1.0 - mix) * dry + mix * wet


# --- output ----------------------------------------------------------------------------------

def soft_limit(x, drive):
    """Rounds the peaks off (tanh), so a short sound carries more level for the same peak."""
    peak = np.max(np.abs(x)) or 1.0
    return np.tanh(drive * x / peak) / np.tanh(drive)


def loudest_rms(x, sr, window=0.05):
    """RMS of the loudest `window` seconds: how loud a short cue sounds."""
    n = max(1, samples(window, sr))
    if len(x) <= n:
        return float(np.sqrt(np.mean(x * x)))
    return float(np.sqrt(np.convolve(x * x, np.ones(n) / n, mode="valid").max()))


def normalise_peak(x, peak_db):
    peak = np.max(np.abs(x)) or 1.0
    return x * (db(peak_db) / peak)


def write_wav(path, x, sr):
    """Mono 16-bit PCM; refuses a signal that would clip."""
    if np.max(np.abs(x)) > 1.0:
        raise ValueError(f"{path}: signal clips")
    pcm = np.round(x * 32767.0).astype("<i2")
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(sr)
        out.writeframes(pcm.tobytes())


def stats(x):
    """Peak and RMS in dBFS."""
    peak = float(np.max(np.abs(x))) or 1e-9
    rms = float(np.sqrt(np.mean(x ** 2))) or 1e-9
    return 20 * np.log10(peak), 20 * np.log10(rms)
