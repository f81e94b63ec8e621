#pragma once

#include "reports/ReportKind.h"

#include <QList>
#include <QString>

#include <optional>

namespace tw {

// The check boxes of a detail report's tab. Person details always prints
// children's surnames and spouses' details everywhere.
struct DetailOptions {
    bool codes = true;
    bool dates = true;
    bool places = true;
    bool userFields = true;
    bool aliases = true;
    bool sources = true;
    bool pictures = true;
    bool notes = true;
    bool childSurnames = false;
    bool detailsEverywhere = false;
    bool startOnNewPage = true;
    bool indicateProbable = true;
    bool spaceNotes = false;
    bool noteDescription = false;
    bool spousesDetails = true;  // person details only
};

// Which records a report prints.
enum class SelectionMode {
    All,
    Selection,  // the families selected on the chart, or the one record picked
    Range
};
struct RecordSelection {
    SelectionMode mode = SelectionMode::All;
    QList<qint64> codes;  // Selection, in its order
    qint64 from = 0;      // Range, both ends included
    qint64 to = 0;
};

// The order documents and repositories are printed in.
enum class SourceOrder {
    Code,
    TitleOrName
};

// Everything a detail report run reads from the window.
struct ReportRequest {
    ReportKind kind = ReportKind::FamilyDetails;
    DetailOptions options;
    RecordSelection selection;
    int privacyLevel = 0;
    bool birthsPrivate = false;
    std::optional<qint32> censusDay;  // census runs: the day number of the census date
    SourceOrder order = SourceOrder::Code;
    QString title;  // documents and repositories: the title line
};

// A field of the report window that failed its check, and why.
enum class ReportField {
    From,
    To,
    CensusDate
};
struct ReportProblem {
    ReportField field;
    QString message;
};

// The range check of every kind with a selection group: both ends whole
// numbers above 0, To not below From.
std::optional<ReportProblem> checkRange(const QString& from, const QString& to);

}  // namespace tw
