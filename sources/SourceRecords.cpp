/*
 * Lists, loads, writes and deletes rows of the Documents and Repositories tables. Saves check the
 * required title or name, then use editOrAppend to open a Cursor on the row with the given code or
 * append one with the next free code. The caller then sets the fields, posts and commits, and only
 * after that copies the code back into the record. Deletes first clear the columns that refer to
 * the row (Sources.Document for a document, Documents.Repository for a repository), then remove
 * the row, all inside one Transaction.
 */
#include "sources/SourceRecords.h"

#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/RecordKind.h"
#include "core/RecordRules.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

namespace tw {

namespace {

// Binds the values in list order, one per placeholder, and runs the statement without reading
// rows.
Status execBound(db::Database& db, const QString& sql, const QList<db::DbValue>& values)
{
    db::Query q(db, sql);
    for (const db::DbValue& v : values)
        q.addBind(v);
    return q.exec();
}

// Reads column 0 as the code and column 1 as the title; column 2 is read as the author only when
// withAuthor is set, so the repository query selects two columns.
Result<QList<SourceListEntry>> listEntries(db::Database& db, const QString& sql, bool withAuthor)
{
    db::Query q(db, sql);
    QList<SourceListEntry> list;
    while (q.next())
        list.append({q.integer(0), q.string(1), withAuthor ? q.string(2) : QString()});
    if (!q.status())
        return q.status().error();
    return list;
}

// Puts the cursor on the row with the code for editing, or appends a row
// with the table's next free code. The code the row will have.
Result<qint64> editOrAppend(db::Database& db, db::Cursor& cursor, qint64 code, CodeKind kind, const QString& gone)
{
    // The cursor is opened before the row lookup, so both the edit and the append paths work on an
    // open cursor.
    if (Status s = cursor.open(); !s)
        return s.error();
    if (code > 0) {
        // The table name comes from the cursor, so the one lookup serves both tables, whose key
        // column is Code.
        Result<db::DbValue> rowId = db::Query::scalar(
            db, QStringLiteral("SELECT _RecNo FROM \"%1\" WHERE Code = ?").arg(cursor.tableName()), {code});
        if (!rowId)
            return rowId.error();
        // Example: saving code 12 after that row was deleted gives NoCurrentRecord carrying the
        // caller's gone text and the table name.
        if (rowId->isNull() || !cursor.gotoRowId(rowId->toInt()))
            return makeError(ErrorCode::NoCurrentRecord, gone, cursor.tableName());
        if (Status s = cursor.edit(); !s)
            return s.error();
        // An edited row keeps its code, which is returned unchanged.
        return code;
    }
    Result<qint64> next = NextCode(db, kind, false);
    if (!next)
        return next.error();
    if (Status s = cursor.append(); !s)
        return s.error();
    // The column is set by name because it is the same in both tables.
    cursor.field(u"Code").setInt(*next);
    // The returned code belongs to the row only once the caller's post and commit succeed.
    return *next;
}

}  // namespace

Result<QList<SourceListEntry>> listDocuments(db::Database& db)
{
    // Sorted by title in the TW_NOCASE collation; Code and _RecNo break ties, so equal titles come
    // out in a fixed order.
    return listEntries(db,
                       QStringLiteral("SELECT Code, Title, Author FROM Documents "
                                      "ORDER BY Title COLLATE TW_NOCASE, Code, _RecNo"),
                       true);
}

Result<QList<SourceListEntry>> listRepositories(db::Database& db)
{
    return listEntries(
        db, QStringLiteral("SELECT Code, Name FROM Repositories ORDER BY Name COLLATE TW_NOCASE, Code, _RecNo"), false);
}

Result<std::optional<SourceDocument>> loadDocument(db::Database& db, qint64 code)
{
    db::Query q(db, QStringLiteral("SELECT Code, Title, Author, Publication, Repository, \"Repositorys ref\", Media, "
                                   "Notes FROM Documents WHERE Code = ?"));
    q.addBind(code);
    if (!q.next()) {
        if (!q.status())
            return q.status().error();
        return std::optional<SourceDocument>();
    }
    SourceDocument d;
    d.code = q.integer(0);
    d.title = q.string(1);
    d.author = q.string(2);
    d.publication = q.string(3);
    // A NULL Repository leaves the optional empty rather than 0.
    if (!q.isNull(4))
        d.repository = q.integer(4);
    d.repositorysRef = q.string(5);
    d.media = q.string(6);
    d.notes = q.string(7);
    return std::optional(d);
}

Result<std::optional<SourceRepository>> loadRepository(db::Database& db, qint64 code)
{
    db::Query q(db, QStringLiteral("SELECT Code, Name, Address, Phone, Email, \"Web site\", Notes "
                                   "FROM Repositories WHERE Code = ?"));
    q.addBind(code);
    if (!q.next()) {
        if (!q.status())
            return q.status().error();
        return std::optional<SourceRepository>();
    }
    SourceRepository r;
    r.code = q.integer(0);
    r.name = q.string(1);
    r.address = q.string(2);
    r.phone = q.string(3);
    r.email = q.string(4);
    r.webSite = q.string(5);
    r.notes = q.string(6);
    return std::optional(r);
}

Status saveDocument(db::Database& db, SourceDocument& document)
{
    // The check uses the trimmed title, so "   " is refused; an accepted title is stored as typed,
    // untrimmed.
    if (document.title.trimmed().isEmpty())
        return makeError(ErrorCode::BadValue, QStringLiteral("Source document must have a title."), table::Documents);
    // The check comes before the transaction and cursor, so a refusal touches nothing.
    db::Transaction transaction(db);
    db::Cursor documents(db, table::Documents);
    Result<qint64> code = editOrAppend(db, documents, document.code, CodeKind::Documents,
                                       QStringLiteral("The source document no longer exists."));
    if (!code)
        return code.error();
    documents.field(DocumentsField::Title).setString(document.title);
    documents.field(DocumentsField::Author).setString(document.author);
    documents.field(DocumentsField::Publication).setString(document.publication);
    if (document.repository)
        documents.field(DocumentsField::Repository).setInt(*document.repository);
    else
        documents.field(DocumentsField::Repository).clear();
    documents.field(DocumentsField::RepositorysRef).setString(document.repositorysRef);
    documents.field(DocumentsField::Media).setString(document.media);
    documents.field(DocumentsField::Notes).setString(document.notes);
    if (Status s = documents.post(); !s)
        return s;
    if (Status s = transaction.commit(); !s)
        return s;
    // Set only after the commit, so a failed save of a new document leaves its code at 0.
    document.code = *code;
    return {};
}

Status saveRepository(db::Database& db, SourceRepository& repository)
{
    // Same rule as saveDocument: a name of only spaces is refused with BadValue before anything is
    // opened.
    if (repository.name.trimmed().isEmpty())
        return makeError(ErrorCode::BadValue, QStringLiteral("Document repository must have a name."),
                         table::Repositories);
    db::Transaction transaction(db);
    db::Cursor repositories(db, table::Repositories);
    Result<qint64> code = editOrAppend(db, repositories, repository.code, CodeKind::Repositories,
                                       QStringLiteral("The repository no longer exists."));
    if (!code)
        return code.error();
    repositories.field(RepositoriesField::Name).setString(repository.name);
    repositories.field(RepositoriesField::Address).setString(repository.address);
    repositories.field(RepositoriesField::Phone).setString(repository.phone);
    repositories.field(RepositoriesField::Email).setString(repository.email);
    repositories.field(RepositoriesField::WebSite).setString(repository.webSite);
    repositories.field(RepositoriesField::Notes).setString(repository.notes);
    if (Status s = repositories.post(); !s)
        return s;
    if (Status s = transaction.commit(); !s)
        return s;
    // Set only after the commit, so a failed save of a new repository leaves its code at 0.
    repository.code = *code;
    return {};
}

Status deleteDocument(db::Database& db, qint64 code)
{
    db::Transaction transaction(db);
    // Citations are detached first, then the document's pictures go, then the row; a failure at
    // any step returns before commit.
    if (Status s = execBound(db, QStringLiteral("UPDATE Sources SET Document = NULL WHERE Document = ?"), {code}); !s)
        return s;
    // The document's pictures are keyed by the Document kind text and the document's code.
    if (Status s = execBound(db, QStringLiteral("DELETE FROM Pictures WHERE RecordType = ? AND RecordCode = ?"),
                             {recordKindText(RecordKind::Document), code});
        !s)
        return s;
    if (Status s = execBound(db, QStringLiteral("DELETE FROM Documents WHERE Code = ?"), {code}); !s)
        return s;
    return transaction.commit();
}

Status deleteRepository(db::Database& db, qint64 code)
{
    db::Transaction transaction(db);
    // Documents in the repository stay and only lose their link; this must run before the
    // repository row goes.
    if (Status s = execBound(db, QStringLiteral("UPDATE Documents SET Repository = NULL WHERE Repository = ?"), {code});
        !s)
        return s;
    if (Status s = execBound(db, QStringLiteral("DELETE FROM Repositories WHERE Code = ?"), {code}); !s)
        return s;
    return transaction.commit();
}

}  // namespace tw
