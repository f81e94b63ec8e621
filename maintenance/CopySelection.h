#pragma once

#include "base/Result.h"
#include "core/db/Database.h"

#include <QList>
#include <QString>

namespace tw {

class Progress;

// Whether Copy selection copies the picture files too (the preference
// "Copy picture files with copied databases").
enum class PictureFiles {
    Copied,
    NotCopied
};

// What a copy brought over, for the window's or the command's message.
struct CopySelectionReport {
    qint64 people = 0, families = 0, documents = 0, repositories = 0;
    qint64 links = 0, aliases = 0, citations = 0, notes = 0, objects = 0, pictures = 0;
    qint64 layers = 0, personLayers = 0;
    qint64 pictureFilesCopied = 0;
    // Pictures rows whose Filename leads outside the Pictures folder (".."
    // parts, an absolute path, a link pointing out): the row is copied with
    // its Filename emptied and no file is read.
    qint64 pictureFilesUnsafe = 0;
    qint64 pictureFilesMissing = 0;  // a safe Filename without its file: nothing to copy
};

// Copy selection: the families `families` of `source` with their
// parents and children, the citations, notes, objects and pictures of those
// people and families, the aliases of the people, the documents their
// citations name with those documents' repositories (the GEDCOM export's
// selection, selectForExport) and the pictures of those documents and
// citations are copied into the database in `targetFolder`, codes unchanged.
// Also copied: the Layers rows the copied families use and the PLayers rows
// of the copied people for those layers, so that no layer code dangles.
//
// The target must hold an empty database (createDatabaseLike); it is
// opened and closed here, its writes go into one transaction, and any
// failure or an abort leaves it empty, with the picture files copied so far
// removed again. `source` is only read. Picture files go from source
// Pictures + Filename to target Pictures + Filename, only for a Filename
// that stays inside the Pictures folder (compared as canonical paths).
Status copySelection(db::Database& source, const QString& targetFolder, const QList<qint64>& families,
                     PictureFiles pictureFiles, Progress* progress, CopySelectionReport* report = nullptr);

}  // namespace tw
