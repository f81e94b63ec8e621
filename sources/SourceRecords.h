#pragma once

#include "base/Result.h"

#include <QList>
#include <QString>

#include <optional>

namespace tw {

namespace db {
class Database;
}

// A row of the Documents table.
struct SourceDocument {
    qint64 code = 0;  // 0 for a document not yet written
    QString title;
    QString author;
    QString publication;
    std::optional<qint64> repository;
    QString repositorysRef;
    QString media;
    QString notes;
    bool operator==(const SourceDocument&) const = default;
};

// A row of the Repositories table.
struct SourceRepository {
    qint64 code = 0;  // 0 for a repository not yet written
    QString name;
    QString address;
    QString phone;
    QString email;
    QString webSite;
    QString notes;
    bool operator==(const SourceRepository&) const = default;
};

// A line of a grid or chooser: code and the texts shown.
struct SourceListEntry {
    qint64 code = 0;
    QString title;   // a document's title, a repository's name
    QString author;  // documents only
};

// Every document in title order (then code); every repository in name order.
Result<QList<SourceListEntry>> listDocuments(db::Database& db);
Result<QList<SourceListEntry>> listRepositories(db::Database& db);

// One record; nothing when there is no row with the code.
Result<std::optional<SourceDocument>> loadDocument(db::Database& db, qint64 code);
Result<std::optional<SourceRepository>> loadRepository(db::Database& db, qint64 code);

// Writes the record: a new row with the table's next free code when the
// code is 0 (filled in), else the row with that code. A document without a
// title ("Source document must have a title.") or a repository without a
// name ("Document repository must have a name.") is refused with BadValue.
Status saveDocument(db::Database& db, SourceDocument& document);
Status saveRepository(db::Database& db, SourceRepository& repository);

// The questions asked before a delete.
inline constexpr QStringView DeleteDocumentQuestion =
    u"Deleting this document will remove any references to it from source citations.";
inline constexpr QStringView DeleteRepositoryQuestion =
    u"Deleting this repository will remove any references to it from source documents.";

// Deletes a document, empties the Document of every citation of it and
// deletes its pictures; in one transaction.
Status deleteDocument(db::Database& db, qint64 code);
// Deletes a repository and empties the Repository of every document in it;
// in one transaction.
Status deleteRepository(db::Database& db, qint64 code);

}  // namespace tw
