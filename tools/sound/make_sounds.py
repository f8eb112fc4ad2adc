#!/usr/bin/python3
"""Writes every sound of the game: the cues to assets/current/audio/sfx/ (IMA ADPCM WAV where that
stays clean, else PCM) and the music tracks to assets/current/audio/ (IMA ADPCM WAV).
Deterministic: each sound is seeded from its own name.

Usage: make_sounds.py [--only NAME ...] [--out DIR]
Run with Debian's /usr/bin/python3 (python3-numpy).
"""
import argparse
import pathlib
import subprocess
import sys
import wave
import zlib

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import cues  # noqa: E402
import music  # noqa: E402
import synth as s  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]


def seed_of(name):
    return zlib.crc32(name.encode("utf-8"))


def trim_tail(x, floor_db=-66.0):
    """Drops the inaudible end of a reverb tail (below floor_db of the peak, held 10 ms)."""
    level = np.abs(x) / (np.max(np.abs(x)) or 1.0)
    loud = np.nonzero(level > s.db(floor_db))[0]
    end = int(loud[-1]) + s.samples(0.01, cues.SR) if len(loud) else len(x)
    return x[:min(end, len(x))]


def seam_report(x):
    """How the loop's end meets its start, against the track's own sample-to-sample steps."""
    steps = np.abs(np.diff(x))
    seam = abs(float(x[0] - x[-1]))
    return seam, float(np.percentile(steps, 99.9))


def write_adpcm(path, x, sr):
    """IMA ADPCM in WAV (a quarter of 16-bit PCM, which the game's loader reads), through sox,
    which writes the fact chunk that keeps the sound's exact length (loops close without a gap).
    Answers the coding's signal-to-noise ratio in dB."""
    pcm = path.with_suffix(".pcm.wav")
    decoded = path.with_suffix(".decoded.wav")
    s.write_wav(pcm, x, sr)
    try:
        subprocess.run(["sox", str(pcm), "-e", "ima-adpcm", str(path)], check=True)
        subprocess.run(["sox", str(path), "-e", "signed", "-b", "16", str(decoded)], check=True)
        with wave.open(str(decoded), "rb") as w:
            back = np.frombuffer(w.readframes(w.getnframes()), "<i2")[:len(x)] / 32767.0
    finally:
        pcm.unlink(missing_ok=True)
        decoded.unlink(missing_ok=True)
    noise = float(np.sum((x[:len(back)] - back) ** 2)) or 1e-12
    return 10 * np.log10(float(np.sum(x ** 2)) / noise)


# A cue whose ADPCM noise comes closer than this to the sound (the sharp ticks and flips) stays
# 16-bit PCM; the rest, like the music, is stored as ADPCM.
CUE_MIN_ADPCM_SNR_DB = 30.0


def write_cue(path, x, sr):
    """Writes the cue as ADPCM where that keeps it clean, else as PCM; answers the format."""
    if write_adpcm(path, x, sr) >= CUE_MIN_ADPCM_SNR_DB:
        return "adpcm"
    s.write_wav(path, x, sr)
    return "pcm"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--only", nargs="*", default=None)
    parser.add_argument("--out", default=str(ROOT / "assets/current/audio"))
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    (out / "sfx").mkdir(parents=True, exist_ok=True)
    wanted = set(args.only) if args.only else None

    rendered = {}
    for name, design, peak in cues.all_cues():
        x = trim_tail(design(cues.SR, s.Rng(seed_of(name))))
        x = s.fade_edges(x, cues.SR, 0.0005, 0.02)
        rendered[name] = s.normalise_peak(x, peak)
    # The takes of one cue play in turn, so each is brought to the loudness of the loudest take
    # (as far as the file's peak allows): no take is heard as the quiet one.
    for cue in cues.VARIANTS:
        takes = [cue] + [f"{cue}_0{v}" for v in (2, 3)]
        target = max(s.loudest_rms(rendered[t], cues.SR) for t in takes)
        for t in takes:
            x = rendered[t]
            scale = min(target / s.loudest_rms(x, cues.SR), s.db(-1.0) / np.max(np.abs(x)))
            rendered[t] = x * max(1.0, scale)
    for name, x in rendered.items():
        if wanted and name not in wanted:
            continue
        kind = write_cue(out / "sfx" / f"{name}.wav", x, cues.SR)
        p, r = s.stats(x)
        print(f"sfx/{name}.wav  {len(x) / cues.SR:5.2f} s  peak {p:6.1f} dBFS  rms {r:6.1f} dBFS  {kind}")

    for name, track in music.TRACKS.items():
        if wanted and name not in wanted:
            continue
        x = music.render(track, s.Rng(seed_of(name)))
        write_adpcm(out / f"{name}.wav", x, music.SR)
        p, r = s.stats(x)
        seam, step = seam_report(x)
        print(f"{name}.wav  {len(x) / music.SR:5.1f} s  peak {p:6.1f} dBFS  rms {r:6.1f} dBFS  "
              f"seam step {seam:.4f} (99.9% of steps below {step:.4f})")


if __name__ == "__main__":
    main()
