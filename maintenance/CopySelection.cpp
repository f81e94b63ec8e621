/*
 * Copies the families chosen on the chart, with everything the GEDCOM export would select for
 * them, into an empty database, keeping every code unchanged. copySelection resolves the selection
 * with selectForExport, refuses a target that holds rows, sizes the progress by the source's row
 * counts, and then copies one table after another through SelectionCopier, whose filters decide
 * which rows go. Some filters depend on codes gathered while earlier tables are copied (the layers
 * of the copied families, the codes of the copied citations), so the order of the copy calls
 * matters. All writes go into one transaction committed at the end, and picture files copied along
 * the way are kept only after that commit.
 */
#include "maintenance/CopySelection.h"

#include "base/Progress.h"
#include "core/DatabaseFolder.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/RecordKind.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "gedcom/GedcomExportSelection.h"
#include "maintenance/FolderTree.h"
#include "maintenance/PictureFiles.h"
#include "maintenance/TableCopy.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace tw {

namespace {

// Sorts the codes and drops repeats in place, so {7, 3, 7} becomes {3, 7}.
void sortUnique(Codes& codes)
{
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
}

// Copies rows of one table at a time from `source` to `target`. m_done counts the source rows read
// across all tables and drives both the progress display and the checks for an abort.
class SelectionCopier {
public:
    SelectionCopier(db::Database& source, db::Database& target, Progress* progress)
        : m_source(source)
        , m_target(target)
        , m_progress(progress)
        , m_ticker(progress)
    {}

    // Which rows of a table to copy; `adjust` may change the row before it
    // is posted. Returns how many were copied.
    using Filter = std::function<bool(const db::Query& row, const TableCopyPlan& plan)>;
    using Adjust = std::function<Status(db::Cursor& row, const db::Query& from, const TableCopyPlan& plan)>;

    // Maps the source table's columns onto the target's, reads every source row with the plan's
    // select, and for each row that passes `filter` appends a target row, lets `adjust` change it
    // and posts it. The result counts only the posted rows. Any failure returns at once, with
    // nothing posted for the failing row.
    Result<qint64> copy(const QString& table, const Filter& filter, const Adjust& adjust = {})
    {
        // Between tables the user may stop at once; within one the ticker
        // asks at most every 100 ms.
        if (m_progress && m_progress->aborted(m_done))
            return makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user."));
        Result<db::TableDef> sourceDef = m_source.tableDef(table);
        if (!sourceDef)
            return sourceDef.error();
        db::Cursor to(m_target, table);
        if (Status s = to.open(); !s)
            return s.error();
        // Failing to match the two tables' columns ends the whole copy, not just this table.
        Result<TableCopyPlan> plan = planTableCopy(*sourceDef, to.def());
        if (!plan)
            return plan.error();
        db::Query from(m_source, plan->selectSql);
        qint64 copied = 0;
        while (from.next()) {
            // Rows that are read but filtered out count too, so m_done climbs toward the total
            // that copySelection gave the progress, which counts every source row.
            if (m_ticker.aborted(++m_done))
                return makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user."));
            if (!filter(from, *plan))
                continue;
            if (Status s = appendCopiedRow(to, from, *plan); !s)
                return s.error();
            if (adjust)
                if (Status s = adjust(to, from, *plan); !s) {
                    // The new row is already appended but not yet posted, so it is cancelled
                    // before the error is returned.
                    to.cancel();
                    return s.error();
                }
            if (Status s = to.post(); !s)
                return s.error();
            ++copied;
        }
        // The loop also ends when a read fails, and only the query's status tells that apart from
        // the end of the table.
        if (!from.status())
            return from.status().error();
        return copied;
    }

    qint64 done() const { return m_done; }

private:
    db::Database& m_source;
    db::Database& m_target;
    Progress* m_progress;
    ProgressTicker m_ticker;
    qint64 m_done = 0;
};

// The value of a source column as a code; 0 when the column is not read.
qint64 codeOf(const db::Query& row, const TableCopyPlan& plan, QStringView field)
{
    // A column the plan does not read gives code 0, so a filter matches that row only if code 0 is
    // in its list.
    const int c = plan.column(field);
    return c < 0 ? 0 : row.integer(c);
}
QString textOf(const db::Query& row, const TableCopyPlan& plan, QStringView field)
{
    // A column the plan does not read gives an empty string, which matches no record kind.
    const int c = plan.column(field);
    return c < 0 ? QString() : row.string(c);
}

// Every standard table except UFields must be empty. The first one holding rows is named in the
// error.
Status requireEmpty(db::Database& target)
{
    for (const QString& name : standardTableNames()) {
        if (name == table::UFields)
            continue;  // carries the user-defined fields of the source
        Result<qint64> rows = target.rowCount(name);
        if (!rows)
            return rows.error();
        if (*rows > 0)
            return makeError(ErrorCode::WrongState,
                             QStringLiteral("The database %1 is not empty; a selection is only copied into a new one.")
                                 .arg(QDir::toNativeSeparators(target.folder())),
                             name);
    }
    return {};
}

}  // namespace

