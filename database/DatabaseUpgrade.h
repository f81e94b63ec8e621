#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/GenDate.h"

#include <QString>

#include <functional>

namespace tw {

class Progress;
class UserPrompts;

// What finishing a converted database needs beyond dates and alias keys:
// the description updates and person search fields, which belong to the
// record rules. Each gets the open database and returns how it went.
struct ConversionSteps {
    std::function<Status(db::Database&, Progress*)> updateDescriptions;  // People, then Families
    std::function<Status(db::Database&, Progress*)> updatePersonSearchFields;
};

// Whether someone can answer while a database opens. The command line
// cannot: what would be asked is refused, with the question's statement.
enum class OpenQuestions {
    Ask,
    Refuse
};

struct ConversionRequest {
    QString folder;
    bool justConverted = false;  // DB.ini said so
    QString dataRoot;            // named in the backup advice
    DateConfig dates;
    ConversionSteps steps;
    db::Database::Access access = db::Database::Access::ReadWrite;
    OpenQuestions questions = OpenQuestions::Ask;
};

// The upgrade check run before a database is opened: asks before opening
// tables of a later version, brings Repositories and PLayers to the current
// structure (after the user agrees; each restructure keeps every record and
// leaves a backup copy), and finishes a database the conversion utility has
// just made. The error text is what the caller shows; "Aborted by user."
// and "Database update aborted by user." when the user said no. With
// OpenQuestions::Refuse a later version fails with ErrorCode::LaterVersion
// and a needed update with ErrorCode::WrongState, and nothing is asked.
Status CheckForConversion(const ConversionRequest& request, UserPrompts& prompts, Progress* progress);

// The person-layer rule: every person belongs to the layer of the family
// they are a child of (the first such family) and to the layers of the
// families they are a spouse in; layer 0 is no layer.
Status rebuildPersonLayers(db::Database& db, Progress* progress);

}  // namespace tw
