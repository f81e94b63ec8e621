/*
 * Checks the built-in alphabet table and how a choice from the alphabet chooser is resolved. The
 * cases cover a required or optional choice with the chooser ending on Ok or Cancel.
 */
#include "utilities/Alphabets.h"

#include "shell/PrefsRules.h"
#include "TestSupport.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

TEST(Alphabets, NineteenBuiltInAlphabetsThePreferencesAccept)
{
    const QList<Alphabet> alphabets = builtInAlphabets();
    ASSERT_EQ(alphabets.size(), 19);
    EXPECT_EQ(alphabets.first().language, u"Afrikaans"_s);
    EXPECT_EQ(alphabets[DefaultAlphabetRow].language, u"English"_s);
    EXPECT_EQ(alphabets[DefaultAlphabetRow].letters, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s);
    // Letters keep the index order the program sorts by, so letters with diacritics sit between
    // plain ones.
    EXPECT_EQ(alphabets[7].letters, u"ABCDEFGHIJKLMNOPQRSŠZŽTUVWÕÄÖÜXY"_s) << "index order, not code-page order";
    EXPECT_EQ(alphabets.last().language, u"Swedish"_s);
    for (const Alphabet& a : alphabets)
        EXPECT_TRUE(isValidWebAlphabet(a.letters)) << a.language.toStdString();
}

TEST(Alphabets, ARequiredChoiceTakesTheSelectionHoweverTheChooserCloses)
{
    using R = AlphabetRequirement;
    using C = AlphabetClosing;
    // A required choice yields the selected row's letters even on Cancel, and an optional one
    // yields nothing on Cancel. Row -1, no selection, yields nothing even with Ok.
    struct Case {
        R requirement;
        C closing;
        int row;
        std::optional<QString> chosen;
    } cases[] = {
        {R::Required, C::Cancelled, DefaultAlphabetRow, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s},
        {R::Required, C::Ok, 4, u"ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ"_s},
        {R::Optional, C::Ok, 17, u"ABCDEFGHIJKLMNÑOPQRSTUVWXYZ"_s},
        {R::Optional, C::Cancelled, 4, std::nullopt},
        {R::Required, C::Ok, -1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chosenAlphabet(c.requirement, c.closing, c.row), c.chosen) << c.row;
}

}  // namespace
