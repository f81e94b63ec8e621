/*
 * Merges a second database folder into the current database. mergeDatabase opens the other
 * database read-only and holds one read transaction over it, while a Merger copies its tables in a
 * fixed order inside one transaction on the current database. Each table goes through mergeTable,
 * which copies a row, lets a per-table Steps hook give it new codes or drop it, posts it and
 * retries on duplicate keys. The maps from old to new codes that earlier tables fill translate the
 * references of later tables, so the order of the calls in run matters.
 */
#include "maintenance/DatabaseMerge.h"

#include "base/Progress.h"
#include "core/DatabaseFolder.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/RecordKind.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "maintenance/FolderTree.h"
#include "maintenance/PictureFiles.h"
#include "maintenance/TableCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>

namespace tw {

// Looks the table up by name ignoring letter case. A table never merged gives 0.
qint64 MergeReport::added(QStringView table) const
{
    for (const MergeTableCount& c : tables)
        if (c.table.compare(table, Qt::CaseInsensitive) == 0)
            return c.added;
    return 0;
}

qint64 MergeReport::dropped(QStringView table) const
{
    for (const MergeTableCount& c : tables)
        if (c.table.compare(table, Qt::CaseInsensitive) == 0)
            return c.dropped;
    return 0;
}

Result<std::unique_ptr<db::Database>> openMergeSource(const QString& otherFolder)
{
    // The checks run in order: folder, database file, People table. Both missing-table cases share
    // one message and name the table.
    if (!QFileInfo(otherFolder).isDir())
        return makeError(ErrorCode::NoFolder, QStringLiteral("Database does not exist."));
    const QString missingPeople =
        QStringLiteral("Part of the database is missing. The %1 table does not exist.").arg(table::People);
    const QString file = databaseFilePath(otherFolder);
    if (!QFileInfo::exists(file))
        return makeError(ErrorCode::MissingTable, missingPeople, table::People);
    Result<std::unique_ptr<db::Database>> db = db::Database::open(file, db::Database::Access::ReadOnly);
    if (!db)
        return db;
    if (!(*db)->hasTable(table::People))
        return makeError(ErrorCode::MissingTable, missingPeople, table::People);
    return db;
}

bool mergeChooserAgain(const Error& error)
{
    // The errors openMergeSource itself creates, NoFolder and MissingTable, are among the four
    // codes that give true. Every other code gives false.
    switch (error.code) {
    case ErrorCode::NoFolder:
    case ErrorCode::NoDatabase:
    case ErrorCode::NotADatabase:
    case ErrorCode::MissingTable:
        return true;
    default:
        return false;
    }
}

namespace {

// The merge map: old code -> new code, one map per record group. Kept in
// memory rather than in a work table: a few bytes per record, looked up in
// constant time, gone with the merge.
using CodeMap = QHash<qint64, qint64>;

// The owner of an attached row (notes, objects, pictures).
enum class Owner {
    Person,
    Family,
    Document,
    Citation
};
// ImportSource, like text that names no record kind, gives no owner, so mergeAttached drops such a
// row.
std::optional<Owner> ownerFromText(const QString& text)
{
    if (const std::optional<RecordKind> kind = recordKindFromText(text)) {
        switch (*kind) {
        case RecordKind::Person:
            return Owner::Person;
        case RecordKind::Family:
            return Owner::Family;
        case RecordKind::Citation:
            return Owner::Citation;
        case RecordKind::Document:
            return Owner::Document;
        case RecordKind::ImportSource:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// What becomes of a row of the other database.
enum class Fate {
    Keep,
    Drop
};

// Holds the state of one merge: the maps from the other database's codes to the new ones, the row
// ids of the new families, the copied picture files and the report. The maps are filled as tables
// are merged and read by the tables merged after them.
class Merger {
public:
    Merger(db::Database& current, db::Database& other, QString otherName, const RecordRulesConfig& config,
           Progress* progress, const MergeHooks* hooks)
        : m_current(current)
        , m_other(other)
        , m_otherName(std::move(otherName))
        , m_config(config)
        , m_progress(progress)
        , m_hooks(hooks)
        , m_ticker(progress)
        , m_files(picturesRoot(current.folder()))
        , m_otherPictures(picturesRoot(other.folder()))
    {}

    Status run();
    // Filled as tables are merged, with one count per table reached, including a table missing
    // from the other database.
    MergeReport report;
    PictureFileCopies& files() { return m_files; }

private:
    // How one table is merged: `prepare` fills in the new codes of the row
    // just copied (and may drop it), `duplicate` may mend a row a unique
    // index refused (true: try again), `posted` records the new code.
    struct Steps {
        std::function<Result<Fate>(db::Cursor& to, const db::Query& from, const TableCopyPlan& plan)> prepare;
        std::function<bool(db::Cursor& to, int attempt)> duplicate;
        std::function<void(db::Cursor& to)> posted;
    };
    Status mergeTable(const QString& table, const Steps& steps);
    Status beforeRow(const QString& table, qint64 rowsDone);
    Result<qint64> firstNewCode(CodeKind kind);
    bool retakeCode(db::Cursor& to, CodeKind kind, int attempt, qint64& code);
    // A reference translated: empty stays empty, unknown becomes empty.
    static db::DbValue translated(const CodeMap& map, const db::DbValue& old);

    Status mergeLayers();
    Status mergePeople();
    Status mergeFamilies();
    Status mergeCodedTable(const QString& table, CodeKind kind, CodeMap& map, QStringView referenceField,
                           const CodeMap* referenceMap);
    Status mergeCitations();
    Status mergeLinks();
    Status mergePersonLayers();
    Status mergeAttached(const QString& table);
    Status catchUpAutoInc(const QString& table);
    Status rebuildNewFamilies();

    db::Database& m_current;
    db::Database& m_other;
    QString m_otherName;
    const RecordRulesConfig& m_config;
    Progress* m_progress;
    const MergeHooks* m_hooks;
    ProgressTicker m_ticker;
    // Rows handled over the whole merge, and the value given to the progress ticker.
    qint64 m_done = 0;
    PictureFileCopies m_files;
    QString m_otherPictures;
    std::vector<qint64> m_familyRows;  // where the new families were written
    // Each map takes a code of the other database to the code its row got here. Dropped rows have
    // no entry, so references to them translate to nothing.
    CodeMap m_layers, m_people, m_families, m_repositories, m_documents, m_citations;
};

Status Merger::beforeRow(const QString& table, qint64 rowsDone)
{
    // The ticker gets the running count over all tables, and the hook gets the row index within
    // the current table.
    if (m_ticker.aborted(++m_done))
        return makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user."));
    if (m_hooks && m_hooks->beforeRow)
        return m_hooks->beforeRow(table, rowsDone);
    return {};
}

Result<qint64> Merger::firstNewCode(CodeKind kind)
{
    // Above every code in use, so that the new records form one range.
    return NextCode(m_current, kind, false);
}

db::DbValue Merger::translated(const CodeMap& map, const db::DbValue& old)
{
    // Example with map {5→120}: 5 gives 120, 7 gives an empty value, and 0 or an empty value stays
    // as it is.
    if (old.isNull() || old.toInt() == 0)
        return old;
    const auto it = map.constFind(old.toInt());
    return it == map.cend() ? db::DbValue() : db::DbValue(*it);
}

Status Merger::mergeTable(const QString& table, const Steps& steps)
{
    // The report gets its entry before any check, so a stopped merge or a table absent from the
    // other database still lists the table.
    MergeTableCount& count = report.tables.emplace_back(MergeTableCount{table, 0, 0});
    // Between tables the user may stop at once (the ticker asks at most
    // every 100 ms within one).
    if (m_progress && m_progress->aborted(m_done))
        return makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user."));
    if (!m_other.hasTable(table))
        return {};  // an older database without it: nothing to merge
    Result<db::TableDef> otherDef = m_other.tableDef(table);
    if (!otherDef)
        return otherDef.error();
    db::Cursor to(m_current, table);
    if (Status s = to.open(); !s)
        return s;
    Result<TableCopyPlan> plan = planTableCopy(*otherDef, to.def());
    if (!plan)
        return plan.error();
    // Steps test plan.column for a negative result before reading a field the other database may
    // lack.
    db::Query from(m_other, plan->selectSql);
    qint64 rows = 0;
    while (from.next()) {
        if (Status s = beforeRow(table, rows++); !s)
            return s;
        // appendCopiedRow fills a new row from the source row, and prepare then overwrites codes
        // and references before the post.
        if (Status s = appendCopiedRow(to, from, *plan); !s)
            return s;
        Result<Fate> fate = steps.prepare(to, from, *plan);
        if (!fate) {
            to.cancel();
            return fate.error();
        }
        if (*fate == Fate::Drop) {
            to.cancel();
            ++count.dropped;
            continue;
        }
        Status posted = to.post();
        // Each post refused for a duplicate key asks the table's duplicate step for another try,
        // and any other error ends the loop. A row still refused as a duplicate is dropped and
        // counted, not treated as an error.
        for (int attempt = 1; !posted && posted.error().code == ErrorCode::DuplicateKey; ++attempt) {
            if (!steps.duplicate || !steps.duplicate(to, attempt))
                break;
            posted = to.post();
        }
        if (!posted) {
            if (posted.error().code != ErrorCode::DuplicateKey)
                return posted;
            to.cancel();
            ++count.dropped;
            continue;
        }
        // posted runs only after a successful post, so a code is used up only by a row that was
        // written.
        if (steps.posted)
            steps.posted(to);
        ++count.added;
    }
    // A read error of the source query fails the table.
    if (!from.status())
        return from.status();
    return {};
}

Status Merger::mergeLayers()
{
    Result<qint64> next = firstNewCode(CodeKind::Layers);
    if (!next)
        return next.error();
    // code starts above every layer in use and rises only when a row is posted. old carries the
    // row's old code from prepare to posted.
    qint64 code = *next, old = 0;
    QString description;
    int size = 60;
    Steps steps;
    steps.prepare = [&](db::Cursor& to, const db::Query& from, const TableCopyPlan& plan) -> Result<Fate> {
        old = from.integer(plan.column(LayersField::Code));
        to.field(LayersField::Code).setInt(code);
        db::Field field = to.field(LayersField::Description);
        // The description is cut to the field's size, or to 60 when the field has none. Example:
        // other database "Tree" and layer "Main" give "Tree - Main".
        size = field.def().size > 0 ? field.def().size : 60;
        description =
            (m_otherName + QStringLiteral(" - ") + from.string(plan.column(LayersField::Description))).left(size);
        field.setString(description);
        return Fate::Keep;
    };
    steps.duplicate = [&](db::Cursor& to, int attempt) {
        // Up to 9999 numbered tries, after which the row is dropped.
        if (attempt > 9999)
            return false;
        // " (1)", " (2)" ... after the first 56 characters (as many as leave room).
        const QString suffix = QStringLiteral(" (%1)").arg(attempt);
        to.field(LayersField::Description).setString(description.left(size - suffix.size()) + suffix);
        return true;
    };
    steps.posted = [&](db::Cursor&) {
        m_layers.insert(old, code);
        report.newLayers << code;
        ++code;
    };
    return mergeTable(table::Layers, steps);
}

// A duplicate key: the next free code again (only another writer could have
// taken the one given), a few times at most.
bool Merger::retakeCode(db::Cursor& to, CodeKind kind, int attempt, qint64& code)
{
    Result<qint64> again = NextCode(m_current, kind, false);
    // Three retries at most: attempt 4 gives up and the row is dropped.
    if (attempt > 3 || !again)
        return false;
    code = *again;
    to.field(RecordField::Code).setInt(code);
    return true;
}

Status Merger::mergePeople()
{
    Result<qint64> next = firstNewCode(CodeKind::People);
    if (!next)
        return next.error();
    qint64 code = *next, old = 0;
    std::optional<DateTextRebuilder> dates;
    Steps steps;
    steps.prepare = [&](db::Cursor& to, const db::Query& from, const TableCopyPlan& plan) -> Result<Fate> {
        // The rebuilder is made on the first row because it needs the target cursor, and it is
        // kept for the rest of the table.
        if (!dates)
            dates.emplace(to, m_config.dates);
        old = from.integer(plan.column(PeopleField::Code));
        to.field(PeopleField::Code).setInt(code);
        dates->rebuild();
        SetPersonDerived(to, m_config);  // description and phonetic keys
        return Fate::Keep;
    };
    steps.duplicate = [&](db::Cursor& to, int attempt) {
        if (!retakeCode(to, CodeKind::People, attempt, code))
            return false;
        // The derived values are set again after a new code is taken.
        SetPersonDerived(to, m_config);
        return true;
    };
    steps.posted = [&](db::Cursor&) {
        m_people.insert(old, code);
        ++code;
    };
    return mergeTable(table::People, steps);
}

Status Merger::mergeFamilies()
{
    Result<qint64> next = firstNewCode(CodeKind::Families);
    if (!next)
        return next.error();
    qint64 code = *next, old = 0;
    std::optional<DateTextRebuilder> dates;
    Steps steps;
    steps.prepare = [&](db::Cursor& to, const db::Query& from, const TableCopyPlan& plan) -> Result<Fate> {
        if (!dates)
            dates.emplace(to, m_config.dates);
        old = from.integer(plan.column(FamiliesField::Code));
        to.field(FamiliesField::Code).setInt(code);
        // A layer reference is translated only when it is set. A layer that was not merged becomes
        // 0.
        if (const int layer = plan.column(FamiliesField::Layer); layer >= 0 && from.integer(layer) > 0)
            to.field(FamiliesField::Layer).setInt(m_layers.value(from.integer(layer), 0));
        dates->rebuild();
        return Fate::Keep;
    };
    steps.duplicate = [&](db::Cursor& to, int attempt) {
        return retakeCode(to, CodeKind::Families, attempt, code);
    };
    steps.posted = [&](db::Cursor& to) {
        m_families.insert(old, code);
        // The row id is kept so rebuildNewFamilies can reach the row directly once all tables are
        // in.
        m_familyRows.push_back(to.rowId());
        report.newFamilies << code;
        ++code;
    };
    return mergeTable(table::Families, steps);
}

Status Merger::mergeCodedTable(const QString& table, CodeKind kind, CodeMap& map, QStringView referenceField,
                               const CodeMap* referenceMap)
{
    Result<qint64> next = firstNewCode(kind);
    if (!next)
        return next.error();
    qint64 code = *next, old = 0;
    Steps steps;
    steps.prepare = [&](db::Cursor& to, const db::Query& from, const TableCopyPlan& plan) -> Result<Fate> {
        old = from.integer(plan.column(RecordField::Code));
        to.field(RecordField::Code).setInt(code);
        // Only a table given a reference map has its reference field translated, and only when the
        // other database has that field.
        if (referenceMap)
            if (const int c = plan.column(referenceField); c >= 0)
                to.field(referenceField).setValue(translated(*referenceMap, from.value(c)));
        return Fate::Keep;
    };
    steps.posted = [&](db::Cursor&) {
        map.insert(old, code);
        ++code;
    };
    return mergeTable(table, steps);
}

Status Merger::mergeCitations()
{
    Result<qint64> next = firstNewCode(CodeKind::Sources);
    if (!next)
        return next.error();
    // The fields a citation may name: the fixed ones and the current tables' own.
    auto fieldNames = [this](const QString& table, std::initializer_list<const char16_t*> fixed) {
        QSet<QString> names;
        for (const char16_t* name : fixed)
            names.insert(QString::fromUtf16(name).toCaseFolded());
        if (Result<db::TableDef> def = m_current.tableDef(table))
            for (const db::FieldDef& field : def->fields)
                names.insert(field.name.toCaseFolded());
        return names;
    };
    const QSet<QString> personFields =
        fieldNames(table::People, {u"~General", u"~Name", u"Birth", u"Christening", u"Death", u"Burial"});
    const QSet<QString> familyFields = fieldNames(table::Families, {u"~General", u"Marriage", u"Divorce"});
    // Citations are numbered through their Order field. The citation map built from it is what
    // notes and pictures owned by citations use.
    qint64 order = *next, old = 0;
    Steps steps;
    steps.prepare = [&](db::Cursor& to, const db::Query& from, const TableCopyPlan& plan) -> Result<Fate> {
        old = from.integer(plan.column(SourcesField::Order));
        const std::optional<RecordKind> kind = recordKindFromText(from.string(plan.column(SourcesField::RecordType)));
        const QString field = from.string(plan.column(SourcesField::FieldName)).toCaseFolded();
        const CodeMap* owners = nullptr;
        // Field names compare case-folded. A citation is kept only for a person or family field
        // known here whose owner was merged; every other citation is dropped.
        if (kind == RecordKind::Person && personFields.contains(field))
            owners = &m_people;
        else if (kind == RecordKind::Family && familyFields.contains(field))
            owners = &m_families;
        if (!owners)
            return Fate::Drop;
        const auto owner = owners->constFind(from.integer(plan.column(SourcesField::RecordCode)));
        if (owner == owners->cend())
            return Fate::Drop;
        to.field(SourcesField::Order).setInt(order);
        to.field(SourcesField::RecordCode).setInt(*owner);
        if (const int c = plan.column(SourcesField::Document); c >= 0)
            to.field(SourcesField::Document).setValue(translated(m_documents, from.value(c)));
        return Fate::Keep;
    };
    steps.posted = [&](db::Cursor&) {
        m_citations.insert(old, order);
        ++order;
    };
    return mergeTable(table::Sources, steps);
}

Status Merger::mergeLinks()
{
    Steps steps;
    const QString children = linkKindText(LinkKind::Children), marriages = linkKindText(LinkKind::Marriages);
    steps.prepare = [&](db::Cursor& to, const db::Query& from, const TableCopyPlan& plan) -> Result<Fate> {
        const QString kind = from.string(plan.column(LinksField::RecType));
        // Children links name a family and a child person, and marriage links name a person and a
        // family. The two maps are chosen to match, and any other kind of link is dropped.
        const CodeMap* persFam = kind == children ? &m_families : kind == marriages ? &m_people : nullptr;
        const CodeMap* childMarr = kind == children ? &m_people : kind == marriages ? &m_families : nullptr;
        if (!persFam)
            return Fate::Drop;
        const auto a = persFam->constFind(from.integer(plan.column(LinksField::PersFam)));
        const auto b = childMarr->constFind(from.integer(plan.column(LinksField::ChildMarr)));
        if (a == persFam->cend() || b == childMarr->cend())
            return Fate::Drop;
        to.field(LinksField::PersFam).setInt(*a);
        to.field(LinksField::ChildMarr).setInt(*b);
        return Fate::Keep;
    };
    return mergeTable(table::Links, steps);
}

Status Merger::mergePersonLayers()
{
    Steps steps;
    steps.prepare = [&](db::Cursor& to, const db::Query& from, const TableCopyPlan& plan) -> Result<Fate> {
        // A person-layer row is kept only when both its person and its layer were merged.
        const auto person = m_people.constFind(from.integer(plan.column(PLayersField::PersonCode)));
        const auto layer = m_layers.constFind(from.integer(plan.column(PLayersField::LayerCode)));
        if (person == m_people.cend() || layer == m_layers.cend())
            return Fate::Drop;
        to.field(PLayersField::PersonCode).setInt(*person);
        to.field(PLayersField::LayerCode).setInt(*layer);
        return Fate::Keep;
    };
    return mergeTable(table::PLayers, steps);
}

Status Merger::catchUpAutoInc(const QString& table)
{
    // New rows count on from the table's AutoInc counter; one that lags
    // behind the highest value (rows written around the engine) would hand
    // out numbers in use again.
    Result<db::TableDef> def = m_current.tableDef(table);
    if (!def)
        return def.error();
    for (const db::FieldDef& field : def->fields) {
        if (field.type != db::FieldType::AutoInc)
            continue;
        Result<db::DbValue> highest = db::Query::scalar(
            m_current,
            QStringLiteral("SELECT max(%1) FROM %2").arg(db::quoteIdentifier(field.name), db::quoteIdentifier(table)));
        if (!highest)
            return highest.error();
        // Only a higher maximum is written back. An empty table, with a NULL maximum, changes
        // nothing.
        if (!highest->isNull() && highest->toInt() > def->properties.lastAutoInc) {
            db::TableProperties properties = def->properties;
            properties.lastAutoInc = highest->toInt();
            if (Status s = m_current.setTableProperties(table, properties); !s)
                return s;
        }
    }
    return {};
}

Status Merger::mergeAttached(const QString& table)
{
    // Runs before any row is appended, so the new rows get AutoInc values that are not yet in use.
    if (Status s = catchUpAutoInc(table); !s)
        return s;
    const bool aliases = table == table::Aliases, pictures = table == table::Pictures;
    qint64 pictureCode = 0;
    if (pictures) {
        Result<qint64> next = firstNewCode(CodeKind::Pictures);
        if (!next)
            return next.error();
        pictureCode = *next;
    }
    std::optional<DateTextRebuilder> dates;
    Steps steps;
    steps.prepare = [&](db::Cursor& to, const db::Query& from, const TableCopyPlan& plan) -> Result<Fate> {
        // Aliases belong to a person and carry dates to rebuild. Notes, objects and pictures are
        // read through the notes field layout, by owner kind and owner code.
        if (aliases) {
            const auto person = m_people.constFind(from.integer(plan.column(AliasesField::PersonCode)));
            if (person == m_people.cend())
                return Fate::Drop;
            to.field(AliasesField::PersonCode).setInt(*person);
            if (!dates)
                dates.emplace(to, m_config.dates);
            dates->rebuild();
            return Fate::Keep;
        }
        const std::optional<Owner> kind = ownerFromText(from.string(plan.column(NotesField::RecordType)));
        if (!kind)
            return Fate::Drop;
        // An owner that is a citation is looked up in the map built from citation Order values.
        const CodeMap& owners = *kind == Owner::Person     ? m_people
                                : *kind == Owner::Family   ? m_families
                                : *kind == Owner::Document ? m_documents
                                                           : m_citations;
        const auto owner = owners.constFind(from.integer(plan.column(NotesField::RecordCode)));
        if (owner == owners.cend())
            return Fate::Drop;
        to.field(NotesField::RecordCode).setInt(*owner);
        if (!pictures)
            return Fate::Keep;

        to.field(PicturesField::Code).setInt(pictureCode);
        db::Field filename = to.field(PicturesField::Filename);
        const int c = plan.column(PicturesField::Filename);
        // A picture with no file name, or without a Filename field on either side, is kept as it
        // is.
        if (c < 0 || from.isNull(c) || !filename.isValid())
            return Fate::Keep;
        const QString stored = from.string(c);
        const PictureSource source = resolvePictureSource(m_otherPictures, stored);
        if (source.kind != PictureSource::Kind::File) {
            // Kept without its file: a name left as it was would point at
            // whatever the current database has under that name.
            ++(source.kind == PictureSource::Kind::Unsafe ? report.pictureFilesUnsafe : report.pictureFilesMissing);
            filename.clear();
            return Fate::Keep;
        }
        // The new name keeps the stored name's separator, "/" only when the name has slashes and
        // no backslash. Example: "a/b.jpg" keeps "/", while "a\b.jpg" and "b.jpg" use "\".
        const QChar separator = stored.contains(u'/') && !stored.contains(u'\\') ? u'/' : u'\\';
        const int size = filename.def().size > 0 ? filename.def().size : 60;
        // Copies the file into the current database's picture files under a free name, given the
        // field size. A failure ends the whole merge.
        Result<QString> copied = m_files.copyToFreeName(source.path, source.relative, separator, size);
        if (!copied)
            return copied.error();
        filename.setString(*copied);
        return Fate::Keep;
    };
    // Only the pictures table uses codes here, and its next code is taken only after a posted row.
    if (pictures)
        steps.posted = [&](db::Cursor&) {
            ++pictureCode;
        };
    return mergeTable(table, steps);
}

Status Merger::rebuildNewFamilies()
{
    db::Cursor families(m_current, table::Families);
    if (Status s = families.open(); !s)
        return s;
    // The rows written by mergeFamilies, found again by their row ids: a
    // cursor range over the new codes would be a scan per step (a range
    // whose ends differ is not served by the index, see the engine notes).
    qint64 rows = 0;
    for (qint64 rowId : m_familyRows) {
        if (Status s = beforeRow(QStringLiteral("Family descriptions"), rows++); !s)
            return s;
        // A missing row gives the cursor's own error when it has one.
        if (!families.gotoRowId(rowId))
            return families.lastError()
                       ? Status(*families.lastError())
                       : Status(makeError(ErrorCode::NoCurrentRecord, QStringLiteral("A merged family is missing.")));
        if (Status s = families.edit(); !s)
            return s;
        if (Status s = SetFamilyDerived(m_current, families, m_config); !s)
            return s;
        if (Status s = families.post(); !s)
            return s;
    }
    return {};
}

Status Merger::run()
{
    // Families count twice: once when merged and once when their descriptions are rebuilt. A table
    // whose row count fails adds nothing.
    qint64 total = 0;
    for (const QString& name : standardTableNames())
        if (name != table::UFields && m_other.hasTable(name))
            if (Result<qint64> rows = m_other.rowCount(name))
                total += *rows + (name == table::Families ? *rows : 0);
    if (m_progress)
        m_progress->start(QStringLiteral("Merging database"), total, Progress::Abort::Offered);

    // Every write to the current database in this merge happens inside this transaction.
    db::Transaction transaction(m_current);
    if (!transaction.isActive())
        return transaction.commit();  // says why it could not begin
    // The order matters. Layers come before families and person layers, people and families before
    // citations and links, repositories before documents, documents before citations, and every
    // owner before the attached rows.
    Status s = mergeLayers();
    if (s)
        s = mergePeople();
    if (s)
        s = mergeFamilies();
    if (s)
        s = mergeCodedTable(table::Repositories, CodeKind::Repositories, m_repositories, {}, nullptr);
    if (s)
        s = mergeCodedTable(table::Documents, CodeKind::Documents, m_documents, DocumentsField::Repository,
                            &m_repositories);
    if (s)
        s = mergeCitations();
    if (s)
        s = mergeLinks();
    if (s)
        s = mergePersonLayers();
    for (const QString& t : {table::Aliases, table::Notes, table::Objects, table::Pictures})
        if (s)
            s = mergeAttached(t);
    if (s)
        s = rebuildNewFamilies();
    if (s)
        s = transaction.commit();
    if (!s)
        return s;  // the transaction rolls back; the files go with m_files
    // Only after the commit are the copied picture files kept.
    m_files.keep();
    report.pictureFilesCopied = m_files.copied();
    return {};
}

}  // namespace

Result<MergeReport> mergeDatabase(db::Database& current, const QString& otherFolderIn, const RecordRulesConfig& config,
                                  Progress* progress, const MergeHooks* hooks)
{
    const QString otherFolder = QDir::cleanPath(QFileInfo(otherFolderIn).absoluteFilePath());
    Result<std::unique_ptr<db::Database>> other = openMergeSource(otherFolder);
    if (!other)
        return other.error();
    // Each folder lying inside the other means they are the same folder.
    if (isSameOrInside(otherFolder, current.folder()) && isSameOrInside(current.folder(), otherFolder))
        return makeError(ErrorCode::WrongState,
                         QStringLiteral("A database cannot be merged into itself. Copy it first and merge the copy."));
    // One snapshot of the other database for the whole merge.
    (void)(*other)->exec(QStringLiteral("BEGIN"));
    // The other folder's last part becomes the prefix of the merged layer descriptions.
    Merger merger(current, **other, QFileInfo(otherFolder).fileName(), config, progress, hooks);
    const Status status = merger.run();
    if (progress)
        progress->finish();
    (void)(*other)->exec(QStringLiteral("COMMIT"));
    // The read transaction on the other database has already ended at this point, whatever the
    // outcome; only then is any error returned.
    if (!status)
        return status.error();
    return merger.report;
}

}  // namespace tw
