"""The game's music: a calm menu track and one battle track per scenario, composed here from
modes, chord progressions and seeded melodies, and played by the synthesiser's instruments
(plucked viola, fife, kalimba, marimba, pads, zabumba, triangle, shaker, hand drum, bells).

Each track is an exact loop: notes and reverb that ring past the end are folded back onto the
start, so the last sample leads into the first without a seam.
"""
from dataclasses import dataclass, field

import numpy as np

import cues
import synth as s

SR = 24000

MODES = {
    "ionian": [0, 2, 4, 5, 7, 9, 11],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "phrygian": [0, 1, 3, 5, 7, 8, 10],
    "lydian": [0, 2, 4, 6, 7, 9, 11],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "aeolian": [0, 2, 3, 5, 7, 8, 10],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
}


@dataclass
class Track:
    bpm: float
    bars: int
    root: int                      # MIDI note of the tonic
    mode: str
    progression: list              # scale degree (0-based) of each bar's chord, cycled
    layers: list                   # (layer function, loudness in dBFS RMS)
    melody_range: tuple = (0, 9)   # scale steps above the tonic an octave up
    reverb: float = 2.2
    reverb_mix: float = 0.28
    seed_offset: int = 0
    extra: dict = field(default_factory=dict)

    @property
    def beat(self):
        return 60.0 / self.bpm

    @property
    def length(self):
        return self.bars * 4 * self.beat


class Score:
    """Helpers the layers use to pick notes."""

    def __init__(self, track):
        self.track = track
        self.scale = MODES[track.mode]

    def degree(self, step, octave=0):
        """MIDI note of a scale step counted from the tonic (may be negative or past 7)."""
        o, d = divmod(step, 7)
        return self.track.root + 12 * (o + octave) + self.scale[d]

    def chord(self, bar, size=3):
        root = self.track.progression[bar % len(self.track.progression)]
        return [root + 2 * i for i in range(size)]  # stacked thirds, in scale steps


# --- instruments: each returns a signal for (midi, duration seconds, velocity) --------------

def viola(rng, note, dur, vel):
    f = s.midi_hz(note)
    n = s.samples(dur + 0.8, SR)
    x = s.pluck(f, n, SR, rng, damping=0.997, brightness=0.55)
    # second course a hair sharp, as on a doubled-string viola
    x += 0.6 * s.pluck(f * 1.003, n, SR, rng, damping=0.997, brightness=0.45)
    x = s.lowpass(x, SR, 3800.0)
    return vel * x * s.env_adsr(n, SR, 0.002, 0.1, 0.8, 0.5, dur + 0.2)


def fife(rng, note, dur, vel):
    f = s.midi_hz(note)
    n = s.samples(dur + 0.25, SR)
    partials = [(1, 1.0, None), (2, 0.28, None), (3, 0.12, None), (4, 0.04, None)]
    x = s.additive(f, n, SR, partials, vibrato=(5.2, 0.006 if dur > 0.4 else 0.0))
    breath = s.shaped_noise(n, SR, rng, lambda t: f * 2.0, lambda t: f * 0.8)
    env = s.env_adsr(n, SR, 0.04, 0.08, 0.8, 0.15, dur)
    return vel * (x + 0.12 * breath) * env


def kalimba(rng, note, dur, vel):
    return vel * cues.key(SR, note, max(0.8, dur * 1.5), "kalimba")


def marimba(rng, note, dur, vel):
    return vel * cues.key(SR, note, max(0.5, dur * 1.2), "marimba")


def bell(rng, note, dur, vel):
    # Low church-like bell: hum, prime, minor third, fifth and octave partials.
    f = s.midi_hz(note)
    n = s.samples(max(dur, 3.5), SR)
    partials = [(0.5, 0.6, 4.0), (1.0, 1.0, 3.0), (1.19, 0.45, 2.2), (1.5, 0.3, 1.8),
                (2.0, 0.35, 1.5), (2.52, 0.15, 1.0), (3.0, 0.1, 0.8)]
    return vel * s.additive(f, n, SR, partials) * s.env_ad(n, SR, 0.003, max(dur, 3.5))


