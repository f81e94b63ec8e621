/*
 * Runs the version check and the structure updates that must come before a database folder is
 * used. CheckForConversion opens the folder and reads each table's version in a fixed order. It
 * refuses, or asks about, tables from a later version. It restructures Repositories and PLayers
 * when they are older than SchemaVersion, and after the PLayers update it rebuilds that table's
 * rows. For a database marked as just converted it then runs the finishing steps: date texts, the
 * optional description and search-field steps, and the alias phonetic keys. When questions are not
 * to be asked, each point that would ask returns an error instead.
 */
#include "database/DatabaseUpgrade.h"

#include "base/Progress.h"
#include "core/DatabaseFolder.h"
#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/db/Restructure.h"
#include "core/db/Transaction.h"
#include "core/Phonetics.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "core/UserPrompts.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

namespace {

// The order in which the tables' versions are checked.
const QStringList& versionCheckOrder()
{
    // The order decides which table raises the later-version question first; versions are gathered
    // for every listed table before any update starts.
    static const QStringList order{table::People,    table::Families,     table::Aliases, table::Sources,
                                   table::Documents, table::Repositories, table::Notes,   table::Pictures,
                                   table::Objects,   table::Links,        table::UFields, table::Layers,
                                   table::PLayers};
    return order;
}

// The statements are also the refusal where no one can answer.
QString laterVersionMessage(const QString& folder)
{
    // Used alone as the error text when no one can be asked, and as the start of
    // laterVersionQuestion.
    return QStringLiteral("Database: %1\nParts of this database were created with a later version of Tarwell Pro "
                          "and may not open correctly.")
        .arg(QDir::toNativeSeparators(folder));
}

QString laterVersionQuestion(const QString& folder)
{
    return laterVersionMessage(folder) +
           QStringLiteral("\nWe recommend that you download the latest version using \"Help | Check for "
                          "updates\".\nDo you want to continue to open this database?");
}

QString updateNeededMessage(const QString& folder)
{
    // fileName keeps only the last path part, so "/data/Smith" is shown as "Smith".
    return QStringLiteral("The structure of database \"%1\" must be updated before it can be opened.")
        .arg(QFileInfo(folder).fileName());
}

Message agreementQuestion(const ConversionRequest& request)
{
    Message m;
    m.text = updateNeededMessage(request.folder) +
             QStringLiteral(" We recommend that you make a backup before proceeding.\nDo you want to update the "
                            "database now?");
    m.moreInfo = QStringLiteral("This version of Tarwell Pro V3 has new features which require a different database "
                                "structure. This operation will be carried out once for each database when you "
                                "open it.");
    m.whatToDo = QStringLiteral("You can backup your database easily if it is stored in the default %1 folder by "
                                "simply copying that folder.")
                     .arg(QDir::toNativeSeparators(request.dataRoot));
    // Yes and No buttons; the caller goes on with the update only on Yes.
    m.buttons = YesNoButtons;
    m.kind = MessageKind::Confirm;
    return m;
}

// Brings a table to the current structure: the standard definition's
// fields where given (sizes grow, e.g. "Web site" to 256), its own
// properties kept, version 3.30.
Status restructureToCurrent(db::Database& db, const QString& name, Progress* progress)
{
    Result<db::TableDef> current = db.tableDef(name);
    if (!current)
        return current.error();
    db::TableDef target = *current;
    const db::TableDef& standard = standardTable(name);
    // Only sizes are copied from the standard definition, and only for fields that both have.
    // Fields the standard lacks keep their size, and standard fields missing from the table are
    // not added.
    for (db::FieldDef& field : target.fields)
        if (const db::FieldDef* wanted = standard.field(field.name))
            field.size = wanted->size;
    // Stamping the current version means the next CheckForConversion finds the table up to date
    // and leaves it alone.
    target.properties.majorVersion = SchemaMajorVersion;
    target.properties.minorVersion = SchemaMinorVersion;
    db::RestructureOptions options;
    options.progress = progress;
    options.progressText = QStringLiteral("Restructuring ") + name;
    return db::restructureTable(db, target, options);
}

Status updateAliasKeys(db::Database& db, Progress* progress)
{
    db::Cursor aliases(db, table::Aliases);
    if (Status s = aliases.open(); !s)
        return s;
    // A failed count starts the progress at zero instead of stopping the update.
    Result<qint64> count = aliases.recordCount();
    if (progress)
        progress->start(QStringLiteral("Updating alias phonetics fields"), count ? *count : 0,
                        Progress::Abort::NotOffered);
    ProgressTicker ticker(progress);
    // Every alias edit happens inside one transaction, and only reaching commit at the end keeps
    // the edits.
    db::Transaction transaction(db);
    qint64 done = 0;
    db::Field surname = aliases.field(AliasesField::Surname), metaphone = aliases.field(AliasesField::Metaphone),
              soundex = aliases.field(AliasesField::Soundex);
    for (bool more = aliases.first(); more; more = aliases.next()) {
        ticker.aborted(++done);
        if (Status s = aliases.edit(); !s)
            return s;
        // Both keys come from the surname; the metaphone key is cut to StoredMetaphoneLength
        // characters to fit the stored field.
        metaphone.setString(MetaphoneKey(surname.asString()).left(StoredMetaphoneLength));
        soundex.setString(SoundexKey(surname.asString()));
        if (Status s = aliases.post(); !s)
            return s;
    }
    // The loop stops whenever first or next returns false; lastError tells an ended walk from a
    // failed one.
    if (aliases.lastError())
        return *aliases.lastError();
    return transaction.commit();
}

Status finishConversion(db::Database& db, const ConversionRequest& request, Progress* progress)
{
    // Date texts come first, then the two optional steps when supplied, then the alias keys. The
    // first failure stops the rest.
    if (Status s = RebuildDateTexts(db, request.dates, progress); !s)
        return s;
    if (request.steps.updateDescriptions)
        if (Status s = request.steps.updateDescriptions(db, progress); !s)
            return s;
    if (request.steps.updatePersonSearchFields)
        if (Status s = request.steps.updatePersonSearchFields(db, progress); !s)
            return s;
    return updateAliasKeys(db, progress);
}

}  // namespace

