"""Trains the pattern networks on the fields of the labelled prints (written by
classify_fields) and exports them for the program.

Five folds grouped by person (a person's fingers are never split between training and
testing); each fold's network is trained on the other four with the field itself turned,
scaled, shifted and mirrored. Two such sets are trained: the photo networks on the cards and
on photo-like pictures rendered from them, the card networks on the cards alone, read at
finer blocks, and on the cards redrawn turned, scaled and shifted. Every print
and picture is then called by the set the program reads it with (the photo networks for
whatever it takes for a photo), by the network of that set that never saw its person,
averaged over the field and its mirror as the program does; the confidence threshold under
which a call is unsure is chosen for each fold on the other folds' calls alone, so the
figures printed are those of prints the whole procedure never saw. Each exported model is
its five fold networks averaged, in one ONNX graph, with the threshold chosen on all folds.

Usage: train_model.py FIELDS_DIR MODEL_DIR CALLS_TSV [PHOTO_CALLS_TSV]
FIELDS_DIR holds, as classify_fields wrote them, the cards' fields on the photo network's grid
(labelled) and on the card network's (cards), the redrawn cards' on the card network's
(redrawn), and, with PHOTO_CALLS_TSV, the photo-like pictures' on the photo network's (photos).
"""

import math
import os
import sys
import time

import numpy as np
import onnx
import torch
from torch import nn
import torch.nn.functional as F

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import figures  # noqa: E402

SEED = 20261214
FOLDS = 5
EPOCHS = 60
# The card networks see each card twice an epoch, once redrawn, so half the epochs make as
# many training steps.
CARD_EPOCHS = 30
REDRAWN_WEIGHT = 0.5  # of each redrawn card in the loss
BATCH = 48
LEARNING_RATE = 3e-3
WEIGHT_DECAY = 5e-4
PHOTO_WEIGHT = 0.5  # of each photo-like picture in the loss: a card's two weigh as much as the card
# Label smoothing: smoothed by 0.1 rather than 0.05, each set makes fewer confident mistakes
# at about the same calls, the photo networks about half as many (see EXPERIMENTS.md).
LABEL_SMOOTHING = 0.1
# Share of whorls and loops the threshold leaves answered: a point above the 90% a user
# should see answered, as people never seen may be a little harder than these.
ANSWERED_TARGET = 0.91
CHANNELS = 4
# The grids the networks read, in blocks: the photo network's of 2 x 2 cells, the card
# network's of one cell (as in the program's PatternModel.cpp).
PHOTO_GRID = (48, 52)
CARD_GRID = (96, 104)
CLASSES = ("whorl", "loop", "arch")
CLASS_OF = {"W": 0, "L": 1, "R": 1, "A": 2, "T": 2}
# The network learns the labels' five kinds, which differ in shape (a left loop is the mirror
# of a right one, a tented arch is nearly a loop), and answers the three the program names.
KINDS = "WLRAT"
KIND_OF = {letter: i for i, letter in enumerate(KINDS)}
MIRROR_KIND = torch.tensor([KIND_OF[k] for k in "WRLAT"])
CLASS_OF_KIND = torch.tensor([CLASS_OF[k] for k in KINDS])
KINDS_TO_CLASSES = F.one_hot(CLASS_OF_KIND, len(CLASSES)).float()

# Augmentation of the field: turns (degrees), scale, shift (blocks of the photo grid).
MAX_TURN = 25.0
SCALES = (0.88, 1.12)
MAX_SHIFT = 4.0


def conv(inputs, outputs, stride=1):
    return [nn.Conv2d(inputs, outputs, 3, stride=stride, padding=1, bias=False),
            nn.BatchNorm2d(outputs), nn.ReLU(inplace=True)]