def pad(rng, notes, dur, vel, brightness=0.35, cutoff=1800.0):
    n = s.samples(dur + 1.2, SR)
    x = np.zeros(n)
    for i, m in enumerate(notes):
        detune = 1.0 + 0.002 * (i - len(notes) / 2)
        x += s.soft_saw(s.midi_hz(m) * detune, n, SR, brightness, 14)
    x = s.lowpass(x, SR, cutoff)
    return vel * x / len(notes) * s.env_adsr(n, SR, 0.6, 0.4, 0.85, 1.1, dur)


def bass(rng, note, dur, vel):
    # A round plucked bass with a touch of the berimbau's twang.
    f = s.midi_hz(note)
    n = s.samples(dur + 0.4, SR)
    t = s.seconds(n, SR)
    glide = f * (1.0 + 0.02 * np.exp(-t / 0.03))
    ph = s.phase_of(glide, n, SR)
    x = np.sin(ph) + 0.3 * np.sin(2 * ph) + 0.1 * np.sin(3 * ph)
    return vel * x * s.env_adsr(n, SR, 0.004, 0.2, 0.55, 0.2, dur)


def zabumba(rng, vel, open_hit=True):
    n = s.samples(0.45, SR)
    t = s.seconds(n, SR)
    f = 56.0 + 60.0 * np.exp(-t / 0.03)
    body = np.sin(s.phase_of(f, n, SR)) * s.env_ad(n, SR, 0.001, 0.4 if open_hit else 0.15)
    skin = s.lowpass(rng.uniform(n), SR, 900.0) * s.env_ad(n, SR, 0.0005, 0.04)
    return vel * (body + 0.5 * skin)


def rim(rng, vel):
    n = s.samples(0.08, SR)
    return vel * s.modal(n, SR, [(1800, 0.6, 0.03), (2900, 0.4, 0.02), (820, 0.5, 0.04)])


def triangle(rng, vel, open_hit=True):
    n = s.samples(0.7 if open_hit else 0.09, SR)
    d = 0.6 if open_hit else 0.06
    return vel * s.modal(n, SR, [(1870, 0.5, d), (4730, 0.45, d * 0.8), (7420, 0.3, d * 0.6),
                                 (9350, 0.2, d * 0.5)])


def shaker(rng, vel, length=0.07):
    n = s.samples(length, SR)
    x = s.highpass(rng.uniform(n), SR, 5000.0)
    return vel * x * s.env_adsr(n, SR, length * 0.3, 0.01, 0.6, length * 0.5, length * 0.4)


def hand_drum(rng, vel, pitch=1.0, slap=False):
    n = s.samples(0.4, SR)
    t = s.seconds(n, SR)
    f = 110.0 * pitch * (1.0 + 0.25 * np.exp(-t / 0.02))
    x = np.sin(s.phase_of(f, n, SR)) * s.env_ad(n, SR, 0.001, 0.3)
    x += 0.4 * np.sin(s.phase_of(f * 1.58, n, SR)) * s.env_ad(n, SR, 0.001, 0.12)
    if slap:
        x += 0.6 * s.highpass(rng.uniform(n), SR, 1500) * s.env_ad(n, SR, 0.0005, 0.03)
    return vel * x


def agogo(rng, vel, high=True):
    n = s.samples(0.5, SR)
    f = 880.0 if high else 660.0
    return vel * s.modal(n, SR, [(f, 0.8, 0.45), (f * 2.7, 0.3, 0.2), (f * 5.1, 0.15, 0.1)])


# --- layers: each adds its events to the mix -------------------------------------------------

