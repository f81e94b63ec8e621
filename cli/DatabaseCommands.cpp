/*
 * Subcommands that create, describe, check and fill a database folder. Each parses its words with
 * parseArguments, reports wrong usage through usage and runtime errors through fail. All but
 * create open the folder with openForCommand. create and generate both refuse a folder that
 * already holds a database, and they make the folder with its Pictures subfolder before creating
 * the tables. info and check share checkDatabaseTables, whose results include one entry for the
 * catalog.
 */
#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "cli/TerminalProgress.h"
#include "core/DatabaseCheck.h"
#include "core/DatabaseFolder.h"
#include "core/db/Cursor.h"
#include "core/Schema.h"
#include "core/TreeGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace tw::cli {

namespace {

// Names the set options in a fixed order (primary, unique, case-insensitive) joined by commas, or
// "-" when none is set. A unique case-insensitive index reads "unique, case-insensitive".
QString indexOptions(const db::IndexDef& index)
{
    QStringList words;
    if (index.options.testFlag(db::IndexOption::Primary))
        words << QStringLiteral("primary");
    if (index.options.testFlag(db::IndexOption::Unique))
        words << QStringLiteral("unique");
    if (index.options.testFlag(db::IndexOption::CaseInsensitive))
        words << QStringLiteral("case-insensitive");
    return words.isEmpty() ? QStringLiteral("-") : words.join(u", ");
}

}  // namespace

int createCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {QStringLiteral("--locale=")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 1)
        return usage(err, QStringLiteral("create needs one database folder"));
    const QString folder = QDir(p.positional.first()).absolutePath();
    CreateTablesOptions options;
    // Without --locale the options keep their default locale. "--locale=abc" and negative numbers
    // are wrong usage, caught before anything is written to disk.
    if (p.flags.contains(QStringLiteral("--locale"))) {
        bool ok = false;
        options.locale = p.flags.value(QStringLiteral("--locale")).toInt(&ok);
        if (!ok || options.locale < 0)
            return usage(err, QStringLiteral("--locale needs a locale number"));
    }
    // The folder test comes first, so an existing database is never overwritten.
    if (isDatabaseFolder(folder))
        return fail(err, QStringLiteral("%1 already holds a database").arg(QDir::toNativeSeparators(folder)));
    // mkpath creates the folder, any missing parents and its Pictures subfolder in one call, and
    // succeeds if they already exist.
    if (!QDir().mkpath(QDir(folder).filePath(QStringLiteral("Pictures"))))
        return fail(err, QStringLiteral("unable to create the folder %1").arg(QDir::toNativeSeparators(folder)));
    if (const Status s = createDatabaseTables(folder, options); !s)
        return fail(err, s.message());
    out << "Created " << QDir::toNativeSeparators(folder) << Qt::endl;
    return Success;
}

int infoCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 1)
        return usage(err, QStringLiteral("info needs one database folder"));
    const QString folder = QDir(p.positional.first()).absolutePath();
    auto db = openForCommand(folder, db::Database::Access::ReadOnly);
    if (!db)
        return fail(err, db.message());
    Result<QList<TableCheck>> checks = checkDatabaseTables(**db);
    if (!checks)
        return fail(err, checks.message());

    out << "Database " << QDir::toNativeSeparators(folder) << '\n';
    for (const TableCheck& check : *checks) {
        // The catalog entry has no table definition, so only its check result is printed.
        if (check.table == catalogCheckName()) {
            out << '\n'
                << check.table << " check: "
                << (check.problems.isEmpty() ? QStringLiteral("ok") : check.problems.join(QStringLiteral("; ")))
                << '\n';
            continue;
        }
        Result<db::TableDef> def = (*db)->tableDef(check.table);
        Result<qint64> count = (*db)->rowCount(check.table);
        // A definition or count that cannot be read ends the command. The message shown is that of
        // whichever failed, the definition's first.
        if (!def || !count)
            return fail(err, !def ? def.message() : count.message());
        const db::TableProperties& props = def->properties;
        out << '\n' << def->name << " (" << props.description << ")\n";
        out << "  version " << props.version() << ", locale " << props.locale << ", " << *count << " records\n";
        out << "  fields:\n";
        int n = 1;
        for (const db::FieldDef& f : def->fields) {
            // Field numbers start at 1 and are right-aligned in three columns. The width is reset
            // to 0 before the name so the names are not padded.
            out << "    " << qSetFieldWidth(3) << Qt::right << n++ << qSetFieldWidth(0) << Qt::left << "  " << f.name
                << "  " << db::fieldTypeName(f.type);
            // A size is printed only for field types that carry one.
            if (db::hasSize(f.type))
                out << ' ' << f.size;
            out << '\n';
        }
        out << "  indexes:\n";
        for (const db::IndexDef& index : def->indexes)
            out << "    " << index.name << "  " << index.fields.join(u';') << "  (" << indexOptions(index) << ")\n";
        out << "  check: "
            << (check.problems.isEmpty() ? QStringLiteral("ok") : check.problems.join(QStringLiteral("; "))) << '\n';
    }
    out.flush();
    return Success;
}

int checkCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 1)
        return usage(err, QStringLiteral("check needs one database folder"));
    auto db = openForCommand(QDir(p.positional.first()).absolutePath(), db::Database::Access::ReadOnly);
    if (!db)
        return fail(err, db.message());
    Result<QList<TableCheck>> checks = checkDatabaseTables(**db);
    if (!checks)
        return fail(err, checks.message());
    // Every table is listed before the verdict. A damaged database exits with 1 after its report
    // is flushed, so the report comes before the error line.
    bool damaged = false;
    for (const TableCheck& check : *checks) {
        if (check.problems.isEmpty()) {
            out << check.table << ": ok\n";
            continue;
        }
        damaged = true;
        out << check.table << ": damaged\n";
        for (const QString& line : check.problems)
            out << "  " << line << '\n';
    }
    out.flush();
    if (damaged)
        return fail(err, QStringLiteral("the database is damaged; run 'tarwell repair' to mend it"));
    return Success;
}

}  // namespace tw::cli

namespace tw::cli {

int generateCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {QStringLiteral("--people="), QStringLiteral("--seed=")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    bool ok = false;
    const qint64 people = p.flags.value(QStringLiteral("--people")).toLongLong(&ok);
    // A missing --people leaves an empty value whose conversion fails. The same usage message
    // therefore covers a missing count, a non-number, zero and a negative count.
    if (p.positional.size() != 1 || !ok || people < 1)
        return usage(err, QStringLiteral("generate needs a new database folder and --people N"));
    if (people > MaxGeneratedPeople)
        return usage(err, QStringLiteral("--people takes at most %1 people").arg(MaxGeneratedPeople));
    // The seed is passed to generateTree; without --seed it is 1.
    quint64 seed = 1;
    if (p.flags.contains(QStringLiteral("--seed"))) {
        seed = p.flags.value(QStringLiteral("--seed")).toULongLong(&ok);
        if (!ok)
            return usage(err, QStringLiteral("--seed needs a whole number"));
    }
    const QString folder = QDir(p.positional.first()).absolutePath();
    if (isDatabaseFolder(folder))
        return fail(err, QStringLiteral("%1 already holds a database").arg(QDir::toNativeSeparators(folder)));
    if (!QDir().mkpath(QDir(folder).filePath(QStringLiteral("Pictures"))))
        return fail(err, QStringLiteral("unable to create the folder %1").arg(QDir::toNativeSeparators(folder)));
    // The tables are created with default options. The folder is then opened for writing, like any
    // other database, before the tree is generated into it.
    if (const Status s = createDatabaseTables(folder); !s)
        return fail(err, s.message());
    auto db = openForCommand(folder, db::Database::Access::ReadWrite);
    if (!db)
        return fail(err, db.message());
    // The clock times only the generation, not the creation of the folder or the tables.
    QElapsedTimer clock;
    clock.start();
    TerminalProgress progress(err);
    const Result<GeneratedTree> tree = generateTree(**db, people, seed, RecordRulesConfig(), &progress);
    if (!tree)
        return fail(err, tree.message());
    out << "Generated " << tree->people << " people, " << tree->families << " families, " << tree->links
        << " links over " << tree->generations << " generations in " << clock.elapsed() << " ms" << Qt::endl;
    return Success;
}

}  // namespace tw::cli
