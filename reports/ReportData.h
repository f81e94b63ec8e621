#pragma once

#include "base/Result.h"
#include "core/db/DbValue.h"
#include "core/RecordKind.h"
#include "core/UserFields.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tw {

namespace db {
class Database;
class Query;
}  // namespace db

// A record read whole, its fields by name.
class RecordRow {
public:
    RecordRow() = default;
    RecordRow(std::shared_ptr<const QStringList> names, QList<db::DbValue> values)
        : m_names(std::move(names))
        , m_values(std::move(values))
    {}
    bool exists() const { return m_names != nullptr; }
    bool has(QStringView name) const { return index(name) >= 0; }
    db::DbValue value(QStringView name) const;
    QString string(QStringView name) const { return value(name).toString(); }
    qint64 integer(QStringView name) const { return value(name).toInt(); }
    // A record without the field reads `absent`.
    bool flag(QStringView name, bool absent) const;

private:
    int index(QStringView name) const;

    std::shared_ptr<const QStringList> m_names;
    QList<db::DbValue> m_values;
};

// A link of a family to a person: who, and whether it is definite.
struct PersonLink {
    qint64 code = 0;
    bool definite = true;
};

struct AliasLine {
    QString firstnames;
    QString surname;
    QString changeDate;               // the date's text
    std::optional<qint32> changeDay;  // its day number
};

struct NoteLine {
    QString description;
    int privacy = 0;
    std::optional<QString> text;  // none when the note is null
};

struct CitationRow {
    QString field;
    qint64 order = 0;
    std::optional<qint64> document;
    QString page;
    int quality = 4;
    QString notes;
};

struct PictureRow {
    QString filename;
    QString description;
    int width = 0;  // tenths of a millimetre
};

// A user-defined field as a report prints it: the column with its value
// (the "~D" text of a date field) and the field's privacy level.
struct UserFieldColumn {
    QString name;
    QString column;
    UserFieldType type = UserFieldType::String;
    int privacy = 0;  // 0 when UFields has no row for it
};

// What the detail reports read, each through one prepared query. Records
// and citations asked for again within a block come from memory.
class ReportData {
public:
    explicit ReportData(db::Database& db);
    ~ReportData();

    db::Database& database() { return m_db; }
    // The first failure of any read so far.
    const Status& status() const { return m_status; }
    // Forgets the records of the last block.
    void newBlock();

    RecordRow person(qint64 code);
    RecordRow family(qint64 code);
    RecordRow document(qint64 code);
    RecordRow repository(qint64 code);

    // The family's first man and first woman among its spouses.
    std::pair<std::optional<PersonLink>, std::optional<PersonLink>> spousesOf(qint64 family);
    QList<PersonLink> childrenOf(qint64 family);   // in their order
    QList<PersonLink> marriagesOf(qint64 person);  // the families, in their order
    std::optional<qint64> parentFamilyOf(qint64 person);
    bool isChild(qint64 person) { return parentFamilyOf(person).has_value(); }

    QList<AliasLine> aliasesOf(qint64 person);
    QList<NoteLine> notesOf(RecordKind kind, qint64 code);
    // Every citation of the record, by field and quality.
    const QList<CitationRow>& citationsOf(RecordKind kind, qint64 code);
    // The pictures marked for prints that have an image, in their order.
    QList<PictureRow> picturesOf(RecordKind kind, qint64 code);
    // The record kind's user-defined fields in table order.
    const QList<UserFieldColumn>& userFieldsOf(RecordKind kind);

    // Codes in their order: every record, or those within a range.
    QList<qint64> codes(const QString& table, const QString& orderBy, std::optional<std::pair<qint64, qint64>> range);

private:
    RecordRow readRecord(const QString& table, qint64 code, std::shared_ptr<const QStringList>& names);
    // A record read once per block.
    RecordRow keptRecord(QHash<qint64, RecordRow>& kept, const QString& table, qint64 code,
                         std::shared_ptr<const QStringList>& names);
    void note(const db::Query& query);

    db::Database& m_db;
    Status m_status;
    std::shared_ptr<const QStringList> m_peopleNames, m_familyNames, m_documentNames, m_repositoryNames;
    QHash<qint64, RecordRow> m_people;
    QHash<qint64, RecordRow> m_families;
    QHash<QPair<int, qint64>, QList<CitationRow>> m_citations;
    QHash<int, QList<UserFieldColumn>> m_userFields;
};

}  // namespace tw
