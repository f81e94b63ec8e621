/*
 * Checks how a pick list takes a new text. Empty texts and duplicates that differ only in case are
 * ignored. Once the list holds kPickListCapacity entries, the new text overwrites, in place, the
 * slot with the oldest last-used stamp.
 */
#include "settings/PickLists.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

TEST(PickLists, AddRule)
{
    const double now = 46000.5;
    QList<PickListEntry> list;
    AddToPickList(list, QString(), now, now);
    EXPECT_TRUE(list.isEmpty()) << "empty texts are not offered";
    for (int i = 0; i < kPickListCapacity; ++i)
        AddToPickList(list, QStringLiteral("Place %1").arg(i), now - 100 + i, now);
    ASSERT_EQ(list.size(), kPickListCapacity);
    // After these two stamps the oldest slot is 1, at now - 500. Once London takes it, slot 2 (now
    // - 98) is the oldest, since slot 0 sits at now + 5, so York lands there.
    list[0].lastUsed = now + 5;  // stamped in the future: never the one replaced
    list[1].lastUsed = now - 500;

    AddToPickList(list, QStringLiteral("PLACE 3"), now, now);
    EXPECT_EQ(list[3], (PickListEntry{QStringLiteral("Place 3"), now - 97}))
        << "a duplicate in another case: no change";

    AddToPickList(list, QStringLiteral("London"), now, now);
    ASSERT_EQ(list.size(), kPickListCapacity);
    EXPECT_EQ(list[1], (PickListEntry{QStringLiteral("London"), now})) << "the oldest entry gives way";
    EXPECT_EQ(list[0].text, QStringLiteral("Place 0"));
    AddToPickList(list, QStringLiteral("York"), now, now);
    EXPECT_EQ(list[2].text, QStringLiteral("York"));
}

}  // namespace
