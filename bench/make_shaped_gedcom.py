#!/usr/bin/env python3
"""Writes a made-up GEDCOM 5.5 file of a chosen tree shape, for timing the
import on trees that do not look like make_gedcom.py's.

    make_shaped_gedcom.py --people N [--shape S] [--seed K] OUTPUT.ged

Shapes:
  deep      long lines of descent, one or two children per family; the first
            line is N/4 generations deep (50,000 at 200,000 people), the
            others a few thousand
  wide      clans of three generations whose families have 20 to 200 children
  collapse  villages of a few founding couples whose descendants marry each
            other for generations (cousins, half-siblings' children), with
            second and third marriages
  islands   many unconnected couples with 0 to 3 children, and some singles
  shuffled  a tree of ordinary families whose records come in random order
            (families before the people they name, children before parents)
            with identifiers such as @P4711@ and @X93@ in no numeric order
  mixed     a fifth of the people in each of the above (the default)

Every shape carries the same mix of names, sexes, births, christenings,
deaths, burials, occupations, residences, marriages and divorces, places,
dates of several forms (exact, month and year, year, ABT, EST, BEF, AFT,
BET ... AND), inline notes split with CONC and CONT, shared and private NOTE
records, SOUR records with their citations (PAGE, QUAY, DATA/TEXT) under
names, events and records. The file holds exactly N individuals. Records are
written as soon as they are complete (the shuffled shape goes through
temporary files), so memory stays small even for millions of people; the
same seed always gives the same file.
"""

import argparse
import os
import random
import sys
import tempfile

# The same names as the other generator's files.
from make_gedcom import FEMALE, MALE, SURNAMES

NICKNAMES = ("Jack", "Bill", "Tom", "Harry", "Ned", "Sam", "Polly", "Betsy", "Nan", "Peggy", "Kitty", "Nell")
# Places are made of a town (stem + ending) and a region of a country: about
# a thousand distinct names.
TOWN_STEMS = (
    "Ash", "Brad", "Chip", "Dun", "Elm", "Fern", "Glen", "Hal", "Ivy", "Kings", "Lang", "Mar", "Nor",
    "Oak", "Pen", "Red", "Stan", "Thorn", "Wal", "Wood", "Ber", "Hol", "Kirk", "Lin", "Sut",
)
TOWN_ENDINGS = (
    "ford", "ton", "ley", "bury", "field", "ham", "wick", "stead", "by", "more", "combe", "dale",
    "well", "worth", "thorpe", "minster", "bridge", "haven", "mouth", "borough",
)
REGIONS = (
    ("Somerset", "England"), ("Yorkshire", "England"), ("Norfolk", "England"), ("Kent", "England"),
    ("Cheshire", "England"), ("Devon", "England"), ("Cork", "Ireland"), ("Galway", "Ireland"),
    ("Glamorgan", "Wales"), ("Perthshire", "Scotland"), ("Fife", "Scotland"),
    ("Massachusetts", "USA"), ("Virginia", "USA"), ("Ohio", "USA"), ("Nova Scotia", "Canada"),
    ("Ontario", "Canada"), ("Holstein", "Germany"), ("Jylland", "Denmark"), ("Hordaland", "Norway"),
    ("Västergötland", "Sweden"), ("Zeeland", "Netherlands"), ("Bretagne", "France"),
)
OCCUPATIONS = (
    "Blacksmith", "Wheelwright", "Cooper", "Farmer", "Carpenter", "Weaver", "Schoolmaster", "Miller",
    "Baker", "Mariner", "Dressmaker", "Clerk", "Shoemaker", "Innkeeper", "Labourer", "Stonemason",
    "Agricultural labourer", "Domestic servant", "Coal miner", "Tailor", "Butcher", "Publican",
    "Curate", "Lace maker", "Straw plaiter", "Railway porter", "Shepherd", "Fisherman",
)
CAUSES = ("Consumption", "Fever", "Old age", "Childbirth", "Accident at the mill", "Influenza", "Drowned")
SENTENCES = (
    "Lived at {place} for many years.",
    "Remembered by the family as a keen gardener.",
    "Named after a grandparent on the {surname} side.",
    "The spelling of the name varies in the records: {surname}, {surname2}.",
    "Moved to {place} as a young adult, probably for work as a {occupation}.",
    "Letters from about {year} are kept by a cousin.",
    "Appears in a trade directory of {year} at {place}.",
    "No later record has been found; the family believed the move was to {place2}.",
    "The census of {year} gives the age as three years younger than the baptism suggests.",
    "A will proved in {year} names several children and a brother at {place2}.",
    "Witness at the marriage of a neighbour, signing with a mark.",
    "Served an apprenticeship as a {occupation} with an uncle.",
)
MONTHS = ("JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC")
SOURCE_KINDS = (
    "Parish registers", "Census returns", "Monumental inscriptions", "Land tax assessments",
    "Poor law settlement papers", "Manorial court rolls", "Militia lists", "Trade directory",
    "Probate index", "Family bible and letters",
)
AUTHORS = ("County Record Office", "Local history society", "Private collection", "Diocesan archive",
           "Family history society", "National archives")
