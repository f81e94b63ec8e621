#include "gedcom/GedcomDates.h"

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

#include "gedcom/GedcomValues.h"
#include "tree/TreeCoordinates.h"

namespace {

TEST(GedcomValues, NamesNicknamesQualityAndPlaces)
{
    const struct {
        const char16_t* value;
        std::optional<QString> first, surname;
    } names[] = {
        {u"John William /Smith/", u"John William"_s, u"Smith"_s},
        {u"John /Smith/ Jr", u"John Jr"_s, u"Smith"_s},
        {u"John /Smith", u"John"_s, u"Smith"_s},
        {u"/Smith/", std::nullopt, u"Smith"_s},
        {u"  John  ", u"John"_s, std::nullopt},
        {u"Mary //", u"Mary"_s, u""_s},
    };
    for (const auto& n : names)
        EXPECT_EQ(splitGedcomName(QString::fromUtf16(n.value), SurnameCase::AsWritten),
                  (GedcomName{n.first, n.surname}))
            << QString::fromUtf16(n.value).toStdString();
    EXPECT_EQ(splitGedcomName(u"Ann /de Vries/", SurnameCase::Upper).surname, u"DE VRIES"_s);

    EXPECT_EQ(nicknames(u"Bill, Billy ,, Will"), (QStringList{u"Bill"_s, u"Billy"_s, u"Will"_s}));

    for (const auto& [quay, quality] : {std::pair{u"0", 3}, {u"3", 0}, {u"2", 1}, {u"7", 4}, {u"-1", 4}})
        EXPECT_EQ(citationQuality(QStringView(quay)), quality) << QString::fromUtf16(quay).toStdString();
    EXPECT_EQ(citationQuality(u"high"), std::nullopt);

    EXPECT_EQ(familyRectPlace(u"1070000100 1070000200"), (RectPlace{1070000100, 1070000200}));
    EXPECT_EQ(familyRectPlace(u"-50 99999999999")->x, 0) << "kept on the plane";
    EXPECT_EQ(familyRectPlace(u"-50 99999999999")->y, MaxLongCoord);
    EXPECT_EQ(familyRectPlace(u"12"), std::nullopt);
    EXPECT_EQ(familyRectPlace(u"x 12"), std::nullopt);
}

}  // namespace