class Mix:
    def __init__(self, track, rng):
        self.track = track
        self.rng = rng
        self.score = Score(track)
        self.loop = s.samples(track.length, SR)
        self.buf = np.zeros(self.loop + s.samples(8.0, SR))

    def add(self, beat_time, signal, level=1.0):
        i = s.samples(beat_time * self.track.beat, SR) if beat_time > 0 else 0
        end = min(len(self.buf), i + len(signal))
        self.buf[i:end] += level * signal[:end - i]

    def humanise(self, amount=0.01):
        return self.rng.value(-amount, amount)


def chord_pad(mix, level, octave=-1, size=4, brightness=0.35, cutoff=1800.0, bars_per_chord=1):
    sc = mix.score
    for bar in range(0, mix.track.bars, bars_per_chord):
        notes = [sc.degree(d, octave) for d in sc.chord(bar, size)]
        sig = pad(mix.rng, notes, bars_per_chord * 4 * mix.track.beat, 1.0, brightness, cutoff)
        mix.add(bar * 4, sig, level)


def bass_line(mix, level, pattern=((0, 0, 1.5), (1.5, 0, 0.5), (2, 4, 1.5), (3.5, 0, 0.5))):
    """pattern: (beat in bar, chord step offset, length in beats)."""
    sc = mix.score
    for bar in range(mix.track.bars):
        root = sc.chord(bar)[0]
        for beat, offset, length in pattern:
            note = sc.degree(root + offset, -1)
            mix.add(bar * 4 + beat, bass(mix.rng, note, length * mix.track.beat, 1.0), level)


