/*
 * Pins the single letters that record kinds and link kinds are stored as. Each mapping is checked
 * both ways, from a letter and from one-character text.
 */
#include "core/RecordKind.h"

#include "TestSupport.h"

using namespace tw;

namespace {

// The letters are what the tables hold; a database written by any edition
// must read back the same.
TEST(RecordKind, StoredLetters)
{
    const struct {
        RecordKind kind;
        char16_t letter;
    } records[] = {{RecordKind::Person, u'P'},
                   {RecordKind::Family, u'F'},
                   {RecordKind::Citation, u'S'},
                   {RecordKind::Document, u'D'},
                   {RecordKind::ImportSource, u'G'}};
    for (const auto& c : records) {
        EXPECT_EQ(recordKindLetter(c.kind), QChar(c.letter));
        EXPECT_EQ(recordKindFromLetter(c.letter), c.kind) << char(c.letter);
        EXPECT_EQ(recordKindFromText(QString(QChar(c.letter))), c.kind) << char(c.letter);
        EXPECT_EQ(recordKindText(c.kind), QString(QChar(c.letter)));
    }
    // A Links row reuses the letters: 'F' a child of a family, 'P' a marriage.
    const struct {
        LinkKind kind;
        char16_t letter;
    } links[] = {{LinkKind::Children, u'F'}, {LinkKind::Marriages, u'P'}};
    for (const auto& c : links) {
        EXPECT_EQ(linkKindLetter(c.kind), QChar(c.letter));
        EXPECT_EQ(linkKindFromLetter(c.letter), c.kind) << char(c.letter);
        EXPECT_EQ(linkKindFromText(QString(QChar(c.letter))), c.kind) << char(c.letter);
        EXPECT_EQ(linkKindText(c.kind), QString(QChar(c.letter)));
    }
}

TEST(RecordKind, UnknownLettersAndTexts)
{
    // Lower-case letters, unused letters, space and the null character convert to no kind at all
    // rather than to a default kind.
    for (const char16_t letter : {u'p', u'f', u's', u'd', u'R', u' ', u'\0'}) {
        EXPECT_FALSE(recordKindFromLetter(letter)) << int(letter);
        EXPECT_FALSE(linkKindFromLetter(letter)) << int(letter);
    }
    EXPECT_FALSE(linkKindFromLetter(u'S')) << "no link is a citation's";
    // Text must be exactly one known letter, so empty text, two letters, a trailing space and a
    // full word are all refused.
    for (const char16_t* text : {u"", u"PF", u"P ", u"Person"}) {
        EXPECT_FALSE(recordKindFromText(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
        EXPECT_FALSE(linkKindFromText(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
    }
}

}  // namespace
