#!/usr/bin/python3
"""Makes the two synthetic media of the fit figures, the same on every run.

  make_media.py office DIR   an office USB stick of 2000 files: German
                             names with umlauts and spaces, deep folders,
                             photos, hash names, a few long "extensions"
  make_media.py camera DIR   a camera card of 5000 files:
                             DCIM/100CANON/IMG_0001.JPG ...

The files are sparse (their sizes set, no data written), so a medium costs
no disk space to speak of. DIR must not exist yet, or be empty.
"""
import os
import random
import sys

WORDS = ["Übersicht", "Prüfung", "Größe", "Bericht", "Protokoll", "Sitzung", "Haushalt", "Beschaffung",
         "Schulung", "Einführung", "Verträge", "Angebot", "Rechnung", "Bestätigung", "Änderung", "Entwurf",
         "Stellungnahme", "Fortschreibung", "Maßnahmen", "Kostenschätzung", "Zuständigkeit", "Außenstelle",
         "Dienstreise", "Personalrat", "Liegenschaft", "Wartung", "Störung", "Vorlage", "Jahresplanung",
         "Gefährdungsbeurteilung", "Brandschutz", "Notfallplan", "Zugangsberechtigung", "Mängelliste"]
MONTHS = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
          "November", "Dezember"]
FOLDERS = ["Abteilung Z", "Referat 3 – Organisation", "Projekte", "2023", "2024", "2025", "Ablage",
           "Entwürfe", "Schriftverkehr", "Ausschreibung Fahrzeuge", "Sonstiges", "alt", "Fotos",
           "Veranstaltungen", "Übergabe an Nachfolger", "Sicherungen", "Vorlagen und Formulare"]
OFFICE = [".docx", ".xlsx", ".pdf", ".pptx", ".odt", ".txt", ".msg", ".doc", ".xls", ".zip"]
LONG_EXTENSIONS = [".sicherung-vom-14-03-2025", ".command-option-gpg", ".docx.bak-alt", ".entwurf_final_v3",
                   ".xlsx~sperrdatei"]


def office(rng):
    files = []
    for i in range(2000):
        depth = rng.choice([1, 2, 3, 3, 4, 5, 6, 7])
        folder = os.path.join(*[rng.choice(FOLDERS) for _ in range(depth)])
        kind = rng.random()
        if kind < 0.20:
            name = "IMG_%04d%02d%02d_%06d.jpg" % (rng.choice([2023, 2024, 2025]), rng.randint(1, 12),
                                                  rng.randint(1, 28), rng.randint(0, 235959))
            if rng.random() < 0.3:
                name = "DSC%05d.JPG" % rng.randint(1, 99999)
        elif kind < 0.28:
            name = "%032x" % rng.getrandbits(128) + rng.choice([".tmp", ".dat", "", ".cache"])
        elif kind < 0.285:
            name = rng.choice(WORDS) + rng.choice(LONG_EXTENSIONS)
        else:
            words = rng.sample(WORDS, rng.choice([1, 2, 2, 3, 4]))
            sep = rng.choice([" ", " ", "_", "-", " - "])
            name = sep.join(words)
            if rng.random() < 0.4:
                name += " %s %d" % (rng.choice(MONTHS), rng.choice([2023, 2024, 2025]))
            if rng.random() < 0.2:
                name += " (%d)" % rng.randint(1, 9)
            name += rng.choice(OFFICE)
        files.append((os.path.join(folder, name), rng.randint(0, 40_000_000)))
    return files


def camera(rng):
    files = []
    number = 1
    for folder in range(100, 106):
        count = 1000 if folder < 105 else 0
        for _ in range(count):
            ext = ".MOV" if rng.random() < 0.04 else ".JPG"
            files.append((os.path.join("DCIM", "%dCANON" % folder, "IMG_%04d%s" % (number % 10000, ext)),
                          rng.randint(2_000_000, 12_000_000) if ext == ".JPG" else rng.randint(50_000_000, 400_000_000)))
            number += 1
    files.append((os.path.join("MISC", "AUTPLAY0.MRK"), 512))
    files.append((os.path.join("DCIM", "CANONMSC", "M0100.CTG"), 1024))
    return files[:5000]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("office", "camera"):
        sys.exit(__doc__)
    kind, root = sys.argv[1], sys.argv[2]
    if os.path.exists(root) and os.listdir(root):
        sys.exit("%s is not empty" % root)
    rng = random.Random(20251219 if kind == "office" else 100)
    made = set()
    for path, size in (office if kind == "office" else camera)(rng):
        if path in made:
            continue
        made.add(path)
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.truncate(size)
        # A fixed time, so the dates do not change from run to run.
        os.utime(full, (1735689600, 1735689600))
    print("%s: %d files" % (root, len(made)))


if __name__ == "__main__":
    main()