def network(grid):
    # Strided from the start: the machine it trains on has two cores, and the ridge flow
    # turns slowly enough that halving the field's resolution in the first layer loses little.
    # The card network's field, twice as fine, is halved once more first, by a narrow layer.
    fine = conv(CHANNELS, 8, 2) if grid == CARD_GRID else []  # 48 x 52
    return nn.Sequential(
        *fine,
        *conv(8 if fine else CHANNELS, 24, 2),  # 24 x 26
        *conv(24, 48, 2),        # 12 x 13
        *conv(48, 48),
        *conv(48, 96, 2),        # 6 x 7
        *conv(96, 128, 2),       # 3 x 4
        nn.AdaptiveAvgPool2d(1), nn.Flatten(), nn.Dropout(0.3), nn.Linear(128, len(KINDS)))


def class_probabilities(logits):
    """The three classes' probabilities from the five kinds' scores."""
    return F.softmax(logits, dim=1) @ KINDS_TO_CLASSES


class Ensemble(nn.Module):
    """The fold networks' class probabilities, averaged."""

    def __init__(self, members):
        super().__init__()
        self.members = nn.ModuleList(members)

    def forward(self, field):
        return torch.stack([class_probabilities(m(field)) for m in self.members]).mean(0)


def mirrored(field):
    """The field of the mirrored print: columns reversed, the doubled angle's sine negated."""
    out = torch.flip(field, dims=[3])
    out[:, 1] = -out[:, 1]
    return out


def augment(field, kinds, generator):
    """Turns, scales, shifts and mirrors a batch of fields, and gives a mirrored left loop
    the right loop's kind and the other way round; the doubled angle turns twice as far as
    the field, since a ridge turned by a has its doubled angle turned by 2a."""
    n, _, rows, cols = field.shape
    uniform = lambda lo, hi: lo + (hi - lo) * torch.rand(n, generator=generator)
    turn = uniform(-MAX_TURN, MAX_TURN) * math.pi / 180
    scale = uniform(*SCALES)
    most = MAX_SHIFT * cols / PHOTO_GRID[1]
    shift_x, shift_y = uniform(-most, most), uniform(-most, most)
    # Output block p shows input block R(-turn) (p - shift) / scale, in normalised coordinates.
    cos, sin = torch.cos(turn), torch.sin(turn)
    sx, sy = 2.0 / cols, 2.0 / rows
    theta = torch.zeros(n, 2, 3)
    theta[:, 0, 0] = cos / scale
    theta[:, 0, 1] = sin / scale * sx / sy
    theta[:, 1, 0] = -sin / scale * sy / sx
    theta[:, 1, 1] = cos / scale
    theta[:, 0, 2] = -(cos * shift_x + sin * shift_y) / scale * sx
    theta[:, 1, 2] = -(-sin * shift_x + cos * shift_y) / scale * sy
    grid = F.affine_grid(theta, list(field.shape), align_corners=False)
    out = F.grid_sample(field, grid, mode="bilinear", padding_mode="zeros", align_corners=False)
    c2, s2 = torch.cos(2 * turn)[:, None, None], torch.sin(2 * turn)[:, None, None]
    c, s = out[:, 0].clone(), out[:, 1].clone()
    out[:, 0] = c * c2 - s * s2
    out[:, 1] = c * s2 + s * c2
    flip = torch.rand(n, generator=generator) < 0.5
    out[flip] = mirrored(out[flip])
    return out, torch.where(flip, MIRROR_KIND[kinds], kinds)


def predict(model, fields):
    """Class probabilities averaged over each field and its mirror, as the program reads them."""
    model.eval()
    with torch.no_grad():
        return 0.5 * (class_probabilities(model(fields)) +
                      class_probabilities(model(mirrored(fields))))


