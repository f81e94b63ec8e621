// Any bytes as a GEDCOM file imported into a database: the reader, the
// grammar walk, the dispatcher, the passes and the placing of families
// must end and never crash, whatever the file says.

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "gedcom/GedcomImport.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Target {
    QTemporaryDir folder;
    std::unique_ptr<tw::db::Database> db;
    tw::GedcomGrammar grammar;

    Target()
    {
        auto loaded = tw::LoadGrammar(QStringLiteral(TARWELL_GRAMMAR_FILE));
        if (!loaded || !tw::createDatabaseTables(folder.path()).ok())
            std::abort();
        grammar = std::move(loaded).value();
        db = std::move(tw::openDatabaseFolder(folder.path()).value());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Target target;
    tw::GedcomImportSetup setup;
    setup.gedcomFile = target.folder.filePath(QStringLiteral("input.ged"));
    setup.bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    if (setup.bytes.isEmpty())
        return 0;
    setup.logFile = target.folder.filePath(QStringLiteral("GedErr.txt"));
    setup.grammar = &target.grammar;
    setup.placement = tw::ImportPlacement{tw::estimatedChartStyle(), {tw::StartOrigin + 50, tw::StartOrigin + 50}, 0};
    (void)tw::ImportGEDCOM(*target.db, setup);
    // Each input starts from an empty database, so that kept codes are tried.
    if (!target.db
             ->exec(QStringLiteral("DELETE FROM People; DELETE FROM Families; DELETE FROM Links; "
                                   "DELETE FROM Aliases; DELETE FROM Sources; DELETE FROM Documents; "
                                   "DELETE FROM Repositories; DELETE FROM Notes"))
             .ok())
        std::abort();
    return 0;
}
