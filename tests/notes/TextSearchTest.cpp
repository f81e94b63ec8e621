/*
 * Checks the plain-text search helpers through tables of cases. findText returns the index of the
 * first match at or after a start position, or -1 when there is none. replaceAllText rewrites a
 * string in place and returns how many matches it replaced. On failure each loop prints only the
 * first 20 characters of the text, so the 50,000-character rows stay readable.
 */
#include "notes/TextSearch.h"

#include "TestSupport.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// The cases show the first flag as case-sensitive matching and the second as whole-word matching:
// "hello" misses "Hello" only under exactCase, while wholeWord still finds "cat" in "Cat".
constexpr TextSearchOptions anyCase{false, false};
constexpr TextSearchOptions exactCase{true, false};
constexpr TextSearchOptions wholeWord{false, true};

TEST(NotesTextSearch, FindText)
{
    // The needle starts at 50001: the x's fill 0 to 49999 and the space sits at 50000.
    const QString farAway = QString(50000, u'x') + u" needle"_s;
    const struct {
        QString text;
        QString what;
        qsizetype from;
        TextSearchOptions options;
        qsizetype expected;
    } cases[] = {
        {u"Hello world"_s, u"hello"_s, 0, anyCase, 0},  // at the very first character
        {u"Hello world"_s, u"hello"_s, 0, exactCase, -1},
        {u"Hello world"_s, u"Hello"_s, 0, exactCase, 0},
        {u"Hello world"_s, u"o"_s, 5, anyCase, 7},  // from a later start
        {u"concat cat"_s, u"cat"_s, 0, wholeWord, 7},
        {u"cat_x cat2 cat."_s, u"cat"_s, 0, wholeWord, 11},  // underscore and digit join a word
        {u"Cat"_s, u"cat"_s, 0, wholeWord, 0},
        {u"abc"_s, QString(), 0, anyCase, -1},
        {u"abc"_s, u"c"_s, 9, anyCase, -1},
        {farAway, u"needle"_s, 0, anyCase, 50001},  // far beyond 40,000 characters
        {farAway, u"NEEDLE"_s, 45000, wholeWord, 50001},
    };
    // In "cat_x cat2 cat." only the third "cat" is a whole word, at 11, because the underscore and
    // the digit count as word characters and the full stop does not.
    for (const auto& c : cases)
        EXPECT_EQ(findText(c.text, c.what, c.from, c.options), c.expected)
            << c.text.left(20).toStdString() << " / " << c.what.toStdString();
}

TEST(NotesTextSearch, ReplaceAllGoesOnAfterEachReplacement)
{
    // The "cat" to "catcat" row gives 1, not an endless loop, so the search goes on after the
    // inserted text. "aaaa" with "aa" to "a" gives "aa" and 2, so matches do not overlap and
    // replaced text is never searched again.
    const struct {
        QString text;
        QString what;
        QString with;
        TextSearchOptions options;
        QString expected;
        int count;
    } cases[] = {
        {u"a cat and a cat"_s, u"cat"_s, u"cats"_s, anyCase, u"a cats and a cats"_s, 2},
        {u"cat"_s, u"cat"_s, u"catcat"_s, anyCase, u"catcat"_s, 1},
        {u"Cat cat"_s, u"cat"_s, u"dog"_s, exactCase, u"Cat dog"_s, 1},
        {u"Cat cat"_s, u"cat"_s, u"dog"_s, anyCase, u"dog dog"_s, 2},
        {u"concat cat"_s, u"cat"_s, u"dog"_s, wholeWord, u"concat dog"_s, 1},
        {u"aaaa"_s, u"aa"_s, u"a"_s, anyCase, u"aa"_s, 2},
        {u"a-a-a"_s, u"a"_s, QString(), anyCase, u"--"_s, 3},
        {u"none here"_s, u"cat"_s, u"dog"_s, anyCase, u"none here"_s, 0},
        {QString(45000, u'x') + u" cat"_s, u"cat"_s, u"dog"_s, wholeWord, QString(45000, u'x') + u" dog"_s, 1},
    };
    for (const auto& c : cases) {
        // The row's text is copied because replaceAllText changes its argument.
        QString text = c.text;
        EXPECT_EQ(replaceAllText(text, c.what, c.with, c.options), c.count) << c.text.left(20).toStdString();
        EXPECT_EQ(text, c.expected);
    }
}

}  // namespace
