// What the import's log and statistics tell apart: errors in the file, and
// tags the program keeps nothing of, which are counted and listed once per
// place with how often they came.

#include "GedcomImportFixture.h"

using namespace tw;
using tw::test::GedcomImportFixture;
using namespace Qt::StringLiterals;

namespace {

class GedcomImportLog : public GedcomImportFixture {};

TEST_F(GedcomImportLog, TagsNotImportedAreCountedApartFromErrors)
{
    auto result = import(uR"(0 @I1@ INDI
1 _UID 123
1 NAME A /B/
2 _XYZ x
3 _SUB skipped with its parent
1 ASSO @I2@
2 RELA friend
0 @I2@ INDI
1 _UID 456
1 BIRT
2 DATE 32 JAN 1900
0 TRLR
)"_s);
    ASSERT_TRUE(result.ok());
    const QString text = log();
    EXPECT_EQ(result->statistics.counts().mid(2),
              (QStringList{u"4 tags not imported, see the log"_s, u"1 errors found"_s}))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"Tags not imported, by where they stood:\n"
                              "  INDI ASSO: once, in line 9\n"
                              "  INDI NAME _XYZ: once, in line 7\n"
                              "  INDI _UID: 2 times, first in line 5\n"_s))
        << text.toStdString();
    EXPECT_FALSE(text.contains(u"tag invalid"_s));
    EXPECT_FALSE(text.contains(u"Tag ignored"_s));
    EXPECT_TRUE(text.endsWith(u"4 tags not imported\n1 errors found\n"_s)) << text.toStdString();
}

}  // namespace
