#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "gedcom/GedcomImport.h"
#include "tree/ChartStatistics.h"

#include <QDir>

namespace tw::cli {

int chartStatsCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 1)
        return usage(err, QStringLiteral("chart-stats needs one database folder"));
    auto db = openForCommand(QDir(p.positional.first()).absolutePath(), db::Database::Access::ReadOnly);
    if (!db)
        return fail(err, db.message());
    // Rectangles sized as the command-line import sizes them.
    TreeModel model;
    Status s = model.createAllFamRects(**db, estimatedChartStyle());
    if (s)
        s = model.createAllBlobLinks(**db);
    if (!s)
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
