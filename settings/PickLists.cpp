#include "settings/PickLists.h"

namespace tw {

void AddToPickList(QList<PickListEntry>& list, const QString& text, double stamp, double now)
{
    if (text.isEmpty())
        return;
    for (const PickListEntry& e : list)
        if (e.text.compare(text, Qt::CaseInsensitive) == 0)
            return;
    if (list.size() < kPickListCapacity) {
        list.append({text, stamp});
        return;
    }
    // A stamp far in the future (a clock that was wrong) must not keep its
    // entry for ever, nor win every replacement.
    PickListEntry* oldest = nullptr;
    for (PickListEntry& e : list)
        if (e.lastUsed < now + 1 && (!oldest || e.lastUsed < oldest->lastUsed))
            oldest = &e;
    if (oldest)
        *oldest = {text, stamp};
}

}  // namespace tw
