"""The game's sound cues: paper and wood for the cards, wooden keys for the interface, chimes for
captures and short kalimba phrases for the results. Each design is a function (sr, rng) -> signal.
"""
import numpy as np

import synth as s

SR = 44100


# --- shared voices ---------------------------------------------------------------------------

def wood_knock(sr, freq, length=0.18, hardness=1.0):
    """A knock on a wooden board: few inharmonic modes that die fast."""
    n = s.samples(length, sr)
    modes = [(freq, 1.0, 0.11 * length / 0.18), (freq * 2.31, 0.5 * hardness, 0.06),
             (freq * 3.87, 0.28 * hardness, 0.035), (freq * 5.9, 0.12 * hardness, 0.02)]
    return s.modal(n, sr, modes)


def paper_burst(sr, rng, length, low, high, attack=0.002, decay=None):
    """A rub of paper: band noise with crackle grains."""
    n = s.samples(length, sr)
    centre, width = (low + high) / 2, (high - low) / 2
    body = s.shaped_noise(n, sr, rng, lambda t: centre, lambda t: width)
    grains = np.zeros(n)
    count = max(1, int(length * 90))
    for _ in range(count):
        at = int(rng.value(0.0, 0.85) * n)
        grains[at] += rng.value(0.3, 1.0) * rng.choice([-1.0, 1.0])
    grains = s.highpass(grains, sr, 2500.0)
    env = s.env_ad(n, sr, attack, decay or length * 0.7)
    return (0.8 * body + 0.5 * grains / (np.max(np.abs(grains)) or 1.0)) * env


def swish(sr, rng, length, start_hz, end_hz, width_ratio=0.5, peak_at=0.35):
    """Air moving past a card: a band of noise that sweeps, swelling then fading."""
    n = s.samples(length, sr)

    def centre(t):
        return start_hz * (end_hz / start_hz) ** min(t / length, 1.0)

    body = s.shaped_noise(n, sr, rng, centre, lambda t: centre(t) * width_ratio)
    t = s.seconds(n, sr) / length
    env = np.where(t < peak_at, np.sin(0.5 * np.pi * t / peak_at) ** 2,
                   np.cos(0.5 * np.pi * np.clip((t - peak_at) / (1 - peak_at), 0, 1)) ** 2)
    return body * env


def key(sr, note, length, kind="marimba", level=1.0):
    """A tuned wooden or metal key."""
    f = s.midi_hz(note)
    n = s.samples(length, sr)
    if kind == "marimba":
        partials = [(1.0, 1.0, length * 0.8), (3.93, 0.35, length * 0.25), (9.2, 0.12, length * 0.08)]
    elif kind == "kalimba":
        partials = [(1.0, 1.0, length), (2.0, 0.08, length * 0.4), (5.93, 0.25, length * 0.12),
                    (13.1, 0.08, length * 0.04)]
    else:  # chime: a free metal bar
        partials = [(1.0, 1.0, length), (2.756, 0.55, length * 0.6), (5.404, 0.32, length * 0.35),
                    (8.933, 0.16, length * 0.2)]
    x = s.additive(f, n, sr, partials)
    click = s.env_ad(n, sr, 0.0005, 0.004) * s.highpass(np.sin(s.TAU * f * 7.1 * s.seconds(n, sr)), sr, 1000)
    return level * (x * s.env_ad(n, sr, 0.001, length) + 0.15 * click)


def place(parts, sr):
    """Mixes (time seconds, signal) parts into one buffer."""
    end = max(s.samples(t, sr) + len(x) for t, x in parts)
    out = np.zeros(end)
    for t, x in parts:
        i = s.samples(t, sr) if t > 0 else 0
        out[i:i + len(x)] += x
    return out


def room(x, sr, rng, decay=0.5, mix=0.18):
    return s.reverb(x, sr, rng, decay=decay, damp_hz=5000.0, mix=mix)


# --- the cues --------------------------------------------------------------------------------

