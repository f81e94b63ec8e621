/*
 * Describes each kind of record that can be searched for duplicates, and builds the texts the
 * duplicate window shows: captions, labels, error messages and list entries read from the
 * database. duplicateKindInfo holds the one table that the other helpers look up. listEntry reads
 * a record's entry, and listEntryCode parses the code back out of such an entry. checkAddByHand
 * decides whether a hand-picked record may join the candidates, and addRefusalText turns that
 * decision into a message.
 */
#include "maintenance/Duplicates.h"

#include "core/db/Query.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

namespace tw {

const DuplicateKindInfo& duplicateKindInfo(DuplicateKind kind)
{
    // Ordered like the enum's values 1 to 4, so entry i-1 belongs to kind i. Families have no
    // index or key fields because they are compared by their parents.
    static const DuplicateKindInfo kinds[] = {
        {table::People, QStringLiteral("person"), QStringLiteral("people"), QStringLiteral("IdxSurname"),
         PeopleField::Surname.toString(), PeopleField::Firstnames.toString(), u'P'},
        {table::Families, QStringLiteral("family"), QStringLiteral("families"), {}, {}, {}, u'F'},
        {table::Documents,
         QStringLiteral("source document"),
         QStringLiteral("source documents"),
         QStringLiteral("TitleIdx"),
         DocumentsField::Title.toString(),
         {},
         u'S'},
        {table::Repositories,
         QStringLiteral("source repository"),
         QStringLiteral("source repositories"),
         QStringLiteral("NameIdx"),
         RepositoriesField::Name.toString(),
         {},
         u'R'},
    };
    // The enum starts at 1, so People (1) maps to kinds[0] and Repositories (4) maps to kinds[3].
    // The kind must be one of the four enumerators.
    return kinds[int(kind) - 1];
}

QString duplicatesCaption(DuplicateKind kind)
{
    return QStringLiteral("Identify and remove duplicate ") + duplicateKindInfo(kind).plural;
}

QString candidatesLabel(DuplicateKind kind, int count)
{
    // Documents keep the plural wording whatever the count, unlike the other kinds.
    if (kind == DuplicateKind::Documents)
        return QStringLiteral("These documents may be the same:");
    const DuplicateKindInfo& info = duplicateKindInfo(kind);
    return count == 1 ? QStringLiteral("This ") + info.singular + QStringLiteral(" may be the same:")
                      : QStringLiteral("These ") + info.plural + QStringLiteral(" may be the same:");
}

Error missingRecordError(DuplicateKind kind, qint64 code)
{
    QString name = duplicateKindInfo(kind).singular;
    // Only the first letter is upper-cased, so "source document" gives "Source document 4 does not
    // exist.".
    name[0] = name[0].toUpper();
    return makeError(ErrorCode::NoCurrentRecord, QStringLiteral("%1 %2 does not exist.").arg(name).arg(code),
                     duplicateKindInfo(kind).table);
}

QString documentEntry(qint64 code, const QString& title, const QString& author)
{
    // For example, code 4 with the title "Parish register" and an empty author gives "[S4] Parish
    // register". With an author, ", " and the author are appended.
    QString entry = QStringLiteral("[S%1] %2").arg(code).arg(title);
    if (!author.isEmpty())
        entry += QStringLiteral(", ") + author;
    return entry;
}

QString repositoryEntry(qint64 code, const QString& name)
{
    return QStringLiteral("[R%1] %2").arg(code).arg(name);
}

Result<QString> listEntry(db::Database& db, DuplicateKind kind, qint64 code)
{
    QString sql;
    switch (kind) {
    case DuplicateKind::People:
        sql = QStringLiteral("SELECT Description FROM People WHERE Code = ?1");
        break;
    case DuplicateKind::Families:
        sql = QStringLiteral("SELECT Description FROM Families WHERE Code = ?1");
        break;
    case DuplicateKind::Documents:
        sql = QStringLiteral("SELECT Title, Author FROM Documents WHERE Code = ?1");
        break;
    case DuplicateKind::Repositories:
        sql = QStringLiteral("SELECT Name FROM Repositories WHERE Code = ?1");
        break;
    }
    db::Query q(db, sql);
    q.bind(0, code);
    // When there is no row and the status is good, the code is absent and is reported as a missing
    // record. When there is no row and the status failed, the engine's error is passed on.
    if (!q.next())
        return q.status() ? missingRecordError(kind, code) : q.status().error();
    switch (kind) {
    case DuplicateKind::Documents:
        return documentEntry(code, q.string(0), q.string(1));
    case DuplicateKind::Repositories:
        return repositoryEntry(code, q.string(0));
    default:
        // People and families have a ready-made Description, which is returned as it is.
        return q.string(0);
    }
}

qint64 listEntryCode(const QString& entry)
{
    // Entries start with "[" and a letter, so the digits begin at index 2. For "[S4] Title" the
    // "]" is at 3, so mid(2, 1) is "4". "[S]" gives an empty middle that fails to parse, so the
    // result is 0.
    const qsizetype end = entry.indexOf(u']');
    if (end < 2)
        return 0;
    bool ok = false;
    const qint64 code = QStringView(entry).mid(2, end - 2).toLongLong(&ok);
    return ok ? code : 0;
}

Result<AddRefusal> checkAddByHand(db::Database& db, DuplicateKind kind, qint64 kept, qint64 picked)
{
    // This is checked before any query, so the same record is refused for every kind, even one
    // that does not exist.
    if (picked == kept)
        return AddRefusal::SameRecord;
    if (kind != DuplicateKind::People)
        return AddRefusal::None;
    // Only people are compared, by sex. A null Male counts as 0 through coalesce.
    db::Query q(db, QStringLiteral("SELECT Code, coalesce(Male, 0) FROM People WHERE Code IN (?1, ?2)"));
    q.bind(0, kept).bind(1, picked);
    std::optional<qint64> keptMale, pickedMale;
    while (q.next())
        (q.integer(0) == kept ? keptMale : pickedMale) = q.integer(1);
    if (!q.status())
        return q.status().error();
    if (!keptMale)
        return missingRecordError(kind, kept);
    if (!pickedMale)
        return missingRecordError(kind, picked);
    return *keptMale == *pickedMale ? AddRefusal::None : AddRefusal::OtherSex;
}

QString addRefusalText(DuplicateKind kind, AddRefusal refusal)
{
    switch (refusal) {
    case AddRefusal::None:
        break;
    case AddRefusal::SameRecord:
        return QStringLiteral("You can't add the same ") + duplicateKindInfo(kind).singular +
               QStringLiteral(" that's selected in the top list.");
    case AddRefusal::OtherSex:
        return QStringLiteral("Person must be of the same sex.");
    }
    // None gives an empty text.
    return {};
}

}  // namespace tw
