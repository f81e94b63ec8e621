#!/usr/bin/env python3
"""Writes a made-up GEDCOM 5.5 file for timing the import.

    make_gedcom.py --people N [--seed S] OUTPUT.ged

Family lines are grown one at a time from a founding couple: each family has
up to five children, most of whom marry a spouse from outside, until the file
holds N individuals (roughly 0.43 families per person). Records are written
as soon as they are complete, so memory stays small; the same seed always
gives the same file.
"""

import argparse
import random
import sys

MALE = (
    "John", "William", "Thomas", "James", "George", "Henry", "Charles", "Robert", "Edward", "Samuel",
    "Joseph", "Richard", "Walter", "Arthur", "Frederick", "Albert", "Alfred", "Harold", "Ernest", "Frank",
    "Hugh", "Patrick", "Michael", "Owen", "Peter", "Daniel", "Isaac", "Jacob", "Benjamin", "Matthew",
    "Søren", "José", "François", "Jürgen", "Nils", "Pieter", "Lars", "Emil", "Anton", "Rhys",
)
FEMALE = (
    "Mary", "Elizabeth", "Sarah", "Ann", "Jane", "Margaret", "Eliza", "Hannah", "Emma", "Alice",
    "Ellen", "Martha", "Emily", "Clara", "Florence", "Edith", "Annie", "Louisa", "Harriet", "Charlotte",
    "Catherine", "Susan", "Lucy", "Agnes", "Rose", "Grace", "Dorothy", "Ruth", "Helen", "Ada",
    "Zoë", "Inés", "Ingrid", "Åsa", "Birgit", "Chloé", "Maren", "Greta", "Nora", "Bronwen",
)
SURNAMES = (
    "Ashdown", "Brannock", "Carvell", "Delacourt", "Everleigh", "Fairbourne", "Gilmartin", "Halvorsen",
    "Ingleby", "Jessop", "Kettering", "Lathbury", "Marwood", "Netherby", "Oakhurst", "Pennock",
    "Quarrington", "Ravensworth", "Stanbridge", "Thornbury", "Underhill", "Valentine", "Whitcombe",
    "Yardley", "Ainsworth", "Blackmore", "Cresswell", "Dunmore", "Ellerby", "Fenwick", "Greaves",
    "Hollins", "Ibbotson", "Kershaw", "Langstaff", "Merriman", "Northcote", "Ormsby", "Pickering",
    "Rowntree", "Sowerby", "Tennant", "Upton", "Wainwright", "Wetherall", "Ashby", "Brightwell",
    "Coleby", "Dallimore", "Eastwood", "Fulbright", "Gedling", "Hartopp", "Kingdon", "Loveday",
    "Müller", "Schäfer", "Brønnum", "Lindqvist", "Ó Ceallaigh", "Núñez", "Dvořák", "Łukasz",
    "van der Berg", "de la Mare", "McAllister", "O'Hanlon", "Fitzwarren", "St. John", "Le Breton",
)
PLACES = (
    "Bristol, England", "Bath, England", "Gloucester, England", "Wells, England", "Taunton, England",
    "Exeter, England", "York, England", "Leeds, England", "Norwich, England", "Chester, England",
    "Cork, Ireland", "Galway, Ireland", "Limerick, Ireland", "Cardiff, Wales", "Swansea, Wales",
    "Perth, Scotland", "Dundee, Scotland", "Inverness, Scotland", "Boston, Massachusetts",
    "Salem, Massachusetts", "Hartford, Connecticut", "Albany, New York", "Richmond, Virginia",
    "Halifax, Nova Scotia", "Kingston, Ontario", "Hamburg, Germany", "Bremen, Germany",
    "Aarhus, Denmark", "Bergen, Norway", "Göteborg, Sweden", "Rotterdam, Netherlands",
)
OCCUPATIONS = (
    "Blacksmith", "Wheelwright", "Cooper", "Farmer", "Carpenter", "Weaver", "Schoolmaster", "Miller",
    "Baker", "Mariner", "Dressmaker", "Clerk", "Shoemaker", "Innkeeper", "Labourer", "Stonemason",
)
NOTES = (
    ("Lived at {place} for many years.", "Remembered by the family as a keen gardener."),
    ("Named after a grandparent on the {surname} side.", "The spelling varies in the records."),
    ("Moved to {place} as a young adult.", "Letters from this time are kept by a cousin."),
    ("Appears in a local directory at {place}.", "No later record has been found."),
)
MONTHS = ("JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC")
SOURCES = (
    ("Parish registers of the western counties", "County Record Office", "1978"),
    ("Census returns, transcribed", "Local history society", "1995"),
    ("Family papers and letters", "Private collection", "2004"),
    ("Cemetery inscriptions", "Monumental inscriptions group", "1989"),
)