def train(fields, kinds, sample_weights, smoothing, epochs, generator):
    model = network(tuple(fields.shape[2:]))
    labels = CLASS_OF_KIND[kinds]
    counts = torch.bincount(labels, minlength=len(CLASSES)).float()
    # Rare classes weigh more, so the few arches are not simply outvoted; by a power of their
    # rarity below one, since at full weight loops come to be called arch. Each kind weighs
    # as its class. The weights scale each picture's whole loss, smoothing included:
    # cross_entropy's own class weights would also weigh the smoothing's share of every
    # picture by class, and push every call towards arch.
    weights = ((counts.sum() / (len(CLASSES) * counts.clamp(min=1))) ** 0.75)[CLASS_OF_KIND]
    optimiser = torch.optim.AdamW(model.parameters(), lr=LEARNING_RATE, weight_decay=WEIGHT_DECAY)
    steps = epochs * math.ceil(len(labels) / BATCH)
    schedule = torch.optim.lr_scheduler.OneCycleLR(optimiser, LEARNING_RATE, total_steps=steps)
    for _ in range(epochs):
        model.train()
        order = torch.randperm(len(labels), generator=generator)
        for start in range(0, len(order), BATCH):
            batch = order[start:start + BATCH]
            x, y = augment(fields[batch], kinds[batch], generator)
            w = weights[y] * sample_weights[batch]
            loss = F.cross_entropy(model(x), y, reduction="none", label_smoothing=smoothing)
            loss = (loss * w).sum() / w.sum()
            optimiser.zero_grad()
            loss.backward()
            optimiser.step()
            schedule.step()
    return model.eval()


def calls(probabilities, threshold):
    best, cls = probabilities.max(1)
    return ["unsure" if p < threshold else CLASSES[c] for p, c in zip(best.tolist(), cls.tolist())]


def choose_threshold(probabilities, letters):
    """The highest threshold that still answers ANSWERED_TARGET of the whorls and loops
    (a whorl or loop called arch is not answered)."""
    fingers = torch.tensor([CLASS_OF[l] != 2 for l in letters])
    best, cls = probabilities[fingers].max(1)
    threshold = 0.0
    for step in range(34, 100):
        t = step / 100
        if ((best >= t) & (cls != 2)).float().mean() >= ANSWERED_TARGET:
            threshold = t
    return threshold


def log_loss(probabilities, labels):
    return float(-torch.log(probabilities[torch.arange(len(labels)), labels].clamp(min=1e-9)).mean())


def without_identities(path):
    """The exporter passes weights shared between layers through Identity nodes, which
    OpenCV's reader cannot take: each such layer gets its own copy instead."""
    model = onnx.load(path)
    weights = {w.name: w for w in model.graph.initializer}
    for node in [n for n in model.graph.node if n.op_type == "Identity" and n.input[0] in weights]:
        copy = onnx.TensorProto()
        copy.CopyFrom(weights[node.input[0]])
        copy.name = node.output[0]
        model.graph.initializer.append(copy)
        model.graph.node.remove(node)
    onnx.save(model, path)


def load(prefix, grid):
    """The fields classify_fields wrote: (files, letters, people, found, photo, fields)."""
    with open(prefix + ".tsv") as index:
        next(index)
        rows = [line.rstrip("\n").split("\t") for line in index]
    fields = torch.from_numpy(np.fromfile(prefix + ".f32", dtype=np.float32).reshape(
        len(rows), CHANNELS, *grid).copy())
    return ([r[0] for r in rows], [r[1] for r in rows], [int(r[2]) for r in rows],
            torch.tensor([r[3] == "1" for r in rows]), torch.tensor([r[4] == "1" for r in rows]),
            fields)


def confidences(probabilities):
    return probabilities.max(1).values.tolist()


def write_calls(path, files, letters, called, probabilities):
    with open(path, "w") as out:
        out.write("file\tlabel\tcall\tconfidence\n")
        for f, l, c, p in zip(files, letters, called, confidences(probabilities)):
            out.write("%s\t%s\t%s\t%.3f\n" % (f, l, c, p))


def export(members, grid, threshold, model_dir, name):
    ensemble = Ensemble(members).eval()
    path = os.path.join(model_dir, name + ".onnx")
    torch.onnx.export(ensemble, torch.zeros(2, CHANNELS, *grid), path, opset_version=11,
                      input_names=["field"], output_names=["probabilities"])
    without_identities(path)
    with open(os.path.join(model_dir, name + ".threshold"), "w") as out:
        out.write("%.2f\n" % threshold)
    print("wrote %s (%d weights per network), threshold %.2f" % (
        path, sum(p.numel() for p in members[0].parameters()), threshold))