Status copySelection(db::Database& source, const QString& targetFolderIn, const QList<qint64>& familyList,
                     PictureFiles pictureFiles, Progress* progress, CopySelectionReport* reportOut)
{
    // The target path is made absolute and cleaned before it is compared with the source's folder.
    const QString targetFolder = QDir::cleanPath(QFileInfo(targetFolderIn).absoluteFilePath());
    // Both tests hold only when the two paths name the same folder, so only copying a database
    // onto itself is refused here.
    if (isSameOrInside(targetFolder, source.folder()) && isSameOrInside(source.folder(), targetFolder))
        return makeError(ErrorCode::WrongState, QStringLiteral("A selection cannot be copied into its own database."));

    GedcomExportOptions options;
    options.what = ExportSelection::SelectedFamilies;
    options.sources = true;
    for (qint64 code : familyList)
        if (code > 0 && code <= std::numeric_limits<qint32>::max())
            options.selectedFamilies << qint32(code);
    Result<ExportSelectionSet> selection = selectForExport(source, options);
    if (!selection)
        return selection.error();
    const ExportSelectionSet& sel = *selection;

    // The target is opened here and closed when the unique_ptr goes out of scope, on every return
    // path.
    Result<std::unique_ptr<db::Database>> opened = openDatabaseFolder(targetFolder, db::Database::Access::ReadWrite);
    if (!opened)
        return opened.error();
    db::Database& target = **opened;
    if (Status s = requireEmpty(target); !s)
        return s;

    // The total counts every source row of the tables that get copied, because each copy() reads
    // its whole source table, whatever its filter lets through.
    qint64 total = 0;
    for (const QString& name : standardTableNames()) {
        if (name == table::UFields)
            continue;
        Result<qint64> rows = source.rowCount(name);
        if (!rows)
            return rows.error();
        total += *rows;
    }
    if (progress)
        progress->start(QStringLiteral("Copying data"), total, Progress::Abort::Offered);
    // Finish calls progress->finish() on every way out of the function, error returns included.
    struct Finish {
        Progress* p;
        ~Finish()
        {
            if (p)
                p->finish();
        }
    } finish{progress};

    // The record and link kinds as they are stored in the RecordType and RecType fields, for the
    // filters to compare with.
    const QString person = recordKindText(RecordKind::Person), family = recordKindText(RecordKind::Family),
                  citation = recordKindText(RecordKind::Citation);
    const QString document = recordKindText(RecordKind::Document);
    const QString childLink = linkKindText(LinkKind::Children), marriageLink = linkKindText(LinkKind::Marriages);

    CopySelectionReport report;
    PictureFileCopies files(picturesRoot(targetFolder));
    const QString sourcePictures = picturesRoot(source.folder());
    // Every early return leaves this transaction uncommitted.
    db::Transaction transaction(target);
    SelectionCopier copier(source, target, progress);

    // The filter keeps a reference to `codes`, which must therefore outlive it. sel and layersUsed
    // both last until the end of the function.
    auto byCode = [](const Codes& codes, QStringView field) {
        return [&codes, field](const db::Query& row, const TableCopyPlan& plan) {
            return hasCode(codes, codeOf(row, plan, field));
        };
    };
    // Turns a copy's result into a Status and stores the number of copied rows in the given field
    // of the report.
    auto count = [](Result<qint64> r, qint64& into) -> Status {
        if (!r)
            return r.error();
        into = *r;
        return {};
    };

    // The records of the selection, every field as it is.
    if (Status s = count(copier.copy(table::People, byCode(sel.people, PeopleField::Code)), report.people); !s)
        return s;
    // Filled while Families is copied and read when Layers and PLayers are copied, so Families
    // must come before those two tables.
    Codes layersUsed;
    const auto familyFilter = [&](const db::Query& row, const TableCopyPlan& plan) {
        if (!hasCode(sel.families, codeOf(row, plan, FamiliesField::Code)))
            return false;
        // A layer of 0, or a Layer column the plan does not read, adds nothing to the list.
        if (const qint64 layer = codeOf(row, plan, FamiliesField::Layer); layer > 0)
            layersUsed.push_back(layer);
        return true;
    };
    if (Status s = count(copier.copy(table::Families, familyFilter), report.families); !s)
        return s;
    sortUnique(layersUsed);
    if (Status s = count(copier.copy(table::Documents, byCode(sel.documents, DocumentsField::Code)), report.documents);
        !s)
        return s;
    if (Status s = count(copier.copy(table::Repositories, byCode(sel.repositories, RepositoriesField::Code)),
                         report.repositories);
        !s)
        return s;

    // Each selected family's child and parent links (to people that exist).
    const auto linkFilter = [&](const db::Query& row, const TableCopyPlan& plan) {
        // A children link has the family in PersFam and the child in ChildMarr; a marriage link
        // has the person in PersFam and the family in ChildMarr. A link is kept only when both of
        // its ends are in the selection, and any other kind is dropped.
        const QString kind = textOf(row, plan, LinksField::RecType);
        const qint64 persFam = codeOf(row, plan, LinksField::PersFam),
                     childMarr = codeOf(row, plan, LinksField::ChildMarr);
        if (kind == childLink)
            return hasCode(sel.families, persFam) && hasCode(sel.people, childMarr);
        if (kind == marriageLink)
            return hasCode(sel.families, childMarr) && hasCode(sel.people, persFam);
        return false;
    };
    if (Status s = count(copier.copy(table::Links, linkFilter), report.links); !s)
        return s;
    if (Status s = count(copier.copy(table::Aliases, byCode(sel.people, AliasesField::PersonCode)), report.aliases); !s)
        return s;

    // Citations, notes, objects and pictures of the people and families.
    const auto ownedByRecord = [&](const db::Query& row, const TableCopyPlan& plan) {
        // A row belongs to the selection when it is owned by a selected person or by a selected
        // family.
        const QString kind = textOf(row, plan, SourcesField::RecordType);
        const qint64 owner = codeOf(row, plan, SourcesField::RecordCode);
        return (kind == person && hasCode(sel.people, owner)) || (kind == family && hasCode(sel.families, owner));
    };
    Codes citations;
    const auto citationFilter = [&](const db::Query& row, const TableCopyPlan& plan) {
        if (!ownedByRecord(row, plan))
            return false;
        // The citation's Order value is its code, gathered so that the Pictures filter can find
        // the pictures of the copied citations.
        citations.push_back(codeOf(row, plan, SourcesField::Order));
        return true;
    };
    if (Status s = count(copier.copy(table::Sources, citationFilter), report.citations); !s)
        return s;
    sortUnique(citations);
    if (Status s = count(copier.copy(table::Notes, ownedByRecord), report.notes); !s)
        return s;
    if (Status s = count(copier.copy(table::Objects, ownedByRecord), report.objects); !s)
        return s;

    // Pictures: also those of the documents and of the copied citations.
    const auto pictureFilter = [&](const db::Query& row, const TableCopyPlan& plan) {
        // Besides the pictures of people and families, this keeps the pictures of selected
        // documents and of citations that were copied above, so Sources must be copied first.
        const QString kind = textOf(row, plan, PicturesField::RecordType);
        const qint64 owner = codeOf(row, plan, PicturesField::RecordCode);
        return ownedByRecord(row, plan) || (kind == document && hasCode(sel.documents, owner)) ||
               (kind == citation && hasCode(citations, owner));
    };
    // Runs on each new Pictures row after its fields have been filled and before it is posted.
    const auto pictureFile = [&](db::Cursor& row, const db::Query&, const TableCopyPlan&) -> Status {
        db::Field filename = row.field(PicturesField::Filename);
        if (!filename.isValid() || filename.isNull())
            return {};
        const PictureSource file = resolvePictureSource(sourcePictures, filename.asString());
        // An unsafe Filename is emptied in the target row even when picture files are not copied,
        // so no copied row points outside its Pictures folder.
        if (file.kind == PictureSource::Kind::Unsafe) {
            // Never read, and the copy does not point outside its folder either.
            filename.clear();
            ++report.pictureFilesUnsafe;
            return {};
        }
        // Without file copying the row keeps its Filename as it is.
        if (pictureFiles == PictureFiles::NotCopied)
            return {};
        // The row is still copied with its Filename; only the count records that the file was
        // missing.
        if (file.kind == PictureSource::Kind::Missing) {
            ++report.pictureFilesMissing;
            return {};
        }
        // A failed file copy fails the whole copy, and the copier cancels the row.
        return files.copyReplacing(file.path, file.relative);
    };
    if (Status s = count(copier.copy(table::Pictures, pictureFilter, pictureFile), report.pictures); !s)
        return s;

    // The layers of the copied families, and the copied people's rows for them.
    if (Status s = count(copier.copy(table::Layers, byCode(layersUsed, LayersField::Code)), report.layers); !s)
        return s;
    // A PLayers row goes only when both its person was copied and its layer is one the copied
    // families use.
    const auto personLayerFilter = [&](const db::Query& row, const TableCopyPlan& plan) {
        return hasCode(sel.people, codeOf(row, plan, PLayersField::PersonCode)) &&
               hasCode(layersUsed, codeOf(row, plan, PLayersField::LayerCode));
    };
    if (Status s = count(copier.copy(table::PLayers, personLayerFilter), report.personLayers); !s)
        return s;

    // The commit comes before keep(), so picture files stay only when the rows that name them are
    // written.
    if (Status s = transaction.commit(); !s)
        return s;
    files.keep();
    report.pictureFilesCopied = files.copied();
    if (reportOut)
        *reportOut = report;
    return {};
}

}  // namespace tw