// Empties PLayers, then walks the people in code order and adds one row for each positive layer
// found through their families. All of this runs in one transaction.
Status rebuildPersonLayers(db::Database& db, Progress* progress)
{
    Result<qint64> people = db.rowCount(table::People);
    if (!people)
        return people.error();
    if (progress)
        progress->start(QStringLiteral("Integrity checking ") + table::PLayers, *people, Progress::Abort::NotOffered);
    ProgressTicker ticker(progress);
    db::Transaction transaction(db);
    // The DELETE's status seeds s. Each later step runs only while s is still a success, so the
    // first error is the one returned and commit is skipped.
    Status s = db.exec(QStringLiteral("DELETE FROM PLayers"));
    // The first family a person is a child of (insertion order among equal
    // keys), and every family they are a spouse in, when on a layer.
    db::Query layers(
        db, QStringLiteral("SELECT Layer FROM (SELECT f.Layer AS Layer FROM Links l JOIN Families f ON f.Code = "
                           "l.PersFam WHERE l.RecType = 'F' AND l.ChildMarr = ?1 ORDER BY l._RecNo LIMIT 1) "
                           "UNION ALL SELECT f.Layer FROM Links l JOIN Families f ON f.Code = l.ChildMarr "
                           "WHERE l.RecType = 'P' AND l.PersFam = ?1"));
    db::Query add(db, QStringLiteral("INSERT OR IGNORE INTO PLayers (PersonCode, LayerCode) VALUES (?, ?)"));
    db::Query codes(db, QStringLiteral("SELECT Code FROM People ORDER BY Code, _RecNo"));
    if (s && !layers.status())
        s = layers.status();
    if (s && !add.status())
        s = add.status();
    qint64 done = 0;
    while (s && codes.next()) {
        ticker.aborted(++done);
        const qint64 person = codes.integer(0);
        // reset clears the previous person's results before ?1 is bound again; both halves of the
        // union use it.
        layers.reset();
        layers.bind(0, person);
        while (s && layers.next()) {
            const qint64 layer = layers.integer(0);
            // A layer of zero or below adds no row.
            if (layer <= 0)
                continue;
            add.bind(0, person).bind(1, layer);
            // With OR IGNORE, a row refused by a constraint of PLayers is skipped instead of
            // ending the rebuild.
            s = add.exec();
        }
        if (s && !layers.status())
            s = layers.status();
    }
    if (s && !codes.status())
        s = codes.status();
    if (s)
        s = transaction.commit();
    return s;
}