THIS_YEAR = 2025


def scrambled(n):
    """A different number for each n below ten million, in no order."""
    return (n * 7_919) % 10_000_019 + 1


class PlainSink:
    """Records go to the file in the order they are made."""

    def __init__(self, out):
        self.out = out

    def record(self, text):
        self.out.write(text)

    def close(self):
        pass


class ShuffledSink:
    """Records are dealt at random into temporary files, each of which is
    shuffled in memory and copied to the output at the end: a random order
    of the whole section with only one slice in memory at a time."""

    def __init__(self, out, rng, expected_people, folder):
        self.out = out
        self.rng = rng
        self.folder = tempfile.TemporaryDirectory(prefix="shuffle-", dir=folder)
        count = max(1, expected_people // 10_000)
        self.files = [open(os.path.join(self.folder.name, f"{n}.part"), "w+", encoding="utf-8",
                           newline="\n") for n in range(count)]

    def record(self, text):
        self.files[self.rng.randrange(len(self.files))].write(text)

    def close(self):
        for part in self.files:
            part.seek(0)
            records = []
            current = []
            for line in part:
                if line.startswith("0 ") and current:
                    records.append("".join(current))
                    current = []
                current.append(line)
            if current:
                records.append("".join(current))
            part.close()
            self.rng.shuffle(records)
            self.out.write("".join(records))
        self.folder.cleanup()


class Writer:
    """Hands out identifiers and writes INDI, FAM, NOTE and SOUR records
    with the realistic detail every shape shares."""

    def __init__(self, sink, rng, people):
        self.sink = sink
        self.rng = rng
        self.people = 0
        self.families = 0
        self.notes = 0
        self.scrambled_ids = False
        # Each town lies in one to three regions (towns share names).
        towns = random.Random(7)
        self.places = [f"{stem}{ending}, {region}, {country}" for stem in TOWN_STEMS for ending in TOWN_ENDINGS
                       for region, country in towns.sample(REGIONS, towns.randint(1, 3))]
        self.sources = 8 + people // 500
        self.shared_notes = 20

    # Identifiers -----------------------------------------------------------

    def new_person(self):
        self.people += 1
        return self.people

    def new_family(self):
        self.families += 1
        return self.families

    def indi(self, n):
        return f"@P{scrambled(n)}@" if self.scrambled_ids else f"@I{n}@"

    def fam(self, n):
        return f"@X{scrambled(n)}@" if self.scrambled_ids else f"@F{n}@"

    # Values ----------------------------------------------------------------

    def place(self):
        # Most events happen in a few common places.
        rng = self.rng
        return self.places[int(len(self.places) * rng.random() ** 2)]

    def date(self, year):
        rng = self.rng
        r = rng.random()
        if r < 0.45:
            return f"{rng.randint(1, 28)} {rng.choice(MONTHS)} {year}"
        if r < 0.60:
            return f"{rng.choice(MONTHS)} {year}"
        if r < 0.72:
            return str(year)
        if r < 0.82:
            return f"ABT {year}"
        if r < 0.86:
            return f"EST {year}"
        if r < 0.89:
            return f"BEF {rng.randint(1, 28)} {rng.choice(MONTHS)} {year}"
        if r < 0.92:
            return f"AFT {year}"
        return f"BET {year - rng.randint(1, 3)} AND {year + rng.randint(0, 2)}"

    def text(self, surname, year):
        """One to three paragraphs of a note."""
        rng = self.rng
        paragraphs = []
        for _ in range(rng.choice((1, 1, 1, 2, 2, 3))):
            sentences = [rng.choice(SENTENCES).format(
                place=self.place(), place2=self.place(), surname=surname, surname2=rng.choice(SURNAMES),
                occupation=rng.choice(OCCUPATIONS).lower(), year=year + rng.randint(-5, 40))
                for _ in range(rng.randint(1, 5))]
            paragraphs.append(" ".join(sentences))
        return paragraphs

    def text_lines(self, level, tag, paragraphs):
        """`level tag` with the first piece, then CONC pieces of long
        paragraphs (cut inside words, as most writers do) and CONT for each
        new paragraph."""
        rng = self.rng
        lines = []
        for n, paragraph in enumerate(paragraphs):
            pieces = []
            while len(paragraph) > 90:
                cut = rng.randint(60, 90)
                while paragraph[cut] == " " or paragraph[cut - 1] == " ":
                    cut -= 1
                pieces.append(paragraph[:cut])
                paragraph = paragraph[cut:]
            pieces.append(paragraph)
            first = f"{level} {tag} {pieces[0]}" if n == 0 else f"{level + 1} CONT {pieces[0]}"
            lines.append(first)
            lines += [f"{level + 1} CONC {piece}" for piece in pieces[1:]]
        return lines

    def citation(self, level, year):
        rng = self.rng
        # A few sources are cited far more often than the rest.
        source = 1 + int(self.sources * rng.random() ** 3)
        r = rng.random()
        if r < 0.4:
            page = f"p. {rng.randint(1, 600)}"
        elif r < 0.6:
            page = f"Vol. {rng.randint(1, 12)}, p. {rng.randint(1, 400)}"
        elif r < 0.8:
            page = f"Entry {rng.randint(1, 2000)}, {year}"
        else:
            page = f"Piece {rng.randint(100, 9999)}, folio {rng.randint(1, 120)}, page {rng.randint(1, 40)}"
        lines = [f"{level} SOUR @S{source}@", f"{level + 1} PAGE {page}"]
        if rng.random() < 0.3:
            lines.append(f"{level + 1} QUAY {rng.randint(0, 3)}")
        if rng.random() < 0.1:
            lines += [f"{level + 1} DATA", f"{level + 2} DATE {rng.randint(1, 28)} {rng.choice(MONTHS)} {year}",
                      f"{level + 2} TEXT Transcribed from the original entry."]
        return lines

    def event(self, tag, year, value="", place=None, cite=0.2, note=0.03, surname=""):
        rng = self.rng
        lines = [f"1 {tag} {value}".rstrip()]
        if year is not None and rng.random() < 0.93:
            lines.append(f"2 DATE {self.date(year)}")
        if rng.random() < 0.85:
            lines.append(f"2 PLAC {place or self.place()}")
        if rng.random() < cite:
            lines += self.citation(2, year or 1800)
        if rng.random() < note:
            lines += self.text_lines(2, "NOTE", self.text(surname, year or 1800))
        return lines

    # Records ---------------------------------------------------------------

    def header(self, program):
        self.sink.out.write(f"0 HEAD\n1 SOUR BENCH\n2 NAME {program}\n2 VERS 1.0\n1 DATE 1 JAN 2025\n"
                            "1 SUBM @U1@\n1 GEDC\n2 VERS 5.5\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
                            "0 @U1@ SUBM\n1 NAME Benchmark data\n")

    def sources_and_notes(self):
        rng = self.rng
        for n in range(1, 4):
            self.sink.record(f"0 @R{n}@ REPO\n1 NAME {AUTHORS[n]}\n1 ADDR {self.places[n * 37]}\n")
        for n in range(1, self.sources + 1):
            kind = SOURCE_KINDS[n % len(SOURCE_KINDS)]
            place = self.places[(n * 131) % len(self.places)].split(",")[0]
            lines = [f"0 @S{n}@ SOUR", f"1 TITL {kind} of {place}, {1700 + n % 300}-{1750 + n % 300}",
                     f"1 AUTH {AUTHORS[n % len(AUTHORS)]}", f"1 PUBL {1950 + n % 70}"]
            if rng.random() < 0.5:
                lines += [f"1 REPO @R{1 + n % 3}@", f"2 CALN {kind[:3].upper()}/{n}"]
            if rng.random() < 0.3:
                lines += self.text_lines(1, "NOTE", self.text(rng.choice(SURNAMES), 1800))
            self.sink.record("\n".join(lines) + "\n")
        for n in range(1, self.shared_notes + 1):
            self.note_record(f"@N{n}@", rng.choice(SURNAMES), 1700 + 10 * n)
        self.notes = self.shared_notes

    def note_record(self, xref, surname, year):
        lines = self.text_lines(0, f"{xref} NOTE", self.text(surname, year))
        self.sink.record("\n".join(lines) + "\n")

    def person(self, pid, sex, surname, birth, famc=None, fams=(), married=False, place=None):
        rng = self.rng
        names = MALE if sex == "M" else FEMALE
        given = rng.choice(names)
        if rng.random() < 0.3:
            given += " " + rng.choice(names)
        place = place or self.place()
        lines = [f"0 {self.indi(pid)} INDI", f"1 NAME {given} /{surname}/"]
        if rng.random() < 0.15:
            lines += [f"2 GIVN {given}", f"2 SURN {surname}"]
        if rng.random() < 0.03:
            lines.append(f"2 NICK {rng.choice(NICKNAMES)}")
        if rng.random() < 0.12:
            lines += self.citation(2, birth)
        lines.append(f"1 SEX {sex}")
        lines += self.event("BIRT", birth, place=place, cite=0.25, note=0.03, surname=surname)
        if rng.random() < 0.3:
            lines += self.event("CHR", birth, place=place, cite=0.2, note=0.0)
        # Parents live past their children's births; some single people die young.
        if birth < 1930:
            dies = rng.random() < 0.95
        elif birth < 1965:
            dies = rng.random() < 0.4
        else:
            dies = rng.random() < 0.05
        age = 0
        if dies:
            if married:
                age = rng.randint(50, 95)
            else:
                age = rng.randint(0, 5) if rng.random() < 0.15 else rng.randint(18, 95)
            dies = birth + age <= THIS_YEAR
        if dies:
            lines += self.event("DEAT", birth + age, cite=0.2, note=0.02, surname=surname)
            if rng.random() < 0.08:
                lines.append(f"2 CAUS {rng.choice(CAUSES)}")
            if rng.random() < 0.05:
                lines.append(f"2 AGE {age}y")
            if rng.random() < 0.4:
                lines += self.event("BURI", birth + age, cite=0.1, note=0.0)
        adult = not dies or age >= 16
        if adult and rng.random() < 0.35:
            lines += self.event("OCCU", birth + rng.randint(16, 40), rng.choice(OCCUPATIONS), cite=0.1, note=0.0)
        if adult and rng.random() < 0.08:
            lines += self.event("RESI", birth + rng.randint(18, 50), cite=0.1, note=0.0)
        if rng.random() < 0.15:
            lines += self.text_lines(1, "NOTE", self.text(surname, birth))
        own_note = None
        r = rng.random()
        if r < 0.04:
            lines.append(f"1 NOTE @N{rng.randint(1, self.shared_notes)}@")
        elif r < 0.06:
            self.notes += 1
            own_note = f"@N{self.notes}@"
            lines.append(f"1 NOTE {own_note}")
        if rng.random() < 0.1:
            lines += self.citation(1, birth)
        if famc:
            lines.append(f"1 FAMC {self.fam(famc)}")
        lines += [f"1 FAMS {self.fam(f)}" for f in fams]
        self.sink.record("\n".join(lines) + "\n")
        if own_note:
            self.note_record(own_note, surname, birth)

    def family(self, fid, husb, wife, children, married, divorced=None, surname=""):
        rng = self.rng
        parents = [f"1 HUSB {self.indi(husb)}", f"1 WIFE {self.indi(wife)}"]
        kids = [f"1 CHIL {self.indi(c)}" for c in children]
        if self.scrambled_ids:
            # Other writers list children first, or not by age.
            if rng.random() < 0.3:
                rng.shuffle(kids)
            if rng.random() < 0.5:
                parents, kids = kids, parents
        lines = [f"0 {self.fam(fid)} FAM"] + parents + kids
        if rng.random() < 0.92:
            lines += self.event("MARR", married, cite=0.15, note=0.02, surname=surname)
        if divorced is not None:
            lines += self.event("DIV", divorced, cite=0.05, note=0.0)
        if rng.random() < 0.05:
            lines += self.text_lines(1, "NOTE", self.text(surname, married))
        if rng.random() < 0.05:
            lines += self.citation(1, married)
        self.sink.record("\n".join(lines) + "\n")

    # Helpers the shapes share ----------------------------------------------

    def single(self, year):
        pid = self.new_person()
        self.person(pid, self.sex(), self.rng.choice(SURNAMES), year)

    def sex(self):
        return "M" if self.rng.random() < 0.5 else "F"

    def couple_of(self, a, a_sex, b):
        """(husband, wife) of two people, a being of sex a_sex."""
        return (a, b) if a_sex == "M" else (b, a)


def deep(w, budget):
    """Lines of descent: each family has the heir, who marries from outside,
    and sometimes a second child who stays single or marries without
    children. The first line takes about half the people."""
    rng = w.rng
    target = w.people + budget
    depth = max(1, budget // 4)
    while w.people < target:
        line(w, target, depth)
        depth = rng.randint(1000, 4000)


def line(w, target, depth):
    rng = w.rng
    # Deeper than history allows, the years go round every 33 generations:
    # the dates stay valid, and nothing in the import compares a parent's
    # with a child's.
    if depth <= 32:
        start = 1960 - 28 * depth

        def year(generation):
            return start + 28 * generation
    else:
        start = rng.randint(1000, 1050)

        def year(generation):
            return start + (28 * generation) % 924

    surname = rng.choice(SURNAMES)
    heir, heir_sex, famc = w.new_person(), "M", None
    for generation in range(depth + 1):
        born = year(generation)
        if generation == depth or target - w.people < 2:
            w.person(heir, heir_sex, surname, born, famc)
            return
        fid, spouse = w.new_family(), w.new_person()
        spouse_surname = rng.choice(SURNAMES)
        w.person(heir, heir_sex, surname, born, famc, (fid,), True)
        w.person(spouse, "F" if heir_sex == "M" else "M", spouse_surname, born + rng.randint(-5, 5), None, (fid,), True)
        husb, wife = w.couple_of(heir, heir_sex, spouse)
        if heir_sex == "F":
            surname = spouse_surname
        married = born + rng.randint(20, 30)
        next_heir, next_sex = w.new_person(), w.sex()
        children = [next_heir]
        if rng.random() < 0.3 and target - w.people >= 1:
            other, other_sex = w.new_person(), w.sex()
            other_born = married + rng.randint(1, 12)
            if rng.random() < 0.2 and target - w.people >= 1:
                own_fid, own_spouse = w.new_family(), w.new_person()
                w.person(other, other_sex, surname, other_born, fid, (own_fid,), True)
                w.person(own_spouse, "F" if other_sex == "M" else "M", rng.choice(SURNAMES), other_born, None,
                         (own_fid,), True)
                w.family(own_fid, *w.couple_of(other, other_sex, own_spouse), [], other_born + 25, surname=surname)
            else:
                w.person(other, other_sex, surname, other_born, fid)
            children.insert(rng.randint(0, 1), other)
        w.family(fid, husb, wife, children, married, surname=surname)
        heir, heir_sex, famc = next_heir, next_sex, fid


def wide(w, budget):
    """Clans of three generations: the founders' family and their married
    children's families each have 20 to 200 children."""
    rng = w.rng
    target = w.people + budget
    while w.people < target:
        if target - w.people < 3:
            w.single(rng.randint(1700, 1900))
            continue
        husb, wife, fid = w.new_person(), w.new_person(), w.new_family()
        surname = rng.choice(SURNAMES)
        born = rng.randint(1650, 1850)
        w.person(husb, "M", surname, born, None, (fid,), True)
        w.person(wife, "F", rng.choice(SURNAMES), born + rng.randint(0, 6), None, (fid,), True)
        pending = [(fid, husb, wife, surname, born + 22, 0)]
        while pending:
            fid, husb, wife, surname, married, generation = pending.pop()
            children = []
            for _ in range(rng.randint(20, 200)):
                if w.people >= target:
                    break
                child, sex = w.new_person(), w.sex()
                born = married + rng.randint(1, 25)
                children.append((born, child))
                if generation == 0 and rng.random() < 0.3 and target - w.people >= 1:
                    own_fid, spouse = w.new_family(), w.new_person()
                    spouse_surname = rng.choice(SURNAMES)
                    w.person(child, sex, surname, born, fid, (own_fid,), True)
                    w.person(spouse, "F" if sex == "M" else "M", spouse_surname, born, None, (own_fid,), True)
                    h, wi = w.couple_of(child, sex, spouse)
                    pending.append((own_fid, h, wi, surname if sex == "M" else spouse_surname, born + 22, 1))
                else:
                    w.person(child, sex, surname, born, fid)
            children.sort()
            w.family(fid, husb, wife, [c for _, c in children], married, surname=surname)


def collapse(w, budget):
    """Villages: a few founding couples, then generation after generation the
    village's young people marry each other (never siblings or half-siblings),
    some marry outsiders, some marry again after a death or a divorce. After
    a few generations everyone descends from the founders several times."""
    rng = w.rng
    target = w.people + budget
    while w.people < target:
        if target - w.people < 8:
            w.single(rng.randint(1700, 1900))
            continue
        village(w, target)


def village(w, target):
    rng = w.rng
    generations = rng.randint(8, 14)
    year = rng.randint(1300, 1900 - 32 * generations)
    # A young person: [id, sex, surname, birth, famc, parents, fams]
    pool = []
    for _ in range(rng.randint(2, 4)):
        for sex in "MF":
            pool.append([w.new_person(), sex, rng.choice(SURNAMES), year + rng.randint(0, 6), None, (), []])
    for generation in range(generations):
        last = generation == generations - 1 or target - w.people < 4
        marriages = [] if last else pair(w, pool, target)
        # Keep each generation near forty people.
        wanted = max(1, min(8, round(40 / max(1, len(marriages)))))
        outsiders = []
        next_pool = []
        for husb, wife, outsider, order in marriages:
            fid = w.new_family()
            husb[6].append(fid)
            wife[6].append(fid)
            if outsider:
                outsiders.append(outsider)
            married = max(husb[3], wife[3]) + 20 + 6 * order + rng.randint(0, 5)
            surname = husb[2]
            children = []
            for _ in range(rng.randint(max(0, wanted - 2), wanted + 1)):
                if w.people >= target:
                    break
                born = married + rng.randint(1, 20)
                child = [w.new_person(), w.sex(), surname, born, fid, (husb[0], wife[0]), []]
                children.append(child)
            children.sort(key=lambda c: c[3])
            next_pool += children
            divorced = married + rng.randint(2, 10) if order == 0 and rng.random() < 0.1 else None
            w.family(fid, husb[0], wife[0], [c[0] for c in children], married, divorced, surname)
        for person in pool + outsiders:
            w.person(person[0], person[1], person[2], person[3], person[4], person[6], bool(person[6]))
        pool = next_pool
        if last or not pool:
            break


def pair(w, pool, target):
    """Marriages among the pool: (husband, wife, outsider or None, the
    marriage's number for the one who marries again)."""
    rng = w.rng
    men = [p for p in pool if p[1] == "M"]
    women = [p for p in pool if p[1] == "F"]
    rng.shuffle(men)
    rng.shuffle(women)
    marriages = []

    def related(a, b):
        return a[4] is not None and (a[4] == b[4] or set(a[5]) & set(b[5]))

    def outsider(sex, like):
        person = [w.new_person(), sex, rng.choice(SURNAMES), like[3] + rng.randint(-4, 4), None, (), []]
        return person

    taken = set()
    for man in men:
        if target - w.people < 2:
            break
        r = rng.random()
        if r < 0.12:
            continue  # stays single
        wife = None
        if r < 0.82:
            for woman in women:
                if id(woman) not in taken and not related(man, woman):
                    wife = woman
                    break
        if wife is None:
            wife = outsider("F", man)
            marriages.append((man, wife, wife, 0))
        else:
            taken.add(id(wife))
            marriages.append((man, wife, None, 0))
        # Widowed or divorced: a second (rarely third) marriage to an outsider.
        for order in (1, 2):
            if rng.random() < (0.15 if order == 1 else 0.2) and target - w.people >= 2:
                again = outsider("F", man)
                marriages.append((man, again, again, order))
            else:
                break
    for woman in women:
        if id(woman) in taken or target - w.people < 2 or rng.random() < 0.3:
            continue
        husband = outsider("M", woman)
        marriages.append((husband, woman, husband, 0))
        if rng.random() < 0.1:
            again = outsider("M", woman)
            marriages.append((again, woman, again, 1))
    return marriages


def islands(w, budget):
    """Unconnected couples with 0 to 3 unmarried children, and some singles."""
    rng = w.rng
    target = w.people + budget
    while w.people < target:
        left = target - w.people
        if left < 2 or rng.random() < 0.05:
            w.single(rng.randint(1700, 1990))
            continue
        husb, wife, fid = w.new_person(), w.new_person(), w.new_family()
        surname = rng.choice(SURNAMES)
        born = rng.randint(1650, 1960)
        married = born + rng.randint(20, 30)
        children = []
        for _ in range(min(left - 2, rng.choices((0, 1, 2, 3), (25, 30, 28, 17))[0])):
            children.append((married + rng.randint(1, 15), w.new_person()))
        children.sort()
        w.person(husb, "M", surname, born, None, (fid,), True)
        w.person(wife, "F", rng.choice(SURNAMES), born + rng.randint(0, 6), None, (fid,), True)
        for born_child, child in children:
            w.person(child, w.sex(), surname, born_child, fid)
        w.family(fid, husb, wife, [c for _, c in children], married, surname=surname)


def descent(w, budget):
    """Ordinary family lines: up to six children, most of whom marry from
    outside, now and then twice."""
    rng = w.rng
    target = w.people + budget
    pending = []
    while w.people < target:
        if not pending:
            if target - w.people < 2:
                w.single(rng.randint(1650, 1900))
                continue
            husb, wife, fid = w.new_person(), w.new_person(), w.new_family()
            surname = rng.choice(SURNAMES)
            born = rng.randint(1600, 1800)
            w.person(husb, "M", surname, born, None, (fid,), True)
            w.person(wife, "F", rng.choice(SURNAMES), born + rng.randint(0, 6), None, (fid,), True)
            pending.append((fid, husb, wife, surname, born + 24, None))
            continue
        fid, husb, wife, surname, married, divorced = pending.pop()
        children = []
        born = married
        for _ in range(rng.choices((0, 1, 2, 3, 4, 5, 6), (30, 24, 20, 12, 7, 4, 3))[0]):
            born += rng.randint(1, 3)
            if born > THIS_YEAR or w.people >= target:
                break
            child, sex = w.new_person(), w.sex()
            children.append(child)
            if born <= 1975 and rng.random() < 0.8 and target - w.people >= 1:
                count = 2 if rng.random() < 0.08 and target - w.people >= 2 else 1
                fams = [w.new_family() for _ in range(count)]
                w.person(child, sex, surname, born, fid, fams, True)
                for n, own_fid in enumerate(fams):
                    spouse, spouse_surname = w.new_person(), rng.choice(SURNAMES)
                    w.person(spouse, "F" if sex == "M" else "M", spouse_surname, born + rng.randint(-6, 6), None,
                             (own_fid,), True)
                    h, wi = w.couple_of(child, sex, spouse)
                    own_married = born + 22 + 12 * n + rng.randint(0, 6)
                    ended = own_married + rng.randint(1, 10) if n == 0 and count == 2 and rng.random() < 0.3 else None
                    pending.append((own_fid, h, wi, surname if sex == "M" else spouse_surname, own_married, ended))
            else:
                w.person(child, sex, surname, born, fid)
        w.family(fid, husb, wife, children, married, divorced, surname)
    while pending:
        fid, husb, wife, surname, married, divorced = pending.pop()
        w.family(fid, husb, wife, [], married, divorced, surname)


def shuffled(w, budget, folder, with_sources=False):
    """An ordinary tree whose records come in random order, with identifiers
    in no numeric order."""
    plain = w.sink
    w.sink = ShuffledSink(plain.out, w.rng, budget, folder)
    w.scrambled_ids = True
    if with_sources:
        w.sources_and_notes()
    descent(w, budget)
    w.sink.close()
    w.sink = plain
    w.scrambled_ids = False


SHAPES = ("deep", "wide", "collapse", "islands", "shuffled", "mixed")


def main():
    parser = argparse.ArgumentParser(description="Write a made-up GEDCOM 5.5 file of one tree shape.")
    parser.add_argument("--people", type=int, required=True, help="number of individuals")
    parser.add_argument("--shape", choices=SHAPES, default="mixed", help="tree shape (default mixed)")
    parser.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    parser.add_argument("output", help="GEDCOM file to write")
    args = parser.parse_args()
    if args.people < 1:
        parser.error("--people must be at least 1")
    if args.people >= 10_000_000:
        parser.error("--people must be below 10,000,000")

    folder = os.path.dirname(os.path.abspath(args.output))
    with open(args.output, "w", encoding="utf-8", newline="\n", buffering=1 << 20) as out:
        rng = random.Random(args.seed)
        writer = Writer(PlainSink(out), rng, args.people)
        writer.header("make_shaped_gedcom.py")
        if args.shape == "shuffled":
            # Sources and notes are shuffled in with the people.
            shuffled(writer, args.people, folder, with_sources=True)
        else:
            writer.sources_and_notes()
            if args.shape == "mixed":
                fifth = args.people // 5
                deep(writer, fifth)
                wide(writer, fifth)
                collapse(writer, fifth)
                islands(writer, fifth)
                shuffled(writer, args.people - 4 * fifth, folder)
            else:
                {"deep": deep, "wide": wide, "collapse": collapse, "islands": islands}[args.shape](writer, args.people)
        out.write("0 TRLR\n")
    print(f"{args.output}: {args.shape}, {writer.people} individuals, {writer.families} families, "
          f"{writer.notes} notes, {writer.sources} sources", file=sys.stderr)


if __name__ == "__main__":
    main()
