#!/usr/bin/env python3
"""Writes a benchmark crontab of COUNT lines as the tool counts them.

  fixtures.py repeat FILE COUNT COMMAND   COUNT lines "* * * * * COMMAND"
  fixtures.py mixed FILE COUNT            COUNT lines of mixed lengths, with
                                          empty lines between some and CR or
                                          CR LF inside some (never at a line's
                                          end, so each stays one line)

The same arguments always give the same bytes.
"""

import random
import sys

# Every command is "true" with these words as its arguments and no shell
# operators, so a line run by mistake does nothing.
WORDS = [
    "backup", "--verbose", "-q", "sync", "-a", "data/", "mirror/", "report", "done", "cron.log",
    "--older-than=7d", "+7", "--prune", "-fsS", "ping", "archive", "czf", "home.tar.gz", "jobs",
    "--since=yesterday", "-9", "weekly", "=", "x=1", "'quoted words'", "\"more\"", "%", "*.log",
]
SCHEDULES = ["* * * * *", "*/5 * * * *", "0 3 * * 1-5", "30 2 1 * *", "15,45 8-18 * * *"]


def mixed_line(rng: random.Random) -> str:
    roll = rng.random()
    if roll < 0.80:
        target = rng.randint(10, 62)
    elif roll < 0.98:
        target = rng.randint(62, 150)
    else:
        target = rng.randint(150, 800)
    parts = [rng.choice(SCHEDULES), "true"]
    length = len(parts[0]) + len(parts[1]) + 1
    while len(parts) < 3 or length < target:
        word = rng.choice(WORDS)
        parts.append(word)
        length += len(word) + 1
    roll = rng.random()
    if roll < 0.01:
        parts.insert(rng.randint(2, len(parts) - 1), "\r")  # a lone carriage return
    elif roll < 0.02:
        parts.insert(rng.randint(2, len(parts)), "\r\n:")  # a CR LF pair inside the line
    return " ".join(parts)


def main() -> None:
    kind, path, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    if kind == "repeat":
        data = (f"* * * * * {sys.argv[4]}\n" * count).encode()
    elif kind == "mixed":
        rng = random.Random(20240501)
        pieces = []
        for _ in range(count):
            pieces.append(mixed_line(rng))
            if rng.random() < 0.02:
                pieces.append("\n" * rng.randint(2, 4))  # empty lines
            else:
                pieces.append("\n")
        data = "".join(pieces).encode()
    else:
        sys.exit(f"unknown fixture kind: {kind}")
    with open(path, "wb") as file:
        file.write(data)


if __name__ == "__main__":
    main()