Status CheckForConversion(const ConversionRequest& request, UserPrompts& prompts, Progress* progress)
{
    Result<std::unique_ptr<db::Database>> opened = openDatabaseFolder(request.folder, request.access);
    if (!opened)
        return opened.error();
    db::Database& db = **opened;
    // With any other questions setting, nothing is asked.
    const bool ask = request.questions == OpenQuestions::Ask;

    QHash<QString, int> versions;
    bool laterVersion = false;
    for (const QString& name : versionCheckOrder()) {
        Result<int> version = db.tableVersion(name);
        if (!version)
            return version.error();
        versions.insert(name, *version);
        // Only the first later-version table raises the question; once the user agrees, the other
        // tables pass, and their versions are still collected.
        if (*version > SchemaVersion && !laterVersion) {
            laterVersion = true;
            if (!ask)
                return makeError(ErrorCode::LaterVersion, laterVersionMessage(request.folder));
            if (!prompts.confirm(laterVersionQuestion(request.folder), MessageKind::Warning))
                return makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user."));
        }
    }

    bool agreed = false;
    // Asks at most once after a Yes, because a true answer is kept in agreed.
    auto agree = [&] {
        if (!agreed)
            agreed = prompts.ask(agreementQuestion(request)) == MessageResult::Yes;
        return agreed;
    };
    // A database the user chose to open as it is (made by a later version)
    // is not restructured.
    const bool repositoriesOld = !laterVersion && versions.value(table::Repositories) < SchemaVersion;
    const bool layersOld = !laterVersion && versions.value(table::PLayers) < SchemaVersion;
    // Example: Repositories below SchemaVersion with no one to ask gives a WrongState error, and
    // nothing in the database is changed.
    if ((repositoriesOld || layersOld) && !ask)
        return makeError(ErrorCode::WrongState, updateNeededMessage(request.folder));
    if ((repositoriesOld || layersOld) && !agree())
        return makeError(ErrorCode::Aborted, QStringLiteral("Database update aborted by user."));
    if (repositoriesOld)
        if (Status s = restructureToCurrent(db, table::Repositories, progress); !s)
            return s;
    // The PLayers restructure is followed by a full rebuild of its rows from Links and Families.
    if (layersOld) {
        if (Status s = restructureToCurrent(db, table::PLayers, progress); !s)
            return s;
        if (Status s = rebuildPersonLayers(db, progress); !s)
            return s;
    }

    if (request.justConverted) {
        // This is a notice only; the user cannot decline the finishing steps.
        prompts.tell(QStringLiteral("The database %1 has been converted from a previous version and must have its "
                                    "description fields updated.")
                         .arg(QDir::toNativeSeparators(request.folder)),
                     MessageKind::Information);
        if (Status s = finishConversion(db, request, progress); !s)
            return s;
    }
    // finish is called only on success; an error return leaves the progress as the failing step
    // left it.
    if (progress)
        progress->finish();
    return {};
}

}  // namespace tw
