/*
 * Checks both halves of the grammar: ParseGrammar builds a tree of tag definitions under a root of
 * level -1 and reports any malformed line with one message naming the file. GedcomWalk then reads
 * a file's lines through a GedcomReader against that tree, hands each accepted line with its
 * definition to the first callback and each problem to the second, and keeps reading after a
 * rejected line.
 */
#include "gedcom/GedcomGrammar.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// Lines before the first level-0 definition are skipped. A bracketed list gives alternative tags
// for one definition, braces give the action number, and @XREF:type@ marks a record or a pointer
// to one.
const QString kGrammar = uR"(; a comment before anything
this line comes before the first record and is skipped
0 HEAD {10}
  1 CHAR {230}
0 @XREF:INDI@ INDI {700}
  1 NAME {710}
    2 [GIVN SURN] {711}
  1 [BIRT CHR] {900}
    2 DATE {901}
  1 FAMC @XREF:FAM@ {1200}
  1 REFN
0 trlr {10000}
0 SIGNATURE made by hand
)"_s;

TEST(GedcomGrammar, DefinitionsIntoATree)
{
    auto grammar = ParseGrammar(kGrammar, u"/x/GED55.GMR"_s);
    ASSERT_TRUE(grammar.ok());
    const TGmrNode& root = *grammar->root;
    EXPECT_EQ(root.level, -1);
    ASSERT_EQ(root.children.size(), 3u);
    const TGmrNode& indi = *root.children[1];
    EXPECT_TRUE(indi.hasXRef);
    EXPECT_EQ(indi.tags, QStringList{u"INDI"_s});
    EXPECT_EQ(indi.action, 700);
    // The four children are NAME, the bracketed BIRT/CHR, FAMC and REFN, in grammar order.
    ASSERT_EQ(indi.children.size(), 4u);
    EXPECT_TRUE(indi.children[1]->accepts(u"CHR"_s));
    EXPECT_EQ(indi.children[1]->children[0]->action, 901);
    EXPECT_EQ(indi.children[2]->xrefType, u"FAM"_s);
    EXPECT_EQ(indi.children[3]->action, 0) << "no braces: action 0";
    EXPECT_EQ(root.children[2]->tags, QStringList{u"TRLR"_s}) << "upper-cased";
    EXPECT_EQ(grammar->signature, u"MADE BY HAND"_s);

    // An unclosed brace, an unclosed bracket, a level that is not a number and an action the
    // parser refuses all give the same message with the file's path.
    for (const char16_t* bad : {u"0 HEAD {10", u"0 [HEAD {10}", u"x HEAD", u"0 HEAD {70000}"})
        EXPECT_EQ(ParseGrammar(QString::fromUtf16(bad), u"/x/GED55.GMR"_s).error().message,
                  u"Error in GEDCOM grammar file /x/GED55.GMR"_s)
            << QString::fromUtf16(bad).toStdString();
}

// Accepted lines reach the importer with their definition; a tag out of
// place is reported once and dropped with its sub-lines; a line too deep
// is dropped and the rest of the file still read.
TEST(GedcomGrammar, WalkAcceptsRejectsAndGoesOn)
{
    auto grammar = ParseGrammar(kGrammar, u"g"_s);
    ASSERT_TRUE(grammar.ok());
    GedcomReader reader({}, {}, {});
    // OCCU is not in the INDI grammar, so it and its PLAC are dropped. 3 DATE jumps two levels
    // under BIRT and is dropped alone, while the following 2 DATE 1851 is still matched as DATE
    // 901.
    reader.openBytes("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Tom /Smith/\n2 SURN Smith\n1 OCCU Miller\n"
                     "2 PLAC York\n1 BIRT\n3 DATE 1850\n2 DATE 1851\n1 FAMC @F1@\n0 TRLR\n");
    QStringList seen, log;
    GedcomWalk walk(
        *grammar, reader,
        [&](const GedcomLine& line, const TGmrNode& node) { seen << u"%1:%2"_s.arg(line.tag).arg(node.action); },
        [&](const QString& message, const QString&) { log << message; });
    walk.run();
    EXPECT_EQ(seen, (QStringList{u"HEAD:10"_s, u"CHAR:230"_s, u"INDI:700"_s, u"NAME:710"_s, u"SURN:711"_s,
                                 u"BIRT:900"_s, u"DATE:901"_s, u"FAMC:1200"_s, u"TRLR:10000"_s}));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], u"OCCU tag invalid"_s);
    EXPECT_TRUE(log[1].startsWith(u"Line is more than one level below"_s));
}

}  // namespace
