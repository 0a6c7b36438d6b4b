"""Trains the turn network, which tells whether a card was scanned upright or turned by a
quarter, a half or three quarters, on the cards' fields (written by classify_fields), and
exports it for the program, which turns the field of a card it is sure of back upright
before the card network reads it.

A print's pattern depends on which way up it lies (a loop's ridges open downwards, an arch
bulges upwards), so the card network, which learnt turns of up to MAX_TURN degrees, reads
turned cards wrong; trained on turns of any angle it read upright cards worse. The turn
network learns the cards' fields turned by every quarter (turning the field turns the card:
the blocks move and every ridge angle turns with them, which for a quarter or three quarters
negates the doubled angle's cosine and sine) with the pattern networks' augmentation on top.

Five folds grouped by person, as the pattern networks' folds; each held-back card is read
turned by every quarter, averaged over the field and its mirror as the program reads it, and
the figures printed are those of cards the network never saw. The exported model is the
five fold networks averaged, in one ONNX graph. Its threshold, the least probability of a
turn the program acts on, is fixed, not tuned: turning an upright card is a confident
mistake in the making, so only a sure turn is taken.

Usage: train_turn.py FIELDS_DIR MODEL_DIR
FIELDS_DIR holds the cards' fields on the card network's grid (cards), as for train_model.py.
"""

import math
import os
import sys
import time

import numpy as np
import torch
from torch import nn
import torch.nn.functional as F

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import train_model as tm  # noqa: E402

SEED = tm.SEED + 1
EPOCHS = 30
TURNS = 4  # quarter turns clockwise: 0, 90, 180 and 270 degrees
THRESHOLD = 0.9


def turned(field, quarters):
    """The field of the card turned by `quarters` quarter turns clockwise, on the same grid:
    a quarter turn swaps the grid's sides, which are cropped and padded about the middle."""
    out = torch.rot90(field, -quarters, dims=(2, 3))
    if quarters % 2:
        out = out.clone()
        out[:, :2] = -out[:, :2]
        rows, cols = field.shape[2:]
        pad, crop = (cols - rows) // 2, (cols - rows) // 2
        out = F.pad(out, (pad, pad, 0, 0))[:, :, crop:crop + rows, :]
    return out


def mirror_turns(probabilities):
    """Turn probabilities read on a mirrored field, as turns of the field itself: a card
    turned by q quarters clockwise is, in a mirror, turned by q anticlockwise."""
    return probabilities[:, [(TURNS - q) % TURNS for q in range(TURNS)]]


def network():
    model = tm.network(tm.CARD_GRID)
    model[-1] = nn.Linear(model[-1].in_features, TURNS)
    return model


def train(fields, kinds, generator):
    model = network()
    optimiser = torch.optim.AdamW(model.parameters(), lr=tm.LEARNING_RATE,
                                  weight_decay=tm.WEIGHT_DECAY)
    steps = EPOCHS * math.ceil(len(fields) / tm.BATCH)
    schedule = torch.optim.lr_scheduler.OneCycleLR(optimiser, tm.LEARNING_RATE,
                                                   total_steps=steps)
    for _ in range(EPOCHS):
        model.train()
        order = torch.randperm(len(fields), generator=generator)
        for start in range(0, len(order), tm.BATCH):
            batch = order[start:start + tm.BATCH]
            x, _ = tm.augment(fields[batch], kinds[batch], generator)
            quarters = torch.randint(0, TURNS, (len(batch),), generator=generator)
            x = torch.cat([turned(x[i:i + 1], int(q)) for i, q in enumerate(quarters)])
            loss = F.cross_entropy(model(x), quarters)
            optimiser.zero_grad()
            loss.backward()
            optimiser.step()
            schedule.step()
    return model.eval()


def predict(model, fields):
    """Turn probabilities averaged over each field and its mirror, as the program reads them."""
    with torch.no_grad():
        return 0.5 * (F.softmax(model(fields), 1) +
                      mirror_turns(F.softmax(model(tm.mirrored(fields)), 1)))


class Ensemble(nn.Module):
    def __init__(self, members):
        super().__init__()
        self.members = nn.ModuleList(members)

    def forward(self, field):
        return torch.stack([F.softmax(m(field), 1) for m in self.members]).mean(0)


def main(fields_dir, model_dir):
    torch.manual_seed(SEED)
    torch.set_num_threads(2)
    torch.use_deterministic_algorithms(True)
    generator = torch.Generator().manual_seed(SEED)
    files, letters, people, found, as_photo, fields = tm.load(
        os.path.join(fields_dir, "cards"), tm.CARD_GRID)
    kinds = torch.tensor([tm.KIND_OF[l] for l in letters])
    persons = np.unique(people)
    np.random.default_rng(tm.SEED).shuffle(persons)
    fold_of_person = {p: i % tm.FOLDS for i, p in enumerate(persons)}
    fold = torch.tensor([fold_of_person[p] for p in people])
    cards = found & ~as_photo

    started = time.time()
    members = []
    told = torch.zeros(TURNS, TURNS, dtype=torch.long)  # [true turn, turn acted on]
    for k in range(tm.FOLDS):
        model = train(fields[(fold != k) & cards], kinds[(fold != k) & cards], generator)
        members.append(model)
        held = fields[(fold == k) & cards]
        for q in range(TURNS):
            best, turn = predict(model, turned(held, q)).max(1)
            acted = torch.where(best >= THRESHOLD, turn, torch.zeros_like(turn))
            told[q] += torch.bincount(acted, minlength=TURNS)
        print("fold %d, turn networks: %d cards held back (%.0f s)" % (
            k, len(held), time.time() - started), flush=True)

    print("\ncross-validated, %d folds by person, %d cards each read at every quarter turn; "
          "turned back when the turn is %.2f sure:" % (tm.FOLDS, int(cards.sum()), THRESHOLD))
    print("%-10s %10s %10s %10s" % ("turned by", "told", "left", "told wrong"))
    for q in range(TURNS):
        right = int(told[q, q])
        left = int(told[q, 0]) if q else 0
        wrong = int(told[q].sum()) - right - left
        print("%-10s %9.1f%% %9.1f%% %9d" % (
            "%d°" % (90 * q), 100 * right / int(told[q].sum()),
            100 * left / int(told[q].sum()), wrong))

    os.makedirs(model_dir, exist_ok=True)
    path = os.path.join(model_dir, "turn-model.onnx")
    torch.onnx.export(Ensemble(members).eval(), torch.zeros(2, tm.CHANNELS, *tm.CARD_GRID), path,
                      opset_version=11, input_names=["field"], output_names=["probabilities"])
    tm.without_identities(path)
    with open(os.path.join(model_dir, "turn-model.threshold"), "w") as out:
        out.write("%.2f\n" % THRESHOLD)
    print("wrote %s (%d weights per network), threshold %.2f" % (
        path, sum(p.numel() for p in members[0].parameters()), THRESHOLD))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: train_turn.py FIELDS_DIR MODEL_DIR")
    main(*sys.argv[1:])
