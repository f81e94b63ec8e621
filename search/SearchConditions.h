#pragma once

#include "base/Result.h"
#include "core/GenDate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tw {

namespace db {
class Database;
}

// The options every page of the search window shares.
struct SearchOptions {
    bool partial = true;
    bool caseSensitive = false;
    bool matchAll = true;  // else any field
    // "&&" or "OR" between conditions.
    QString joiner() const { return matchAll ? QStringLiteral("AND") : QStringLiteral("OR"); }
};

// How a criteria field is compared.
enum class CriterionType {
    String,
    Memo,
    Integer,
    Boolean,
    Float,
    Currency,
    Date
};

// A condition list: "AND " or "OR " before every condition after the first.
class Conditions {
public:
    explicit Conditions(const SearchOptions& options)
        : m_options(options)
    {}
    void add(const QString& condition);
    bool isEmpty() const { return m_text.isEmpty(); }
    const QString& text() const { return m_text; }

private:
    SearchOptions m_options;
    QString m_text;
};

// A text condition on field F: upper-cased unless case-sensitive; strings
// and memos LIKE '%V%' with partial match, else = 'V'. The value reaches
// SQL only as a literal with its quotes doubled, and LIKE's wildcards in
// it match themselves.
QString textCondition(const QString& field, const QString& value, CriterionType type, const SearchOptions& options);

// A date or a range "from..to" as day numbers through JDATE: one day,
// the days a partial date covers, or the first to the last day of a range.
Result<QString> dateCondition(const QString& field, const QString& value, const DateConfig& dates);

// A criterion checked for its type: nothing when valid, else the message
// "Invalid search string for field F." + line break + "\"V\" = " + reason.
std::optional<QString> checkCriterion(const QString& field, const QString& value, CriterionType type,
                                      const DateConfig& dates);

// Surname and first names on a table alias, with the sound-alike keys.
struct NameCriteria {
    QString surname;
    QString firstnames;
    bool soundex = false;
    bool metaphone = false;
    bool aliases = false;
};
QString nameCondition(const QString& alias, const NameCriteria& name, const SearchOptions& options);

// The first column of a sub-search's rows, without repeats, joined by
// ", " ("-1" when none).
Result<QString> subSearchCodes(db::Database& db, const QStringList& lines, const DateConfig& dates);

// The codes of the records of a kind ("P" or "F") whose notes hold the
// text, joined by ", " ("-1" when none).
Result<QString> notesCodes(db::Database& db, const QString& recordType, const QString& text,
                           const SearchOptions& options);

// One row of a criteria grid.
struct Criterion {
    QString field;
    QString value;
    CriterionType type = CriterionType::String;
};

// The conditions of a criteria grid on a table alias, the result columns
// of its fields other than the key field, and a memo's text (searched in
// the notes).
struct GridSearch {
    QString conditions;
    QString columns;
    QString notes;
};
Result<GridSearch> gridSearch(const QString& alias, const QList<Criterion>& fields, const QString& keyField,
                              const SearchOptions& options, const DateConfig& dates);

// The Person page: names (and aliases), the People grid, and the notes.
struct PersonCriteria {
    NameCriteria name;
    QList<Criterion> fields;
    QString notes;
};
// The query as the SQL page shows it, a clause per line.
Result<QStringList> personQuery(db::Database& db, const PersonCriteria& criteria, const SearchOptions& options,
                                const DateConfig& dates);

// How a field of a table is compared, from its stored type (nothing for
// graphic, blob and bytes fields, which are not searched).
std::optional<CriterionType> criterionTypeOf(int fieldType);

// The fields a search page offers for a table: names without "~", a date
// group once under its base name, with how each is compared.
struct SearchField {
    QString name;
    CriterionType type = CriterionType::String;
};
Result<QList<SearchField>> searchFields(db::Database& db, const QString& table);

// The Family page: the father's and the mother's names (each with its own
// sound keys and aliases), the Families grid, and the notes.
struct FamilyCriteria {
    NameCriteria father;
    NameCriteria mother;
    QList<Criterion> fields;
    QString notes;
};
Result<QStringList> familyQuery(db::Database& db, const FamilyCriteria& criteria, const SearchOptions& options,
                                const DateConfig& dates);

// The Source page: the citation (page, quality 0..3 or none, notes), where
// it is cited (people, families, and which of their fields), the document
// and repository grids.
struct SourceCriteria {
    QString page;
    std::optional<int> quality;
    QString notes;
    bool inPeople = false;
    bool inFamilies = false;
    // The fields ticked in the tree; all of them when none is unticked.
    QStringList fields;
    bool allFields = true;
    QList<Criterion> document;    // over Documents (key Title)
    QList<Criterion> repository;  // over Repositories (key Name)
};
// The fields of the tree: "~Name", the events, every user field, "~General".
QStringList citedPersonFields(db::Database& db);
QStringList citedFamilyFields(db::Database& db);
Result<QStringList> sourceQuery(db::Database& db, const SourceCriteria& criteria, const SearchOptions& options,
                                const DateConfig& dates);

// A row of the SQL page's criteria grid. The operators are "=", "<", ">",
// "<=", ">=", "<>", "#" (empty) and "##" (not empty).
struct SqlCriterion {
    QString field;
    QString op = QStringLiteral("=");
    QString value;
    bool exclude = false;
    CriterionType type = CriterionType::String;
};
// The SQL page's query from its controls: the marked fields ("*" when all
// are), the table, and the criteria.
QStringList sqlPageQuery(const QString& table, const QStringList& fields, bool allFields,
                         const QList<SqlCriterion>& criteria, const SearchOptions& options);

}  // namespace tw
