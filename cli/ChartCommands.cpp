/*
 * Two chart commands build the family rectangles and their links from a database. chart-stats then
 * measures the layout, and arrange lays the chosen families out by generation. Both go through
 * buildChart, so they size rectangles the same way. Only arrange opens the database for writing
 * and reads the grid setting from the program's settings.
 */
#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "cli/TerminalProgress.h"
#include "gedcom/GedcomImport.h"
#include "settings/AppPaths.h"
#include "settings/Preferences.h"
#include "tree/ChartArrangement.h"
#include "tree/ChartStatistics.h"

#include <QDir>

namespace tw::cli {

namespace {

// The chart as the command-line import sizes rectangles.
Status buildChart(db::Database& db, TreeModel& model)
{
    // Links are created only once every rectangle exists; the first failure is returned and the
    // rest is skipped.
    Status s = model.createAllFamRects(db, estimatedChartStyle());
    if (s)
        s = model.createAllBlobLinks(db);
    return s;
}

}  // namespace

int arrangeCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {QStringLiteral("--families=")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 1)
        return usage(err, QStringLiteral("arrange needs one database folder"));
    const std::optional<FamilySelection> selection =
        parseFamilySelection(p.flags.value(QStringLiteral("--families"), QStringLiteral("all")));
    if (!selection)
        return usage(err, QStringLiteral("--families takes all, N-M or N,M,..."));
    auto db = openForCommand(QDir(p.positional.first()).absolutePath(), db::Database::Access::ReadWrite);
    if (!db)
        return fail(err, db.message());
    TreeModel model;
    if (Status s = buildChart(**db, model); !s)
        return fail(err, s.message());
    QList<qint32> families;
    LongRect area;
    // The union of the chosen rectangles' bounds gives the top-left corner that is passed to
    // ArrangeFamilies as the starting point.
    for (const TFamRect& r : model.famRects())
        if (selection->contains(r.code)) {
            families.append(r.code);
            area = area.united(bounds(r));
        }
    // An empty selection still succeeds and reports zero, without reading settings or arranging
    // anything.
    if (families.isEmpty()) {
        out << "families arranged\t0\n";
        return Success;
    }
    // The grid the program snaps to, from its settings.
    Result<Preferences> prefs = Preferences::load(AppPaths::programSettingsFile(), {});
    if (!prefs)
        return fail(err, prefs.message());
    // A grid of 0 is passed when snapping is off, whatever the spacing setting holds.
    const int grid = prefs->flag(SettingKey::GridOn) ? prefs->integer(SettingKey::GridSpacing) : 0;
    // Progress goes to the error stream, so standard output carries only the tab-separated
    // results.
    TerminalProgress progress(err);
    Result<LongRect> placed =
        ArrangeFamilies(**db, model, families, ArrangeStyle::ByGeneration, {area.left, area.top}, grid, &progress);
    if (!placed)
        return fail(err, placed.message());
    // Width and height come from the rectangle ArrangeFamilies returns, as right minus left and
    // bottom minus top.
    out << "families arranged\t" << families.size() << '\n'
        << "width\t" << placed->right - placed->left << '\n'
        << "height\t" << placed->bottom - placed->top << '\n';
    out.flush();
    return Success;
}

int chartStatsCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 1)
        return usage(err, QStringLiteral("chart-stats needs one database folder"));
    // Measuring only reads, so the database is opened read-only.
    auto db = openForCommand(QDir(p.positional.first()).absolutePath(), db::Database::Access::ReadOnly);
    if (!db)
        return fail(err, db.message());
    TreeModel model;
    if (Status s = buildChart(**db, model); !s)
        return fail(err, s.message());
    const ChartStatistics c = measureChart(model);
    out << "families\t" << c.families << '\n'
        << "parent-to-child lines\t" << c.lines << '\n'
        << "line crossings\t" << c.crossings << '\n'
        << "upward lines\t" << c.upwardLines << '\n'
        << "overlapping rectangles\t" << c.overlaps << '\n'
        << "width\t" << c.width << '\n'
        << "height\t" << c.height << '\n';
    out.flush();
    return Success;
}

}  // namespace tw::cli
