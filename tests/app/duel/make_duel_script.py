#!/usr/bin/env python3
"""Writes duel_vs_computer.jsonl: a person's input for one Go-board duel against the computer, from the
lobby to the result, for `stoneflick --headless --seed 7 --scene AlPvP_Robby --input ...`.

The lobby and the placement screen are tapped at fixed points. The match part does not know where the
stones will be: it sweeps quick upward flicks over the whole board, a grid finer than a stone, again and
again. A press that lands on one of the person's stones during their turn shoots it; every other press
hits the board, the computer's stones or nothing, and is ignored, so the script holds whatever the
computer does. A drag never clicks a button, so the result popup stays on screen once it opens.
"""
import json
import math
import sys

W, H = 720, 1280
FOV = 62.0          # the duel camera's vertical field of view
HEIGHT = 22.0       # straight above the board's centre
BOARD_TOP = 1.35

def pixel(x, z, y=BOARD_TOP + 0.004):
    ppu = (H / 2) / ((HEIGHT - y) * math.tan(math.radians(FOV / 2)))
    return [round(W / 2 + x * ppu, 1), round(H / 2 + z * ppu, 1)]

def tap(t, p):
    return {"t": round(t, 4), "tap": p}

def drag(t, a, b, seconds):
    return {"t": round(t, 4), "drag": {"from": a, "to": b, "seconds": round(seconds, 4)}}

lines = []
# Lobby: the Go board, against the computer at level 3, are the defaults; press start.
lines.append(tap(1.5, [360, 144]))
# Placement: three stones a side (down to the least with the left arrow, then up twice: the count does
# not depend on a tap landing before the screen is ready), OK, three taps on side 1's half.
for i in range(9):
    lines.append(tap(3.2 + 0.25 * i, [170, 620]))
for i in range(2):
    lines.append(tap(5.6 + 0.25 * i, [550, 620]))
lines.append(tap(6.4, [360, 426]))
for i, (x, z) in enumerate([(-2.5, -3.0), (0.0, -2.0), (2.5, -3.0)]):
    lines.append(tap(7.0 + 0.5 * i, pixel(x, z)))
lines.append(tap(10.0, [485, 112]))

# The match: upward flicks (4 board units, one frame: the quickest, strongest kind) over a 28-pixel grid.
frame = 1.0 / 60.0
t = 13.5
end = float(sys.argv[1]) if len(sys.argv) > 1 else 590.0
ppu = (H / 2) / ((HEIGHT - BOARD_TOP - 0.2) * math.tan(math.radians(FOV / 2)))
rows = list(range(332, 950, 28))
cols = list(range(52, 670, 28))
while t < end:
    for r, y in enumerate(rows):
        for x in (cols if r % 2 == 0 else cols[::-1]):
            if t >= end:
                break
            lines.append(drag(t, [x, y], [x, round(y + 4 * ppu, 1)], frame))
            t += 4 * frame

with open("duel_vs_computer.jsonl", "w") as f:
    f.write("\n".join(json.dumps(l, separators=(",", ":")) for l in lines) + "\n")
print(len(lines), "lines")
