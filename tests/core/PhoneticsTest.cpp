/*
 * Checks the two sound-alike name keys, MetaphoneKey and SoundexKey, against known surnames and
 * edge cases. Each key is computed from the name text alone.
 */
#include "core/Phonetics.h"

#include "TestSupport.h"

using namespace tw;

namespace {

TEST(Phonetics, KeysOfKnownSurnames)
{
    // Surrounding white space is ignored, and empty or white-space-only names give empty keys.
    // Soundex keeps the first character as written, as the Å of Ångström and the 1 of 1234 show,
    // followed by three digits.
    struct Case {
        const char16_t* name;
        const char16_t* metaphone;
        const char16_t* soundex;
    } cases[] = {
        {u"Smith", u"SM0", u"S530"},
        {u"Thompson", u"0MPSN", u"T512"},
        {u"Knight", u"NT", u"K523"},
        {u"Wright", u"RT", u"W623"},
        {u"Xavier", u"SFR", u"X160"},
        {u"Tymczak", u"TMKSK", u"T520"},
        {u"Ashcraft", u"AXKRFT", u"A261"},
        {u"Pfister", u"PFSTR", u"P236"},
        {u"Hughes", u"HK", u"H200"},
        {u"Phillips", u"FLP", u"P412"},
        {u"Accident", u"ASTNT", u"A235"},
        {u"Borough", u"BR", u"B620"},
        {u"Rough", u"RF", u"R200"},
        {u"Signed", u"SNT", u"S530"},
        {u"Campbell", u"KMPBL", u"C514"},
        {u"McCarthy", u"MCR0", u"M263"},
        {u"O'Brien", u"OBRN", u"O165"},
        {u"Biggie", u"BK", u"B200"},
        {u"  smith ", u"SM0", u"S530"},
        {u"", u"", u""},
        {u"   ", u"", u""},
        {u"1234", u"", u"1000"},
        {u"S", u"", u"S000"},
        {u"Whitaker", u"WTKR", u"W326"},
        {u"Ångström", u"NKSTRM", u"Å523"},
        {u"Schmidt", u"SXMTT", u"S530"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(MetaphoneKey(name), QString::fromUtf16(c.metaphone)) << name.toStdString();
        EXPECT_EQ(SoundexKey(name), QString::fromUtf16(c.soundex)) << name.toStdString();
    }
}

TEST(Phonetics, LongNamesStopGrowingTheMetaphoneKey)
{
    // The key grows past 10 characters but stops at no more than 12, still following the start of
    // the name.
    const QString key = MetaphoneKey(u"Bartholomewsonfitzgeraldworthington");
    EXPECT_GT(key.size(), 10);
    EXPECT_LE(key.size(), 12);
    EXPECT_TRUE(key.startsWith(QStringLiteral("BR0LMSNFTSJ")));
}

}  // namespace