# Children per family (0..5): weighted so that the file has about 0.43
# families per individual.
CHILD_COUNTS = (0, 1, 2, 3, 4, 5)
CHILD_WEIGHTS = (36, 28, 19, 10, 5, 2)
MARRY_CHANCE = 0.8
LAST_MARRYING_BIRTH = 1975  # younger people stay single, so lines end
THIS_YEAR = 2025


class Generator:
    def __init__(self, out, people, seed):
        self.out = out
        self.limit = people
        self.rng = random.Random(seed)
        self.people = 0
        self.families = 0

    # Identifiers are handed out in order; a record is written only once
    # every pointer in it is known.
    def new_person(self):
        self.people += 1
        return self.people

    def new_family(self):
        self.families += 1
        return self.families

    def date(self, year):
        r = self.rng.random()
        if r < 0.5:
            return f"{self.rng.randint(1, 28)} {self.rng.choice(MONTHS)} {year}"
        if r < 0.75:
            return f"{self.rng.choice(MONTHS)} {year}"
        return f"ABT {year}"

    def write_person(self, pid, sex, surname, birth, place, famc, fams, married):
        rng = self.rng
        given = rng.choice(MALE if sex == "M" else FEMALE)
        if rng.random() < 0.3:
            given += " " + rng.choice(MALE if sex == "M" else FEMALE)
        lines = [f"0 @I{pid}@ INDI", f"1 NAME {given} /{surname}/", f"1 SEX {sex}",
                 "1 BIRT", f"2 DATE {self.date(birth)}", f"2 PLAC {place}"]
        if rng.random() < 0.08:
            lines += [f"2 SOUR @S{rng.randint(1, len(SOURCES))}@", f"3 PAGE p. {rng.randint(1, 400)}"]
        # Parents live past their children's births; some single people die young.
        if birth < 1930:
            dies = rng.random() < 0.95
        elif birth < 1965:
            dies = rng.random() < 0.4
        else:
            dies = rng.random() < 0.05
        if dies:
            if married:
                age = rng.randint(55, 95)
            else:
                age = rng.randint(0, 5) if rng.random() < 0.15 else rng.randint(20, 95)
            if birth + age <= THIS_YEAR:
                death_date = self.date(birth + age) if rng.random() < 0.8 else str(birth + age)
                death_place = place if rng.random() < 0.6 else rng.choice(PLACES)
                lines += ["1 DEAT", f"2 DATE {death_date}", f"2 PLAC {death_place}"]
        if rng.random() < 0.05:
            lines.append(f"1 OCCU {rng.choice(OCCUPATIONS)}")
        if rng.random() < 0.10:
            first, second = rng.choice(NOTES)
            lines += [f"1 NOTE {first.format(place=place, surname=surname)}", f"2 CONT {second}"]
        if famc:
            lines.append(f"1 FAMC @F{famc}@")
        if fams:
            lines.append(f"1 FAMS @F{fams}@")
        self.out.write("\n".join(lines) + "\n")

    def write_family(self, fid, husb, wife, children, married, place):
        lines = [f"0 @F{fid}@ FAM", f"1 HUSB @I{husb}@", f"1 WIFE @I{wife}@"]
        lines += [f"1 CHIL @I{c}@" for c in children]
        lines += ["1 MARR", f"2 DATE {self.date(married)}", f"2 PLAC {place}"]
        self.out.write("\n".join(lines) + "\n")

    def couple(self, partner, sex, birth, surname, place, famc):
        """Marries `partner` (not yet written) to a spouse from outside and
        writes both; returns the new family, whose children come later."""
        rng = self.rng
        fid = self.new_family()
        spouse = self.new_person()
        gap = rng.randint(0, 6)  # the wife is the younger
        spouse_birth = birth + gap if sex == "M" else birth - gap
        spouse_surname = rng.choice(SURNAMES)
        self.write_person(partner, sex, surname, birth, place, famc, fid, True)
        self.write_person(spouse, "F" if sex == "M" else "M", spouse_surname, spouse_birth,
                          rng.choice(PLACES), None, fid, True)
        if sex == "M":
            husb, wife, family_surname = partner, spouse, surname
        else:
            husb, wife, family_surname = spouse, partner, spouse_surname
        married = max(birth, spouse_birth) + 18 + rng.randint(2, 10)
        home = place if rng.random() < 0.8 else rng.choice(PLACES)
        return fid, husb, wife, family_surname, married, home

    def run(self):
        rng = self.rng
        pending = []  # families whose children are still to be written
        while self.people < self.limit:
            if not pending:
                if self.limit - self.people < 2:
                    pid = self.new_person()
                    self.write_person(pid, "M", rng.choice(SURNAMES), rng.randint(1650, 1800),
                                      rng.choice(PLACES), None, None, False)
                    continue
                husb = self.new_person()
                pending.append(self.couple(husb, "M", rng.randint(1650, 1800), rng.choice(SURNAMES),
                                           rng.choice(PLACES), None))
                continue
            fid, husb, wife, surname, married, place = pending.pop()
            children = []
            born = married
            for _ in range(rng.choices(CHILD_COUNTS, CHILD_WEIGHTS)[0]):
                born += rng.randint(1, 3)
                if born > THIS_YEAR or self.people >= self.limit:
                    break
                pid = self.new_person()
                children.append(pid)
                sex = "M" if rng.random() < 0.5 else "F"
                birth_place = place if rng.random() < 0.8 else rng.choice(PLACES)
                if born <= LAST_MARRYING_BIRTH and rng.random() < MARRY_CHANCE and self.people < self.limit:
                    pending.append(self.couple(pid, sex, born, surname, birth_place, fid))
                else:
                    self.write_person(pid, sex, surname, born, birth_place, fid, None, False)
            self.write_family(fid, husb, wife, children, married, place)
        # The limit can stop a line early: its open families are childless.
        while pending:
            fid, husb, wife, _, married, place = pending.pop()
            self.write_family(fid, husb, wife, [], married, place)


def main():
    parser = argparse.ArgumentParser(description="Write a made-up GEDCOM 5.5 file for import benchmarks.")
    parser.add_argument("--people", type=int, required=True, help="number of individuals")
    parser.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    parser.add_argument("output", help="GEDCOM file to write")
    args = parser.parse_args()
    if args.people < 1:
        parser.error("--people must be at least 1")

    with open(args.output, "w", encoding="utf-8", newline="\n", buffering=1 << 20) as out:
        out.write("0 HEAD\n1 SOUR BENCH\n2 NAME make_gedcom.py\n1 SUBM @U1@\n"
                  "1 GEDC\n2 VERS 5.5\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
                  "0 @U1@ SUBM\n1 NAME Benchmark data\n")
        for n, (title, author, year) in enumerate(SOURCES, 1):
            out.write(f"0 @S{n}@ SOUR\n1 TITL {title}\n1 AUTH {author}\n1 PUBL {year}\n")
        generator = Generator(out, args.people, args.seed)
        generator.run()
        out.write("0 TRLR\n")
    print(f"{args.output}: {generator.people} individuals, {generator.families} families", file=sys.stderr)


if __name__ == "__main__":
    main()
