/*
 * Builds the lines of a family's summary and works out what a click on one of them yields.
 * familySummary reads the family through a Families cursor, and the parents and children through a
 * People cursor and a Links query. It appends each line through one helper that also tracks the
 * widest measured text, then inserts a separator once that width is known. The other functions
 * size and place the window from that width and line count, and turn a line's record into a code
 * or a date text. Database failures come back as errors; missing records only change the text.
 */
#include "tree/FamilySummary.h"

#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/RecordRules.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

#include <algorithm>

namespace tw {

namespace {

const QString kSeparatorPiece = QStringLiteral("----");

// Whether the cursor now stands on the record with that code; a failed
// look-up is an error, a missing record is not.
Result<bool> findCode(db::Cursor& cursor, qint64 code)
{
    // Clearing first makes lastError speak for this look-up alone, so an earlier error cannot turn
    // a plain miss into a failure.
    cursor.clearError();
    if (cursor.findKey({code}))
        return true;
    if (const std::optional<Error>& error = cursor.lastError())
        return *error;
    return false;
}

}  // namespace

Result<FamilySummary> familySummary(db::Database& db, qint64 family, const ReportPhrases& phrases,
                                    const TextWidth& textWidth)
{
    auto measure = [&textWidth](const QString& text) {
        // Without a measuring function every width is 0, which also leaves the separator at a
        // single piece.
        return textWidth ? textWidth(text) : 0;
    };
    FamilySummary summary;
    auto append = [&](const QString& text, std::optional<SummaryRecord> record) {
        summary.width = std::max(summary.width, measure(text));
        summary.lines << SummaryLine{text, record};
    };
    const QString heading = phrases.phrase(phrase::Family) + QStringLiteral(" [F%1]").arg(family);
    const SummaryRecord familyRecord{RecordKind::Family, family, true};

    db::Cursor families(db, table::Families);
    if (Status s = families.open(); !s)
        return s.error();
    const Result<bool> found = findCode(families, family);
    if (!found)
        return found.error();
    if (!*found) {
        // Opening the form of a family that is gone would make a new one.
        append(heading, std::nullopt);
        // An unknown family gets only these two lines, and familyFound stays false.
        append(QStringLiteral("*Unknown*"), std::nullopt);
        return summary;
    }
    summary.familyFound = true;
    append(heading, familyRecord);

    db::Cursor people(db, table::People);
    if (Status s = people.open(); !s)
        return s.error();
    // A person's line with code and dates; nothing when the record is missing.
    auto personText = [&](qint64 code) -> Result<std::optional<QString>> {
        // Moves the shared People cursor onto the person, so that PersonDescription reads that
        // record.
        const Result<bool> here = findCode(people, code);
        if (!here)
            return here.error();
        if (!*here)
            return std::optional<QString>();
        return std::optional<QString>(PersonDescription(people, CodePart::Included, DatePart::Included, phrases));
    };
    // Only people whose records exist count as parents, the first of each sex.
    std::optional<SummaryLine> parents[2];
    const ParentRole roles[2] = {ParentRole::Father, ParentRole::Mother};
    // Slot 0 is the father and slot 1 the mother, matching the order the lines are appended below.
    for (int i = 0; i < 2; ++i) {
        const Result<ParentLink> parent = FindParentLink(db, family, roles[i]);
        if (!parent)
            return parent.error();
        // A linked parent whose People record is missing leaves the slot empty, which gives a
        // blank line.
        if (parent->code <= 0)
            continue;
        Result<std::optional<QString>> text = personText(parent->code);
        if (!text)
            return text.error();
        if (*text)
            parents[i] = SummaryLine{**text, SummaryRecord{RecordKind::Person, parent->code, parent->definite}};
    }
    auto parentLine = [&](const std::optional<SummaryLine>& parent) {
        if (parent)
            append(parent->text, parent->record);
        else
            append(QString(), std::nullopt);
    };
    // These three lines are always added, so exactly four lines come before the children, which
    // the separator insert relies on.
    parentLine(parents[0]);
    // MarriageText reads the Families cursor, which still stands on this family.
    append(MarriageText(families, EmptyMarriage::Label, DatePart::Included, PlacePart::Included, phrases),
           familyRecord);
    parentLine(parents[1]);

    // The children in the family's child order (Links' OrderIdx).
    db::Query children(db, QStringLiteral("SELECT ChildMarr, Definite FROM Links WHERE RecType = ? AND PersFam = ? "
                                          "ORDER BY \"Order\", _RecNo"));
    children.addBind(linkKindText(LinkKind::Children)).addBind(family);
    QList<std::pair<qint64, bool>> childLinks;
    while (children.next())
        childLinks << std::pair(children.integer(0), children.isNull(1) || children.integer(1) != 0);
    if (!children.status())
        return children.status().error();
    for (const auto& [child, definite] : childLinks) {
        Result<std::optional<QString>> text = personText(child);
        if (!text)
            return text.error();
        if (*text)
            append(**text, SummaryRecord{RecordKind::Person, child, definite});
        else
            append(QStringLiteral("[P%1](Unknown)").arg(child), std::nullopt);
    }
    if (!childLinks.isEmpty()) {
        // As wide as the widest line, and not counted in that width.
        QString separator = kSeparatorPiece;
        // The loop runs only when a piece has a positive width; otherwise the separator could
        // never grow. For example, width 100 with a 30-wide piece ends at four pieces (120).
        if (measure(kSeparatorPiece) > 0)
            while (measure(separator) < summary.width)
                separator += kSeparatorPiece;
        // Inserting after the width is final keeps the separator out of it; index 4 is right after
        // the wife's line.
        summary.lines.insert(4, SummaryLine{separator, std::nullopt});
    }
    return summary;
}

QSize summaryClientSize(const FamilySummary& summary, int itemHeight)
{
    // For example, width 200 and 7 lines of 14 give a client size of 210 by 102.
    return QSize(summary.width + 10, int(summary.lines.size()) * itemHeight + 4);
}

QRect summaryKeptOnScreen(QRect window, const QRect& monitor)
{
    window.moveLeft(std::max(window.left(), 0));
    window.moveTop(std::max(window.top(), 0));
    // Right and bottom are applied last, so they win over the zero clamp when the window is larger
    // than the monitor.
    if (window.right() > monitor.right())
        window.moveRight(monitor.right());
    if (window.bottom() > monitor.bottom())
        window.moveBottom(monitor.bottom());
    return window;
}

Result<std::optional<QString>> summaryClickValue(db::Database& db, const SummaryRecord& record, ClickEvent clickEvent,
                                                 const DateConfig& dates)
{
    const bool family = record.kind == RecordKind::Family;
    // With the toggle up no query runs: a person line yields its code as text, and family lines
    // yield nothing.
    if (clickEvent == ClickEvent::Up)
        return family ? std::optional<QString>() : std::optional<QString>(QString::number(record.code));
    // Family lines read the marriage date from Families, and person lines the search date from
    // People.
    const QString date = dateBytesField(family ? FamiliesField::MarriageDate : PeopleField::SearchDate);
    db::Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE Code = ?")
                        .arg(db::quoteIdentifier(date), family ? table::Families : table::People));
    q.addBind(record.code);
    // Having no row is an error only when the query failed; a missing record yields nothing.
    if (!q.next()) {
        if (!q.status())
            return q.status().error();
        return std::optional<QString>();
    }
    // A NULL date also yields nothing.
    if (q.isNull(0))
        return std::optional<QString>();
    return std::optional<QString>(dateEditText(q.bytes(0), dates));
}

}  // namespace tw