def card_deal(variant):
    def make(sr, rng):
        # A card slid off the deck: a quick swish ending in a soft paper snap.
        pitch = [1.0, 1.12, 0.9][variant]
        x = place([(0.0, 0.5 * swish(sr, rng, 0.16, 1800 * pitch, 5200 * pitch, 0.45, 0.6)),
                   (0.13, 0.9 * paper_burst(sr, rng, 0.05, 2500 * pitch, 7000, 0.0008, 0.03)),
                   (0.135, 0.25 * wood_knock(sr, 260 * pitch, 0.09, 0.5))], sr)
        return room(x, sr, rng, 0.35, 0.12)
    return make


def card_place(variant):
    def make(sr, rng):
        # A card laid on the wooden board: a slap of paper on a low knock.
        f = [190.0, 172.0, 212.0][variant]
        x = place([(0.0, 0.35 * swish(sr, rng, 0.07, 1500, 3500, 0.5, 0.8)),
                   (0.06, 1.0 * wood_knock(sr, f, 0.22, 0.8)),
                   (0.06, 0.7 * paper_burst(sr, rng, 0.06, 1200, 5500, 0.0005, 0.03))], sr)
        return room(x, sr, rng, 0.45, 0.16)
    return make


def card_select(variant):
    def make(sr, rng):
        # A card lifted from the hand: a short rising brush and a light tap.
        p = [1.0, 1.08, 0.93][variant]
        x = place([(0.0, 0.6 * swish(sr, rng, 0.11, 2200 * p, 4800 * p, 0.4, 0.5)),
                   (0.07, 0.35 * key(sr, 84 + [0, 2, -3][variant], 0.12, "marimba"))], sr)
        return room(x, sr, rng, 0.3, 0.12)
    return make


def card_flip(variant):
    def make(sr, rng):
        # A card turned face up: two snaps of the edge and the air between them.
        p = [1.0, 1.1, 0.92][variant]
        x = place([(0.0, 0.7 * paper_burst(sr, rng, 0.03, 3000 * p, 8000, 0.0005, 0.02)),
                   (0.01, 0.45 * swish(sr, rng, 0.12, 2500 * p, 1500 * p, 0.6, 0.4)),
                   (0.12, 0.9 * paper_burst(sr, rng, 0.04, 2000 * p, 6500, 0.0005, 0.025))], sr)
        return room(x, sr, rng, 0.3, 0.12)
    return make


def card_spin(sr, rng):
    # The card's flight to the board: a soft whoosh rising and falling.
    x = swish(sr, rng, 0.42, 600, 2400, 0.7, 0.45)
    x += 0.3 * swish(sr, rng, 0.42, 2400, 900, 0.3, 0.55)
    return room(x, sr, rng, 0.4, 0.15)


def card_focus(sr, rng):
    # A fingertip on a card: a soft paper tick, rounded so that it reads over the battle music.
    x = place([(0.0, paper_burst(sr, rng, 0.05, 3500, 9000, 0.0005, 0.03)),
               (0.0, 0.45 * wood_knock(sr, 900, 0.06, 0.3))], sr)
    return room(s.soft_limit(x, 3.0), sr, rng, 0.2, 0.1)


def card_deselect(sr, rng):
    # The card sinks back: a falling brush.
    x = place([(0.0, 0.7 * swish(sr, rng, 0.13, 4200, 1600, 0.45, 0.3)),
               (0.08, 0.3 * key(sr, 76, 0.12, "marimba"))], sr)
    return room(x, sr, rng, 0.3, 0.12)


def card_inspect(sr, rng):
    # Bringing a card close: a page drawn out and a low airy lift.
    x = place([(0.0, 0.6 * swish(sr, rng, 0.34, 900, 3800, 0.6, 0.55)),
               (0.05, 0.5 * paper_burst(sr, rng, 0.25, 2500, 7000, 0.03, 0.2)),
               (0.22, 0.3 * key(sr, 81, 0.5, "kalimba"))], sr)
    return room(x, sr, rng, 0.6, 0.2)


