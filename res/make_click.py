#!/usr/bin/env python3
"""Writes click.wav, the button-click sound ("WAVE" 200): 40 ms of a soft
wooden tick, 16-bit mono at 44100 Hz. Run it again after changing the sound."""
import math
import os
import random
import struct

RATE = 44100
LENGTH = int(RATE * 0.040)

def sample(i):
    t = i / RATE
    # A short body tone that falls in pitch, with a little noise at the
    # attack, under a fast exponential decay.
    tone = math.sin(2 * math.pi * (1900 - 9000 * t) * t)
    noise = random.uniform(-1.0, 1.0) * math.exp(-t * 900)
    envelope = math.exp(-t * 140) * min(1.0, i / 40)
    return 0.55 * envelope * (0.8 * tone + 0.35 * noise)

def main():
    random.seed(200)
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, sample(i))) * 32767)) for i in range(LENGTH))
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(frames))
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "click.wav"), "wb") as out:
        out.write(header + frames)

if __name__ == "__main__":
    main()
