/*
 * Maps each report kind to its tab caption and explanatory text, tells the detail reports from the
 * others, and turns a detail report's name into its kind. The five names detailReportByName
 * accepts map to exactly the five kinds isDetailReport accepts.
 */
#include "reports/ReportKind.h"

namespace tw {

QString reportTabCaption(ReportKind kind)
{
    // The switch has one case per listed kind and no default. A value that matches no case falls
    // through to the empty caption after it.
    switch (kind) {
    case ReportKind::TreeLayout:
        return QStringLiteral("Tree layout");
    case ReportKind::FamilyDetails:
        return QStringLiteral("Family details");
    case ReportKind::PersonDetails:
        return QStringLiteral("Person details");
    case ReportKind::Index:
        return QStringLiteral("Index");
    case ReportKind::DescendantTree:
        return QStringLiteral("Descendant tree");
    case ReportKind::AncestralTree:
        return QStringLiteral("Ancestral tree");
    case ReportKind::IndentedTree:
        return QStringLiteral("Indented tree");
    case ReportKind::MissingData:
        return QStringLiteral("Missing data");
    case ReportKind::Timeline:
        return QStringLiteral("Timeline");
    case ReportKind::Census:
        return QStringLiteral("Census");
    case ReportKind::Documents:
        return QStringLiteral("Documents");
    case ReportKind::Repositories:
        return QStringLiteral("Repositories");
    }
    return {};
}

QString reportTabText(ReportKind kind)
{
    // Same pattern as the captions: one sentence per kind, and an empty text for a value that
    // matches no case.
    switch (kind) {
    case ReportKind::TreeLayout:
        return QStringLiteral("Print the layout of the selected family rectangles as shown on the screen.");
    case ReportKind::FamilyDetails:
        return QStringLiteral("Print all details for the selected families in text format.");
    case ReportKind::PersonDetails:
        return QStringLiteral("Print all details for the selected people in text format.");
    case ReportKind::Index:
        return QStringLiteral("Print a list of cross-references.");
    case ReportKind::DescendantTree:
        return QStringLiteral("Print a drop-line chart of descendants of the selected person.");
    case ReportKind::AncestralTree:
        return QStringLiteral("Print a drop-line chart of ancestors of the selected person.");
    case ReportKind::IndentedTree:
        return QStringLiteral("Print a descendant tree starting at the selected root person, in text format.");
    case ReportKind::MissingData:
        return QStringLiteral("Print the selected fields from the selected table which have no data. Select "
                              "families for the Families table.");
    case ReportKind::Timeline:
        return QStringLiteral("Print a chronological timeline of events from the selected families plus "
                              "historical events.");
    case ReportKind::Census:
        return QStringLiteral("Print details for the selected families as they would have been on the selected date.");
    case ReportKind::Documents:
        return QStringLiteral("Print all details for the selected source documents.");
    case ReportKind::Repositories:
        return QStringLiteral("Print all details for the selected source document repositories.");
    }
    return {};
}

bool isDetailReport(ReportKind kind)
{
    // Family details, census, person details, documents and repositories are detail reports. Tree
    // layout, index, the three trees, missing data and timeline are not.
    switch (kind) {
    case ReportKind::FamilyDetails:
    case ReportKind::Census:
    case ReportKind::PersonDetails:
    case ReportKind::Documents:
    case ReportKind::Repositories:
        return true;
    // The default also catches any value outside the listed kinds.
    default:
        return false;
    }
}

std::optional<ReportKind> detailReportByName(const QString& name)
{
    // Names compare exactly and case-sensitively, so "Family" or "family " give nullopt like any
    // unknown name.
    if (name == u"family")
        return ReportKind::FamilyDetails;
    if (name == u"census")
        return ReportKind::Census;
    if (name == u"person")
        return ReportKind::PersonDetails;
    if (name == u"documents")
        return ReportKind::Documents;
    if (name == u"repositories")
        return ReportKind::Repositories;
    return std::nullopt;
}

}  // namespace tw