def menu_focus(sr, rng):
    # Hovering a menu plate: a small high wood tick, rounded so that it reads over the menu music.
    x = place([(0.0, 0.8 * key(sr, 91, 0.11, "marimba")), (0.0, 0.3 * wood_knock(sr, 1400, 0.04, 0.2))], sr)
    return room(s.soft_limit(x, 4.0), sr, rng, 0.2, 0.1)


def ui_confirm(sr, rng):
    # Two rising wooden notes.
    x = place([(0.0, key(sr, 79, 0.22, "marimba")), (0.07, key(sr, 86, 0.3, "marimba"))], sr)
    return room(x, sr, rng, 0.45, 0.18)


def ui_back(sr, rng):
    # The same wood, falling and softer.
    x = place([(0.0, 0.9 * key(sr, 81, 0.2, "marimba")), (0.07, 0.8 * key(sr, 74, 0.28, "marimba"))], sr)
    return room(x, sr, rng, 0.45, 0.18)


def capture_charge(sr, rng):
    # A side wins its comparison: a short rising shimmer before the chime.
    n = s.samples(0.32, sr)
    t = s.seconds(n, sr)
    f = s.midi_hz(81) * 2.0 ** (t / 0.32 * 7 / 12)
    x = 0.5 * np.sin(s.phase_of(f, n, sr)) + 0.2 * np.sin(2.0 * s.phase_of(f, n, sr))
    x *= s.env_adsr(n, sr, 0.05, 0.1, 0.7, 0.12, 0.2)
    x += 0.25 * swish(sr, rng, 0.32, 3000, 8000, 0.3, 0.8)
    return room(x, sr, rng, 0.6, 0.22)


def card_capture(sr, rng):
    # A card changes sides: a bright metal chime, a fifth and an octave over it.
    x = place([(0.0, key(sr, 88, 1.1, "chime")), (0.045, 0.6 * key(sr, 95, 0.9, "chime")),
               (0.09, 0.45 * key(sr, 100, 0.8, "chime")),
               (0.0, 0.3 * paper_burst(sr, rng, 0.05, 2000, 6000, 0.0005, 0.03))], sr)
    # The payoff: rounded so that it sounds louder than the shimmer that leads to it.
    return room(s.soft_limit(x, 2.5), sr, rng, 1.2, 0.28)


def capture_miss(sr, rng):
    # A comparison that changes nothing: a muted, low wooden thunk, faded so it ends on silence.
    x = place([(0.0, wood_knock(sr, 150, 0.2, 0.3)), (0.0, 0.4 * key(sr, 62, 0.2, "marimba"))], sr)
    x = s.fade_edges(x, sr, 0.0005, 0.06)
    return room(s.lowpass(x, sr, 1800.0), sr, rng, 0.35, 0.12)


def turn_transition(sr, rng):
    # The rival's turn: a low kalimba call under a breath of air.
    x = place([(0.0, 0.4 * swish(sr, rng, 0.5, 500, 1400, 0.6, 0.5)),
               (0.08, key(sr, 62, 0.9, "kalimba")), (0.2, 0.7 * key(sr, 69, 0.8, "kalimba"))], sr)
    return room(x, sr, rng, 1.0, 0.25)


def phrase(notes, kind, gap, tail, sr):
    parts = [(i * gap, (0.85 ** i) * key(sr, note, tail, kind)) for i, note in enumerate(notes)]
    return place(parts, sr)


def pad_chord(sr, notes, length, brightness=0.35):
    n = s.samples(length, sr)
    x = sum(s.soft_saw(s.midi_hz(m), n, sr, brightness, 12) for m in notes)
    return s.lowpass(x, sr, 2500.0) * s.env_adsr(n, sr, 0.25, 0.3, 0.7, length * 0.5, length * 0.45)


def result_win(sr, rng):
    # Victory: a rising major kalimba run landing on a held chord and a chime.
    x = place([(0.0, phrase([72, 76, 79, 84], "kalimba", 0.12, 1.2, sr)),
               (0.36, 0.25 * pad_chord(sr, [60, 64, 67, 72], 1.8)),
               (0.48, 0.55 * key(sr, 91, 1.4, "chime"))], sr)
    return room(x, sr, rng, 1.4, 0.28)


