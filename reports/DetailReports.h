#pragma once

#include "base/Result.h"
#include "core/GenDate.h"
#include "print/PrintJob.h"
#include "reports/ReportComposer.h"
#include "reports/ReportRequest.h"

namespace tw {

namespace db {
class Database;
}

class SettingStore;

// What a detail report's job is begun with: its title and base font.
struct ReportJobInfo {
    QString title;
    int baseFont = 4;
};
ReportJobInfo detailReportJob(ReportKind kind);

// A job for a detail report as the settings describe it, with today's date
// for the footer in the output format.
PrintJobSetup detailReportSetup(const SettingStore& settings, PrintTarget target, ReportKind kind,
                                const DateConfig& dates);

// The phrases and the Pictures folder of a database folder.
ReportEnvironment reportEnvironment(const QString& databaseFolder, const ReportPhrases& phrases);

// Prints a detail report (family details, census, person details,
// documents, repositories) into a begun job, record by record as the
// selection says. Stops at an abort; a failed read ends the run with its
// error.
Status printDetailReport(db::Database& db, const ReportRequest& request, const ReportEnvironment& env, PrintJob& job);

}  // namespace tw
