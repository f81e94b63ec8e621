#include "GedcomDates.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

TEST(GedcomDates, RewrittenIntoTheProgramsSyntax)
{
    const DateNames names;
    const struct {
        const char16_t* gedcom;
        const char16_t* text;
    } cases[] = {
        {u"3 JUN 1875", u"3 JUN 1875"},
        {u"JUN 1875", u"?? JUN 1875"},
        {u"1850", u"?? ??? 1850"},
        {u"ABT 1850", u"ABT ?? ??? 1850"},
        {u"abt 1850", u"ABT ?? ??? 1850"},
        {u"1750/51", u"?? ??? 1750"},
        {u"12 FEB 1750/51", u"12 FEB 1750"},
        {u"44 B.C.", u"?? ??? 44 BC"},
        {u"(before the war)", u"'before the war"},
        {u"BEF (before the war)", u"'before the war"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gedcomDateText(QString::fromUtf16(c.gedcom), names), QString::fromUtf16(c.text))
            << QString::fromUtf16(c.gedcom).toStdString();
}

TEST(GedcomDates, ReadWithGedcomMonthsWhateverTheUsersLanguage)
{
    DateRules rules;
    rules.names.months[5] = u"Juni"_s;  // a German user's June
    const DateParse about = ParseGedcomDate(u"ABT 1850", rules);
    ASSERT_TRUE(about.ok) << about.message.toStdString();
    EXPECT_EQ(about.date.qualifier, DateQualifier::About);
    EXPECT_TRUE(about.date.dayUnknown && about.date.monthUnknown && !about.date.yearUnknown);
    const DateParse june = ParseGedcomDate(u"3 JUN 1875", rules);
    ASSERT_TRUE(june.ok) << june.message.toStdString();
    EXPECT_TRUE(june.date.isComplete());
    const DateParse phrase = ParseGedcomDate(u"(in the spring)", rules);
    ASSERT_TRUE(phrase.ok);
    EXPECT_EQ(phrase.date.phraseText(), u"in the spring"_s);
    EXPECT_FALSE(ParseGedcomDate(u"BET 1850 AND 1860", rules).ok) << "left to the import's phrase rule";
}

}  // namespace
