#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/RecordRules.h"
#include "gedcom/GedcomCharacters.h"
#include "gedcom/GedcomGrammar.h"
#include "gedcom/GedcomReader.h"
#include "tree/TreeCoordinates.h"
#include "tree/TreeModel.h"

#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tw {

class Progress;

// Which of several lines of the same kind in a record wins.
enum class DuplicateTags {
    UseFirst,
    UseLast
};

// A citation added to every imported person and family.
struct GeneralSource {
    std::optional<qint64> document;
    QString page;
    std::optional<int> quality;
    QString notes;
};

// The choices of the import window.
struct GedcomImportOptions {
    bool showStatistics = true;
    std::optional<GeneralSource> generalSource;
    bool additionalDataInNotes = true;
    bool additionalDataInLog = true;
    bool invalidDatesToText = true;
    bool spaceOutConc = false;
    bool uppercaseSurnames = false;
    DuplicateTags duplicates = DuplicateTags::UseFirst;
    CharacterSet codePage = CharacterSet::Ibm437;  // for files that say IBMPC or ASCII
    // New families without a place from the file: a row per generation,
    // else each family with its relatives around it.
    bool arrangeByGeneration = true;
};

// The IBM code pages offered, as the window lists them ("437 - English").
QList<QPair<CharacterSet, QString>> ibmCodePages();

// What the header said, for the import window.
struct GedcomHeader {
    QStringList details;
    QString sourceSystem;
    bool codePageChoice = false;  // the header names IBMPC or ASCII
};

// Files from this program and its older edition are read with other
// defaults: the older one kept the last of repeated lines and nothing
// extra in notes; this one writes CONC exactly where text was cut.
void adjustOptionsForSource(GedcomImportOptions& options, const QString& sourceSystem);

struct GedcomImportStatistics {
    qint64 linesRead = 0;
    qint64 tagsProcessed = 0;
    qint64 tagsNotImported = 0;  // lines the program keeps nothing of, listed in the log
    int errors = 0;
    QList<QPair<QString, qint64>> records;  // record type and count, only counts above 0
    QStringList submitter;

    // "12 lines read", "10 tags processed", "0 errors found"; before the
    // errors "3 tags not imported, see the log" when there are such.
    QStringList counts() const;
    // "3 FAM records", ... in the order FAM, INDI, OBJE, NOTE, REPO, SOUR, SUBN, SUBM.
    QStringList recordCounts() const;
};

struct GedcomImportResult {
    bool aborted = false;
    GedcomImportOptions options;  // as the import window left them
    qint64 lastFamily = -1;       // the last imported family in identifier order
    qint64 firstNewFamily = -1;
    std::optional<qint64> startFamily;  // from the header, when none was set
    GedcomImportStatistics statistics;
    QString logPath;
    // Why the log is incomplete (a full disk, ...); empty when all of it
    // was written.
    QString logFailure;
};

// Where imported families without a place from the file go on the chart:
// at topLeft when no rectangle is there, else beside the chart.
struct ImportPlacement {
    FamRectStyle style;
    TreeView::LongPoint topLeft{StartOrigin + 50, StartOrigin + 50};
    int grid = 0;
};

struct GedcomImportSetup {
    QString gedcomFile;
    QByteArray bytes;  // read instead of the file when not empty (one volume)
    QString logFile;   // GedErr.txt
    const GedcomGrammar* grammar = nullptr;
    RecordRulesConfig rules;
    bool startFamilySet = false;  // the preferences name a start family
    GedcomImportOptions options;
    // The import window, given the options adjusted to the file; false
    // cancels. Without it the options are used as they stand.
    std::function<bool(GedcomImportOptions& options, const GedcomHeader& header)> confirm;
    GedcomReader::VolumePrompt nextVolume;
    Progress* progress = nullptr;
    std::optional<ImportPlacement> placement;
};

// Reads a GEDCOM file into the database as one transaction: a failure that
// stops it, or the user's abort, leaves the database as it was. Problems
// with single lines and records are logged and skipped. An error when the
// import could not run at all, also when the file is empty or does not
// begin with a GEDCOM header. A file set that ends without its trailer
// (TRLR) asks for the next volume; when the answer is to import what was
// read, or when no one can be asked, the records read are imported and
// the log says that the trailer was missing.
Result<GedcomImportResult> ImportGEDCOM(db::Database& db, const GedcomImportSetup& setup);

// The grammar shipped with the program ("GED55.GMR", see AppPaths::dataFile),
// read at the first import and kept; a file that cannot be read is tried
// again next time.
Result<const GedcomGrammar*> programGrammar();
// "GedErr.txt" in the documents folder.
QString importLogFile();

// Rectangles sized without a font, for imports that have no chart window:
// generous enough that the families placed do not overlap in the program.
FamRectStyle estimatedChartStyle();

// Fills a new, empty database folder with the sample family shipped with
// the program ("Sample.ged"), its start family included.
Status importSampleFamily(const QString& databaseFolder, const RecordRulesConfig& rules, Progress* progress);

}  // namespace tw