def main(fields_dir, model_dir, calls_path, photo_calls_path=None):
    torch.manual_seed(SEED)
    torch.set_num_threads(2)
    torch.use_deterministic_algorithms(True)
    generator = torch.Generator().manual_seed(SEED)

    in_fields = lambda name: os.path.join(fields_dir, name)
    files, letters, people, found, as_photo, fields = load(in_fields("labelled"), PHOTO_GRID)
    kinds = torch.tensor([KIND_OF[l] for l in letters])
    labels = CLASS_OF_KIND[kinds]
    card_files, _, _, card_found, card_as_photo, card_fields = load(in_fields("cards"), CARD_GRID)
    if card_files != files or not torch.equal(card_found, found) or \
            not torch.equal(card_as_photo, as_photo):
        sys.exit("train_model.py: the cards' two fields do not come from the same reading")
    redrawn = load(in_fields("redrawn"), CARD_GRID)
    redrawn_kinds = torch.tensor([KIND_OF[l] for l in redrawn[1]])
    # Photo-like pictures rendered from the prints: trained on with their prints' people,
    # and scored out of fold like the prints.
    no_pictures = torch.zeros(0, dtype=torch.bool)
    photos = load(in_fields("photos"), PHOTO_GRID) if photo_calls_path else (
        [], [], [], no_pictures, no_pictures, torch.zeros(0, CHANNELS, *PHOTO_GRID))
    photo_kinds = torch.tensor([KIND_OF[l] for l in photos[1]], dtype=torch.long)
    photo_labels = CLASS_OF_KIND[photo_kinds]
    photo_found, photo_as_photo, photo_fields = photos[3], photos[4], photos[5]
    if (photo_found & ~photo_as_photo).any():
        sys.exit("train_model.py: a photo-like picture is taken for a card, and the card "
                 "networks' finer field is measured for the cards only")

    # Whole people to folds, in a seeded shuffle.
    persons = np.unique(people)
    np.random.default_rng(SEED).shuffle(persons)
    fold_of_person = {p: i % FOLDS for i, p in enumerate(persons)}
    folds_of = lambda some_people: torch.tensor([fold_of_person[p] for p in some_people],
                                                dtype=torch.long)
    fold, photo_fold, redrawn_fold = folds_of(people), folds_of(photos[2]), folds_of(redrawn[2])

    # Two sets of fold networks. The photo networks learn the cards and the photo-like
    # pictures together and read whatever the program takes for a photo; the card networks
    # learn the cards alone, which they read better than the photo networks do, and read
    # the rest. Each card is scored by the set the program would read it with; every
    # photo-like picture is read as a photo (checked above).
    started = time.time()

    def fold_networks(name, epochs, sets, held_fields):
        """Per fold, a network trained on the other folds' share of each of `sets` ((fields,
        kinds, folds, mask, weight in the loss) each); returns the networks, and each fold's
        reading of its cards (their fields on the network's grid in `held_fields`)."""
        members = []
        cards_read = torch.zeros(len(files), len(CLASSES))
        for k in range(FOLDS):
            parts = [((folds != k) & mask, set_fields, set_kinds, weight)
                     for set_fields, set_kinds, folds, mask, weight in sets]
            model = train(torch.cat([f[chosen] for chosen, f, _, _ in parts]),
                          torch.cat([kind[chosen] for chosen, _, kind, _ in parts]),
                          torch.cat([torch.full((int(chosen.sum()),), weight)
                                     for chosen, _, _, weight in parts]),
                          LABEL_SMOOTHING, epochs, generator)
            members.append(model)
            cards_read[fold == k] = predict(model, held_fields[fold == k])
            held = (fold == k) & found
            print("fold %d, %s networks: %d prints held back, log loss %.3f (%.0f s)" % (
                k, name, int((fold == k).sum()), log_loss(cards_read[held], labels[held]),
                time.time() - started), flush=True)
        return members, cards_read

    photo_members, photo_read = fold_networks(
        "photo", EPOCHS,
        [(fields, kinds, fold, found, 1.0),
         (photo_fields, photo_kinds, photo_fold, photo_found, PHOTO_WEIGHT)],
        fields)
    card_members, card_read = fold_networks(
        "card", CARD_EPOCHS,
        [(card_fields, kinds, fold, found & ~as_photo, 1.0),
         (redrawn[5], redrawn_kinds, redrawn_fold, redrawn[3] & ~redrawn[4], REDRAWN_WEIGHT)],
        card_fields)

    # No print area found: the program answers unsure, with nothing to go on.
    photo_read[~found] = card_read[~found] = 1.0 / len(CLASSES)
    out_of_fold = torch.where(as_photo[:, None], photo_read, card_read)
    photo_out_of_fold = torch.full((len(photos[0]), len(CLASSES)), 1.0 / len(CLASSES))
    for k, model in enumerate(photo_members):
        held = (photo_fold == k) & photo_found
        if held.any():
            photo_out_of_fold[held] = predict(model, photo_fields[held])

    # Each set's threshold is chosen on the cards it reads; photos have none of their own
    # to choose by (see EXPERIMENTS.md), so theirs is the photo networks' on all the cards.
    def thresholds(chosen_on):
        card = choose_threshold(card_read[chosen_on & ~as_photo],
                                [letters[i] for i in (chosen_on & ~as_photo).nonzero().flatten()])
        photo = choose_threshold(photo_read[chosen_on],
                                 [letters[i] for i in chosen_on.nonzero().flatten()])
        return card, photo

    called = [None] * len(files)
    photo_called = [None] * len(photos[0])
    for k in range(FOLDS):
        card_t, photo_t = thresholds(fold != k)
        for i in (fold == k).nonzero().flatten().tolist():
            called[i] = calls(out_of_fold[i:i + 1], photo_t if as_photo[i] else card_t)[0]
        for i in (photo_fold == k).nonzero().flatten().tolist():
            photo_called[i] = calls(photo_out_of_fold[i:i + 1], photo_t)[0]
        print("fold %d: thresholds %.2f for cards, %.2f for photos, chosen on the other folds" % (
            k, card_t, photo_t))
    card_threshold, photo_threshold = thresholds(torch.ones(len(files), dtype=torch.bool))

    print("\ncross-validated, %d folds by person, %d prints of %d people (%d read as photos):" % (
        FOLDS, len(files), len(persons), int(as_photo.sum())))
    figures.report(figures.figures(zip(files, letters, called, confidences(out_of_fold))))
    print("%-35s %6.3f" % ("log loss of the three classes:", log_loss(out_of_fold, labels)))
    print("%-35s %6.3f" % ("the photo networks' on the cards:", log_loss(photo_read, labels)))
    write_calls(calls_path, files, letters, called, out_of_fold)
    if photo_calls_path:
        print("\ncross-validated on %d photo-like pictures of the prints:" % len(photos[0]))
        figures.report(figures.figures(zip(photos[0], photos[1], photo_called,
                                           confidences(photo_out_of_fold))))
        print("%-35s %6.3f" % ("log loss of the three classes:",
                               log_loss(photo_out_of_fold, photo_labels)))
        write_calls(photo_calls_path, photos[0], photos[1], photo_called, photo_out_of_fold)

    os.makedirs(model_dir, exist_ok=True)
    export(card_members, CARD_GRID, card_threshold, model_dir, "card-model")
    export(photo_members, PHOTO_GRID, photo_threshold, model_dir, "photo-model")


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit("usage: train_model.py FIELDS_DIR MODEL_DIR CALLS_TSV [PHOTO_CALLS_TSV]")
    main(*sys.argv[1:])
