#!/usr/bin/python3
"""Prints how loud each cue and track plays in the game: the file's level plus the gain the game
adds (the cue's own offset, 3 dB off every cue, the music's context gain at the default level).
For each sound: its peak and the RMS of its loudest 50 ms, in dBFS as heard, and each cue's
loudest 50 ms against the music it plays over.

Usage: levels.py [--assets DIR]
"""
import argparse
import math
import pathlib
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import cues  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
# 20 log10 of the music gain at the default level 0.6: × 0.78 in the menu, × 1.0 in the duel.
MUSIC_GAIN_DB = {"menu": 20 * math.log10(0.6 * 0.78), "duel": 20 * math.log10(0.6)}
MENU_CUES = {"menu_focus", "ui_confirm", "ui_back"}


def read(path):
    try:
        return read_pcm(path)
    except wave.Error:  # the music is IMA ADPCM: decode it with sox first
        with tempfile.TemporaryDirectory() as folder:
            pcm = pathlib.Path(folder) / "pcm.wav"
            subprocess.run(["sox", str(path), "-e", "signed", "-b", "16", str(pcm)], check=True)
            return read_pcm(pcm)


def read_pcm(path):
    with wave.open(str(path), "rb") as w:
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768.0
        if w.getnchannels() > 1:
            data = data.reshape(-1, w.getnchannels()).mean(axis=1)
        return data, w.getframerate()


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def loudest_window_rms(x, sr, window=0.05):
    n = max(1, int(window * sr))
    if len(x) <= n:
        return float(np.sqrt(np.mean(x * x)))
    energy = np.convolve(x * x, np.ones(n) / n, mode="valid")
    return float(np.sqrt(energy.max()))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", default=str(ROOT / "assets/current/audio"))
    args = parser.parse_args()
    audio = pathlib.Path(args.assets)
    music = {}
    for name in ["menu"] + [f"scenario_{i}" for i in range(1, 5)]:
        x, _ = read(audio / f"{name}.wav")
        gain = MUSIC_GAIN_DB["menu" if name == "menu" else "duel"]
        music[name] = db(float(np.sqrt(np.mean(x * x)))) + gain
        print(f"{name:>18}  rms as heard {music[name]:6.1f} dBFS")
    duel_music = max(v for k, v in music.items() if k != "menu")
    print(f"{'cue':>18}  {'peak':>6}  {'50ms rms':>8}  {'over music':>10}")
    for name, _, _ in cues.all_cues():
        base = name.rsplit("_0", 1)[0] if name[-3:-1] == "_0" else name
        gain = cues.CUES[base][1] - 3.0
        x, sr = read(audio / "sfx" / f"{name}.wav")
        peak = db(float(np.max(np.abs(x)))) + gain
        rms = db(loudest_window_rms(x, sr)) + gain
        over = rms - (music["menu"] if base in MENU_CUES else duel_music)
        print(f"{name:>18}  {peak:6.1f}  {rms:8.1f}  {over:10.1f}")


if __name__ == "__main__":
    main()