def result_loss(sr, rng):
    # Defeat: a slow falling minor line over a low, dim chord.
    x = place([(0.0, phrase([69, 67, 64, 62], "kalimba", 0.22, 1.2, sr)),
               (0.2, 0.25 * pad_chord(sr, [50, 57, 60, 65], 2.0, 0.25)),
               (0.9, 0.6 * key(sr, 57, 1.3, "marimba"))], sr)
    return room(x, sr, rng, 1.5, 0.3)


def result_draw(sr, rng):
    # A draw: a question and an unfinished answer, resting on a suspended chord.
    x = place([(0.0, phrase([67, 72, 74], "kalimba", 0.16, 1.1, sr)),
               (0.55, phrase([72, 67], "kalimba", 0.2, 1.1, sr)),
               (0.3, 0.22 * pad_chord(sr, [55, 60, 62, 67], 1.8, 0.3))], sr)
    return room(x, sr, rng, 1.3, 0.28)


def joken_win(sr, rng):
    # The opening throw is won: a quick bright upward flourish.
    x = place([(0.0, phrase([76, 79, 83, 88], "marimba", 0.06, 0.4, sr)),
               (0.22, 0.45 * key(sr, 95, 0.8, "chime"))], sr)
    return room(x, sr, rng, 0.8, 0.22)


def match_start(sr, rng):
    # The entrance: a drum swell of wood under a rising fifth and a chime.
    roll = place([(i * 0.045, (0.3 + 0.7 * i / 11) * wood_knock(sr, 120 + 6 * i, 0.16, 0.4)) for i in range(12)], sr)
    x = place([(0.0, 0.6 * roll), (0.0, 0.35 * swish(sr, rng, 0.6, 400, 2500, 0.7, 0.9)),
               (0.55, phrase([62, 69, 74], "kalimba", 0.1, 1.0, sr)),
               (0.75, 0.5 * key(sr, 86, 1.0, "chime")),
               (0.55, 0.22 * pad_chord(sr, [50, 57, 62, 69], 1.3, 0.3))], sr)
    return room(x, sr, rng, 1.2, 0.25)


# Cue id -> (design, gain in dB that the game adds, peak wanted after that gain, dBFS).
# The file's own peak is the wanted peak less the game's gain (the game also takes 3 dB off).
CUES = {
    "joken_win": (joken_win, 0, -4.0),
    "menu_focus": (menu_focus, -10, -12.0),
    "match_start": (match_start, 0, -5.0),
    "card_focus": (card_focus, 0, -6.0),
    "card_deal": (card_deal(0), 5, -10.0),
    "card_spin": (card_spin, 4, -10.0),
    "capture_charge": (capture_charge, 0, -13.0),
    "ui_confirm": (ui_confirm, -6, -8.0),
    "ui_back": (ui_back, -8, -10.0),
    "card_select": (card_select(0), 0, -10.0),
    "card_deselect": (card_deselect, 0, -11.0),
    "card_inspect": (card_inspect, 0, -9.0),
    "card_flip": (card_flip(0), 6, -10.0),
    "card_place": (card_place(0), 0, -6.0),
    "card_capture": (card_capture, -6, -5.0),
    "capture_miss": (capture_miss, -6, -9.0),
    "turn_transition": (turn_transition, 0, -7.0),
    "result_win": (result_win, 0, -4.0),
    "result_loss": (result_loss, 0, -4.0),
    "result_draw": (result_draw, 0, -4.0),
}

VARIANTS = {"card_deal": card_deal, "card_place": card_place, "card_select": card_select,
            "card_flip": card_flip}


def all_cues():
    """(file stem, design, file peak dBFS) for every cue file, in a fixed order."""
    out = []
    for cue, (design, gain, wanted) in CUES.items():
        file_peak = min(-1.0, wanted - (gain - 3.0))
        out.append((cue, design, file_peak))
        if cue in VARIANTS:
            for v in (1, 2):
                out.append((f"{cue}_0{v + 1}", VARIANTS[cue](v), file_peak))
    return out
