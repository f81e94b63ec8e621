#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/GenDate.h"
#include "core/RecordKind.h"
#include "settings/ReportPhrases.h"
#include "tree/TreeModel.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace tw {

// The family summary: the short list a right-click on a family rectangle
// shows (the family, its parents, the marriage, its children).

// The record a line of the summary opens: the family (its first line and
// the marriage line) or a person, with whether that person's link to the
// family is definite.
struct SummaryRecord {
    RecordKind kind = RecordKind::Person;  // Person or Family
    qint64 code = 0;
    bool definite = true;
    bool operator==(const SummaryRecord&) const = default;
};

struct SummaryLine {
    QString text;
    std::optional<SummaryRecord> record;  // none: the line cannot be opened
    bool operator==(const SummaryLine&) const = default;
};

// The lines in order: 0 the family, 1 the husband, 2 the marriage, 3 the
// wife, then (with children) a separator and the children in their order.
struct FamilySummary {
    QList<SummaryLine> lines;
    int width = 0;  // the widest line's text width, the separator apart
    bool familyFound = false;
};

// The summary of `family`, its texts measured with `textWidth`. A family
// that no longer exists gives its heading and "*Unknown*"; a parent that
// is missing an empty line; a child whose record is missing "[P12](Unknown)".
Result<FamilySummary> familySummary(db::Database& db, qint64 family, const ReportPhrases& phrases,
                                    const TextWidth& textWidth);

// The list's fixed line height, and the window's client size for the
// lines: a margin round the widest text and two pixels of frame.
inline constexpr int kSummaryItemHeight = 14;
QSize summaryClientSize(const FamilySummary& summary, int itemHeight);

// The summary kept on screen: not above or left of the desktop's origin,
// and on its monitor moved back to end at the right and bottom edges.
QRect summaryKeptOnScreen(QRect window, const QRect& monitor);

// Whether the age calculator's "Click event" toggle is down.
enum class ClickEvent {
    Up,
    Down
};

// What a click on a summary line hands the age calculator. With "Click
// event" down: a person's search date or the family's marriage date, as
// the user's date format writes it for editing (nothing when there is no
// date). Otherwise a person's code; nothing for the family lines.
Result<std::optional<QString>> summaryClickValue(db::Database& db, const SummaryRecord& record, ClickEvent clickEvent,
                                                 const DateConfig& dates);

}  // namespace tw
