"""The classifier's figures, computed in this one place for the trainer's cross-validation
and for scripts/score-classifier.sh: from calls (file, label W L R A T, call whorl loop arch
unsure), the confusion matrix, the share of whorl/loop calls that are right, the share of
whorls and loops answered, the share of arches called arch or unsure, and the whole-hand
figure: of the people whose five fingers are all there, the share whose five-letter code
comes out whole (no finger unsure or arch) and right; and, where the calls carry their
confidence, the wrong calls made at 0.9 or more, the ones a user has no reason to doubt.

As a program:
  figures.py calls CALLS_TSV    the figures of calls (TSV with file, label and call columns)
  figures.py program [--line RIGHT ANSWERED] LABELS...
                                the figures of tessaryn-classify's --json lines on standard
                                input, labelled by the labels.tsv files given, with the
                                median CPU seconds per picture; exits 1 when fewer than the
                                shares RIGHT of whorl/loop calls are right or ANSWERED of
                                whorls and loops answered
"""

import json
import os
import statistics
import sys
from collections import defaultdict

TRUTH = {"W": "whorl", "L": "loop", "R": "loop", "A": "arch", "T": "arch"}
CALLS = ("whorl", "loop", "arch", "unsure")
CONFIDENT = 0.9


def person_of(file):
    """Cards come in tens from one person: s0024301 to s0024310 are one person's."""
    name = file.rsplit("/", 1)[-1]
    return (int(name[1:8]) - 1) // 10


def figures(rows):
    """rows: (file, label letter, call[, confidence]). Returns a dict of the figures."""
    matrix = defaultdict(int)
    calls = right = fingers = answered = arches = kept = 0
    confident_wrong = []
    hands = defaultdict(list)
    for file, label, call, *confidence in rows:
        truth = TRUTH[label]
        if call not in (truth, "unsure") and confidence and confidence[0] >= CONFIDENT:
            confident_wrong.append(file)
        matrix[label, call] += 1
        lettered = call in ("whorl", "loop")
        calls += lettered
        right += lettered and call == truth
        if truth == "arch":
            arches += 1
            kept += not lettered
        else:
            fingers += 1
            answered += lettered
        hands[person_of(file)].append(lettered and call == truth)
    whole = [all(h) for h in hands.values() if len(h) == 5]
    share = lambda a, b: a / b if b else 0.0
    return {
        "matrix": matrix,
        "right": share(right, calls), "right_counts": (right, calls),
        "answered": share(answered, fingers), "answered_counts": (answered, fingers),
        "arches": share(kept, arches), "arches_counts": (kept, arches),
        "hands": share(sum(whole), len(whole)), "hands_counts": (sum(whole), len(whole)),
        "confident_wrong": confident_wrong,
    }


def report(f, out=sys.stdout):
    out.write("        whorl   loop   arch unsure\n")
    for label in "WLRAT":
        out.write("  %s   " % label + "".join(" %6d" % f["matrix"][label, c] for c in CALLS) + "\n")
    lines = (("whorl/loop calls right:", "right"), ("whorls and loops answered:", "answered"),
             ("arches called arch or unsure:", "arches"),
             ("five-finger hands whole and right:", "hands"))
    for text, key in lines:
        if key == "hands" and not f["hands_counts"][1]:
            continue  # no person with all five fingers here
        out.write("%-35s %5.1f%% (%d of %d)\n" % ((text, 100 * f[key]) + f[key + "_counts"]))
    out.write("%-35s %6d\n" % ("wrong calls at confidence %.1f or more:" % CONFIDENT,
                               len(f["confident_wrong"])))


def read_calls(stream):
    """TSV with a header whose columns include file, label, call and confidence."""
    header = stream.readline().rstrip("\n").split("\t")
    at = {name: header.index(name) for name in ("file", "label", "call", "confidence")}
    rows = []
    for line in stream:
        cells = line.rstrip("\n").split("\t")
        rows.append((cells[at["file"]], cells[at["label"]], cells[at["call"]],
                     float(cells[at["confidence"]])))
    return rows


def labels_of(paths):
    """file name -> label letter, from labels.tsv files (file, class)."""
    labels = {}
    for path in paths:
        with open(path) as table:
            next(table)
            for line in table:
                cells = line.split()
                if len(cells) == 2:
                    labels[cells[0]] = cells[1]
    return labels


def program_calls(stream, labels):
    """(calls, CPU seconds) of the program's --json lines; an unread picture is unsure."""
    rows, seconds = [], []
    for line in stream:
        answer = json.loads(line)
        name = os.path.basename(answer["file"])
        if name in labels:
            rows.append((name, labels[name], answer.get("class", "unsure"),
                         answer.get("confidence", 0.0)))
            seconds.append(answer["seconds"])
    return rows, seconds


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "calls":
        with open(sys.argv[2]) as stream:
            report(figures(read_calls(stream)))
    elif len(sys.argv) >= 3 and sys.argv[1] == "program":
        line, tables = None, sys.argv[2:]
        if tables[0] == "--line":
            line, tables = (float(tables[1]), float(tables[2])), tables[3:]
        rows, seconds = program_calls(sys.stdin, labels_of(tables))
        f = figures(rows)
        report(f)
        print("%-35s %6.3f" % ("median CPU seconds per print:",
                               statistics.median(seconds) if seconds else 0))
        if line and (f["right"] < line[0] or f["answered"] < line[1]):
            sys.exit("below the line: needs %.1f%% right while answering %.1f%%" % (
                100 * line[0], 100 * line[1]))
    else:
        sys.exit(__doc__)
