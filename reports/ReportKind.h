#pragma once

#include <QString>

#include <optional>

namespace tw {

// The report kinds of the report window, by the tag of their tab.
enum class ReportKind {
    TreeLayout = 1,
    FamilyDetails = 2,
    PersonDetails = 3,
    Index = 4,
    DescendantTree = 5,
    AncestralTree = 6,
    IndentedTree = 7,
    MissingData = 8,
    Timeline = 9,
    Census = 10,
    Documents = 13,
    Repositories = 14
};

inline constexpr ReportKind AllReportKinds[] = {
    ReportKind::TreeLayout,     ReportKind::FamilyDetails, ReportKind::PersonDetails, ReportKind::Index,
    ReportKind::DescendantTree, ReportKind::AncestralTree, ReportKind::IndentedTree,  ReportKind::MissingData,
    ReportKind::Timeline,       ReportKind::Census,        ReportKind::Documents,     ReportKind::Repositories};

// "Family details", ... as the tab says.
QString reportTabCaption(ReportKind kind);
// The sentence the tab shows about its report.
QString reportTabText(ReportKind kind);
// The kinds this program prints in text or on paper so far.
bool isDetailReport(ReportKind kind);
// A kind by its command-line name: family, census, person, documents, repositories.
std::optional<ReportKind> detailReportByName(const QString& name);

}  // namespace tw
