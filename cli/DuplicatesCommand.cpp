/*
 * Finds and merges records that may be duplicates. With no option it prints every group of likely
 * duplicates of one kind. With --code it prints one record followed by its candidates. With
 * --merge it folds one record into another and reports what moved. Listing opens the database
 * read-only. Merging opens it for writing and loads the program's record rules and the database's
 * settings, and it saves those settings again only when the merge changed the start family.
 */
#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "core/DateConfigSettings.h"
#include "maintenance/DuplicateMerge.h"
#include "maintenance/DuplicateSearch.h"
#include "settings/AppPaths.h"
#include "settings/DatabaseSettings.h"
#include "settings/Preferences.h"
#include "settings/RegionalSettings.h"

#include <QDir>

namespace tw::cli {

namespace {

// A kind is named by the last word of its plural description, matched case-sensitively; no match
// means wrong usage.
std::optional<DuplicateKind> kindNamed(const QString& name)
{
    for (DuplicateKind kind : AllDuplicateKinds)
        if (name == duplicateKindInfo(kind).plural.section(u' ', -1))  // "people", ..., "repositories"
            return kind;
    return std::nullopt;
}

// Only positive whole numbers are codes. Blanks around the text are ignored, so " 12" gives 12,
// while "0" or "x" give nothing.
std::optional<qint64> codeFrom(const QString& text)
{
    bool ok = false;
    const qint64 code = text.trimmed().toLongLong(&ok);
    return ok && code > 0 ? std::optional(code) : std::nullopt;
}

// One group per line, its entries separated by tabs; an entry's own tabs
// and line breaks become blanks so that the columns stay columns.
void printGroup(QTextStream& out, const QList<DuplicateCandidate>& group)
{
    QStringList entries;
    for (const DuplicateCandidate& c : group) {
        QString entry = c.entry;
        for (QChar& ch : entry)
            if (ch == u'\t' || ch == u'\n' || ch == u'\r')
                ch = u' ';
        entries << entry;
    }
    out << entries.join(u'\t') << '\n';
}

// The record rules as the program's settings give them, so that the
// descriptions rebuilt here read as the program would write them.
Result<RecordRulesConfig> programRules(QTextStream& err)
{
    // Only unreadable program settings are fatal. Unreadable regional settings give a warning on
    // the error stream, and the defaults are used.
    Result<Preferences> prefs = Preferences::load(AppPaths::programSettingsFile(), {});
    if (!prefs)
        return prefs.error();
    Result<RegionalSettings> regional = RegionalSettings::load(
        AppPaths::regionalSettingsFile(prefs->text(SettingKey::RegionalFile)), RegionalLoad::Startup);
    if (!regional) {
        err << "tarwell: warning: " << regional.message() << "; the default report phrases and dates are used"
            << Qt::endl;
        return recordRulesConfig(*prefs, RegionalSettings());
    }
    return recordRulesConfig(*prefs, *regional);
}

QStringList movedLines(const DuplicateMerge& m)
{
    // Counts are printed in this order and only when above zero. Each line holds "moved", the name
    // and the number, tab-separated, for example moved, notes, 3.
    const std::pair<int, const char*> counts[] = {
        {m.aliases, "aliases"},   {m.notes, "notes"},         {m.citations, "citations"}, {m.objects, "objects"},
        {m.pictures, "pictures"}, {m.marriages, "marriages"}, {m.parentage, "parentage"}, {m.children, "children"},
        {m.parents, "parents"},   {m.documents, "documents"},
    };
    QStringList lines;
    for (const auto& [n, what] : counts)
        if (n > 0)
            lines << QStringLiteral("moved\t%1\t%2").arg(QLatin1StringView(what)).arg(n);
    if (m.droppedLinks > 0)
        lines << QStringLiteral("dropped\tlinks the kept record had already\t%1").arg(m.droppedLinks);
    return lines;
}

}  // namespace

int duplicatesCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p =
        parseArguments(args, {QStringLiteral("--kind="), QStringLiteral("--code="), QStringLiteral("--merge=")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 1)
        return usage(err, QStringLiteral("duplicates needs a database folder"));
    const auto has = [&p](const char16_t* flag) {
        return p.flags.contains(QString::fromUtf16(flag));
    };
    const auto flag = [&p](const char16_t* name) {
        return p.flags.value(QString::fromUtf16(name));
    };
    DuplicateKind kind = DuplicateKind::People;
    if (has(u"--kind")) {
        const std::optional<DuplicateKind> named = kindNamed(flag(u"--kind"));
        if (!named)
            return usage(err, QStringLiteral("--kind takes people, families, documents or repositories"));
        kind = *named;
    }
    // The two options choose different modes, so giving both is wrong usage.
    if (has(u"--code") && has(u"--merge"))
        return usage(err, QStringLiteral("--code and --merge exclude each other"));
    std::optional<qint64> code, kept, duplicate;
    if (has(u"--code") && !(code = codeFrom(flag(u"--code"))))
        return usage(err, QStringLiteral("--code takes a record's code"));
    if (has(u"--merge")) {
        const QStringList pair = flag(u"--merge").split(u',');
        // Anything but exactly two codes separated by one comma leaves kept unset and is wrong
        // usage; "5" and "5,6,7" are both refused.
        if (pair.size() == 2) {
            kept = codeFrom(pair[0]);
            duplicate = codeFrom(pair[1]);
        }
        if (!kept || !duplicate)
            return usage(err, QStringLiteral("--merge takes KEEP,DROP: the codes of the record to keep and of its "
                                             "duplicate"));
    }

    const QString folder = QDir(p.positional[0]).absolutePath();
    // Without --merge only reading is needed.
    if (!kept) {
        auto db = openForCommand(folder, db::Database::Access::ReadOnly);
        if (!db)
            return fail(err, db.message());
        if (code) {
            // The record's own entry is read first, so an unknown code fails before any search. A
            // record with no candidates prints nothing.
            Result<QString> entry = listEntry(**db, kind, *code);
            if (!entry)
                return fail(err, entry.message());
            Result<QList<DuplicateCandidate>> found = findDuplicates(**db, kind, *code);
            if (!found)
                return fail(err, found.message());
            if (!found->isEmpty())
                printGroup(out, QList<DuplicateCandidate>{{*code, *entry}} + *found);
        } else if (Status s = listDuplicateGroups(
                       **db, kind, [&out](const QList<DuplicateCandidate>& group) { printGroup(out, group); });
                   !s) {
            return fail(err, s.message());
        }
        out.flush();
        return Success;
    }

    // The rules are loaded before the database is opened, so unreadable program settings stop the
    // command before any merge.
    Result<RecordRulesConfig> rules = programRules(err);
    if (!rules)
        return fail(err, rules.message());
    auto db = openForCommand(folder, db::Database::Access::ReadWrite);
    if (!db)
        return fail(err, db.message());
    Result<DatabaseSettings> settings = DatabaseSettings::load(folder);
    if (!settings)
        return fail(err, settings.message());
    // Both descriptions are taken before the merge, which may change the records, and are used for
    // the closing line. When both fail, the error shown is the kept record's.
    Result<QString> keptEntry = listEntry(**db, kind, *kept);
    Result<QString> duplicateEntry = listEntry(**db, kind, *duplicate);
    if (!keptEntry || !duplicateEntry)
        return fail(err, (keptEntry ? duplicateEntry : keptEntry).message());
    const QString startFamily = settings->text(SettingKey::StartFamily);
    // The settings are passed in so the merge can update the start family. The value read just
    // before shows whether it did.
    Result<DuplicateMerge> merged = MergeDuplicate(**db, kind, *kept, *duplicate, *rules, nullptr, &*settings);
    if (!merged)
        return fail(err, merged.message());
    // A changed start family is saved back. If saving fails, the merge has already been done, and
    // the message says so.
    if (settings->text(SettingKey::StartFamily) != startFamily)
        if (Status s = settings->save(folder); !s)
            return fail(err, QStringLiteral("merged, but the start family could not be kept: ") + s.message());
    out << "merged\t" << *duplicateEntry << "\tinto\t" << *keptEntry << '\n';
    for (const QString& line : movedLines(*merged))
        out << line << '\n';
    out.flush();
    return Success;
}

}  // namespace tw::cli