def arpeggio(mix, level, instrument, octave=0, steps=(0, 1, 2, 1, 0, 2, 1, 2), per_beat=2,
             accent=1.0, every=1):
    sc = mix.score
    dur = mix.track.beat / per_beat
    for bar in range(mix.track.bars):
        if bar % every:
            continue
        chord = sc.chord(bar, 3)
        for i, k in enumerate(steps):
            beat = i / per_beat
            vel = (accent if i % per_beat == 0 else 0.7) * (0.9 + 0.1 * mix.rng.value())
            note = sc.degree(chord[k % 3] + 7 * (k // 3), octave)
            mix.add(bar * 4 + beat + mix.humanise(0.008), instrument(mix.rng, note, dur * 1.6, vel), level)


def make_phrase(mix, bar0, bars, rhythm, low, high, end_on_tonic):
    """A seeded melody over `bars` bars, shaped as an arch: chord tones on the strong beats,
    steps between them, and never the same note three times running."""
    sc = mix.score
    events = []
    total = bars * len(rhythm)
    step = low + (high - low) // 3
    history = []

    def target(i):
        return low + (high - low) * (0.3 + 0.45 * np.sin(np.pi * i / max(total - 1, 1)))

    for b in range(bars):
        chord = sc.chord(bar0 + b, 3)
        for k, (beat, length) in enumerate(rhythm):
            i = b * len(rhythm) + k
            goal = target(i)
            repeated = len(history) >= 2 and history[-1] == history[-2]
            if beat in (0, 2):
                options = [c + 7 * o for c in chord for o in (-1, 0, 1) if low <= c + 7 * o <= high]
                options = [c for c in options if not (repeated and c == step)] or options
                step = min(options, key=lambda c: abs(c - step) + 0.6 * abs(c - goal) + mix.rng.value(0, 1.5))
            else:
                toward = 1 if goal > step else -1
                move = mix.rng.choice([toward, toward, toward, -toward, 2 * toward, 0 if not repeated else toward])
                step = int(np.clip(step + move, low, high))
            history.append(step)
            events.append((b * 4 + beat, step, length))
    if end_on_tonic and events:
        beat, _, length = events[-1]
        events[-1] = (beat, 7 if high >= 7 else 0, max(length, 1.5))
    return events


def melody(mix, level, instrument, rhythm, octave=1, form="AABA", phrase_bars=4, rest_bars=()):
    lo, hi = mix.track.melody_range
    phrases = {}
    bar = 0
    while bar < mix.track.bars:
        for part_index, part in enumerate(form):
            if bar >= mix.track.bars:
                break
            last = bar + phrase_bars >= mix.track.bars
            key = part + ("'" if last else "")
            if key not in phrases:
                phrases[key] = make_phrase(mix, bar, phrase_bars, rhythm, lo, hi, last or part == "A")
            if (bar // phrase_bars) not in rest_bars:
                for beat, step, length in phrases[key]:
                    note = mix.score.degree(step, octave)
                    vel = 0.85 + 0.15 * mix.rng.value()
                    mix.add(bar * 4 + beat + mix.humanise(0.01),
                            instrument(mix.rng, note, length * mix.track.beat, vel), level)
            bar += phrase_bars


def groove(mix, level, hits):
    """hits: (beat within the bar, voice function(rng) -> signal, velocity), every bar."""
    for bar in range(mix.track.bars):
        for beat, voice, vel in hits:
            mix.add(bar * 4 + beat + mix.humanise(0.006), voice(mix.rng), level * vel)


def crickets(mix, level, rate=0.6):
    """Night insects: short high chirp trains scattered over the loop."""
    total = mix.track.length
    t = 0.0
    while t < total:
        n = s.samples(0.25, SR)
        tt = s.seconds(n, SR)
        f = mix.rng.value(4200, 5200)
        chirp = np.sin(s.TAU * f * tt) * (0.5 + 0.5 * np.sin(s.TAU * 32 * tt)) ** 4
        chirp *= s.env_adsr(n, SR, 0.02, 0.02, 1.0, 0.05, 0.18)
        mix.add(t / mix.track.beat, chirp, level * mix.rng.value(0.4, 1.0))
        t += mix.rng.value(0.4, 1.6) / rate


def wind(mix, level):
    """A slow low wind over the whole loop (its end overlaps its start in the fold)."""
    n = mix.loop + s.samples(4.0, SR)
    base = mix.rng.value(0, 6.28)

    def centre(t):
        return 380 + 160 * np.sin(s.TAU * t / mix.track.length * 3 + base)

    x = s.shaped_noise(n, SR, mix.rng, centre, lambda t: 140.0, frame=2048)
    swell = 0.6 + 0.4 * np.sin(s.TAU * s.seconds(n, SR) / mix.track.length * 4 + base) ** 2
    # Equal-power cross-fade: the fade-out past the end lands on the fade-in at the start.
    overlap = n - mix.loop
    ramp = 0.5 * np.pi * np.arange(overlap) / overlap
    swell[:overlap] *= np.sin(ramp)
    swell[mix.loop:] *= np.cos(ramp)
    mix.buf[:n] += level * x * swell


# --- the tracks ------------------------------------------------------------------------------

def soft_limit(x, knee=s.db(-7.0), ceiling=s.db(-1.5)):
    """Rounds off the rare transients above the knee so they stay under the ceiling."""
    mag = np.abs(x)
    over = mag > knee
    room = ceiling - knee
    squeezed = knee + room * np.tanh((mag - knee) / room)
    return np.where(over, np.sign(x) * squeezed, x)


def render(track, rng):
    """Each layer is played alone and set to its own loudness (dBFS RMS over the loop), then the
    layers are summed, put in a room and folded into an exact loop."""
    dry = None
    for layer, level_db in track.layers:
        mix = Mix(track, rng)
        layer(mix, 1.0)
        rms = np.sqrt(np.mean(mix.buf[:mix.loop] ** 2)) or 1.0
        part = mix.buf * (s.db(level_db) / rms)
        dry = part if dry is None else dry + part
    wet = s.reverb(dry, SR, rng, decay=track.reverb, damp_hz=3500.0, mix=track.reverb_mix)
    loop = mix.loop
    out = wet[:loop].copy()
    # Fold everything that rings past the end back onto the start: an exact loop.
    rest = wet[loop:]
    for k in range(0, len(rest), loop):
        piece = rest[k:k + loop]
        out[:len(piece)] += piece
    # Take out the rumble no speaker plays; a whole-loop filter, so it wraps round the seam too.
    out = s.highpass(out, SR, 35.0)
    rms = np.sqrt(np.mean(out ** 2)) or 1.0
    out = soft_limit(out * s.db(track.extra.get("rms_db", -19.0)) / rms)
    peak = np.max(np.abs(out))
    if peak > s.db(-1.0):
        out *= s.db(-1.0) / peak
    return out


def layer(function, level_db, **options):
    """One layer of a track: what it plays and how loud it sits (dBFS RMS over the loop)."""
    return (lambda mix, level: function(mix, level, **options)), level_db


def _menu():
    # The menu: a calm Lydian night, pad and viola under a sparse kalimba, crickets far off.
    return Track(
        bpm=66, bars=16, root=55, mode="lydian", progression=[0, 1, 5, 0, 4, 1, 5, 4],
        melody_range=(0, 9), reverb=3.0, reverb_mix=0.36, extra={"rms_db": -21.0},
        layers=[
            layer(chord_pad, -25, octave=-1, size=4, brightness=0.3, cutoff=1400.0),
            layer(arpeggio, -23, instrument=viola, steps=(0, 1, 2, 3, 2, 1), per_beat=1.5),
            layer(melody, -19, instrument=kalimba, rhythm=((0, 1.5), (1.5, 0.5), (2, 2)), rest_bars=(1,)),
            layer(crickets, -38, rate=0.5),
        ])


def _forest():
    # Into the forest by torchlight: a baião stride, a fife tune over the viola.
    return Track(
        bpm=104, bars=24, root=50, mode="mixolydian", progression=[0, 0, 6, 3, 0, 4, 6, 0],
        melody_range=(0, 10), reverb=1.8, reverb_mix=0.22,
        layers=[
            layer(groove, -22, hits=[(0, lambda r: zabumba(r, 1.0), 1.0), (1.5, lambda r: zabumba(r, 0.7, False), 0.8),
                                     (2, lambda r: zabumba(r, 0.9), 0.9), (3, lambda r: rim(r, 1.0), 0.5),
                                     (3.5, lambda r: zabumba(r, 0.6, False), 0.6)]),
            layer(groove, -31, hits=[(b / 2, (lambda r, o=(b % 4 == 3): triangle(r, 1.0, o)), 0.5 + 0.4 * (b % 2))
                                     for b in range(8)]),
            layer(groove, -35, hits=[(b / 4, lambda r: shaker(r, 1.0), 0.4 + 0.3 * (b % 2)) for b in range(16)]),
            layer(bass_line, -24),
            layer(arpeggio, -25, instrument=viola, steps=(0, 2, 1, 2, 0, 2, 1, 2), per_beat=2),
            layer(melody, -19, instrument=fife, rest_bars=(2,),
                  rhythm=((0, 0.75), (0.75, 0.75), (1.5, 0.5), (2, 1), (3, 0.5), (3.5, 0.5))),
        ])


def _ruins():
    # Ruins under blue fire: a Phrygian hand-drum pulse, a marimba ostinato and a low fife.
    return Track(
        bpm=84, bars=20, root=52, mode="phrygian", progression=[0, 1, 0, 6, 0, 1, 5, 6],
        melody_range=(-2, 7), reverb=2.8, reverb_mix=0.32,
        layers=[
            layer(chord_pad, -26, octave=-1, size=3, brightness=0.25, cutoff=1100.0, bars_per_chord=2),
            layer(groove, -22, hits=[(0, lambda r: hand_drum(r, 1.0, 0.8), 1.0), (1.5, lambda r: hand_drum(r, 0.6, 1.2, True), 0.6),
                                     (2, lambda r: hand_drum(r, 0.8, 0.8), 0.8), (2.75, lambda r: hand_drum(r, 0.5, 1.2, True), 0.5),
                                     (3.5, lambda r: hand_drum(r, 0.6, 1.0), 0.6)]),
            layer(groove, -33, hits=[(1, lambda r: agogo(r, 1.0, True), 0.5), (3, lambda r: agogo(r, 1.0, False), 0.5)]),
            layer(groove, -37, hits=[(b + 0.5, lambda r: shaker(r, 1.0, 0.12), 0.6 + 0.4 * (b % 2)) for b in range(4)]),
            layer(arpeggio, -24, instrument=marimba, steps=(0, 1, 2, 1, 3, 1, 2, 1), per_beat=2),
            layer(bass_line, -25, pattern=((0, 0, 2.5), (2.5, 0, 0.5), (3, 1, 1))),
            layer(melody, -20, instrument=fife, octave=1, rest_bars=(0, 3),
                  rhythm=((0, 1.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5))),
        ])


def _canopy():
    # Night in the treetops: a kalimba ostinato, a lamplit pad, crickets and a shaker.
    return Track(
        bpm=92, bars=24, root=53, mode="lydian", progression=[0, 1, 0, 4, 5, 1, 2, 4],
        melody_range=(0, 9), reverb=2.4, reverb_mix=0.3,
        layers=[
            layer(chord_pad, -26, octave=-1, size=4, brightness=0.3, cutoff=1500.0, bars_per_chord=2),
            layer(arpeggio, -23, instrument=kalimba, steps=(0, 2, 4, 2, 1, 3, 4, 2), per_beat=2),
            layer(groove, -34, hits=[(b / 2, lambda r: shaker(r, 1.0, 0.09), 0.5 + 0.4 * (b % 2)) for b in range(8)]),
            layer(groove, -25, hits=[(0, lambda r: hand_drum(r, 1.0, 0.9), 0.8), (2.5, lambda r: hand_drum(r, 0.6, 1.1), 0.6),
                                     (3, lambda r: hand_drum(r, 0.7, 0.9), 0.6)]),
            layer(bass_line, -26, pattern=((0, 0, 1.5), (1.5, 4, 1), (3, 2, 1))),
            layer(melody, -20, instrument=marimba, rest_bars=(1, 4),
                  rhythm=((0, 1), (1, 0.5), (1.5, 1), (2.5, 0.5), (3, 1))),
            layer(crickets, -37, rate=1.2),
        ])


def _cemetery():
    # The cemetery: a slow heartbeat drum, tolling bells, wind, a sparse minor fife and a far-off
    # music box.
    return Track(
        bpm=66, bars=16, root=50, mode="harmonic", progression=[0, 0, 5, 4, 0, 3, 1, 4],
        melody_range=(-1, 7), reverb=3.4, reverb_mix=0.38,
        layers=[
            layer(chord_pad, -26, octave=-1, size=3, brightness=0.22, cutoff=900.0),
            layer(groove, -24, hits=[(0, lambda r: zabumba(r, 1.0), 1.0), (0.5, lambda r: zabumba(r, 0.6, False), 0.6),
                                     (2, lambda r: hand_drum(r, 0.5, 0.7), 0.5)]),
            layer(arpeggio, -24, instrument=bell, octave=-1, steps=(0, 2), per_beat=0.5, every=2),
            layer(arpeggio, -29, instrument=marimba, steps=(0, 1, 2, 1, 0, 1, 2, 3), per_beat=2),
            # a far-off music box, one high note every other bar
            layer(arpeggio, -31, instrument=kalimba, octave=2, steps=(2, 1), per_beat=0.5, every=2),
            layer(bass_line, -27, pattern=((0, 0, 3), (3, 4, 1))),
            layer(melody, -20, instrument=fife, rest_bars=(0, 2), rhythm=((0, 2), (2, 1), (3, 1))),
            layer(wind, -29),
        ])


TRACKS = {
    "menu": _menu(),
    "scenario_1": _forest(),
    "scenario_2": _ruins(),
    "scenario_3": _canopy(),
    "scenario_4": _cemetery(),
}
