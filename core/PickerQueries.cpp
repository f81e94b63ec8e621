/*
 * Builds the SQL that PickerList runs for the person and family choosers. Each order query selects
 * the row id and either the quick-search key or NULL, filters by layer, and sorts every field with
 * TW_NOCASE. The row query reads the displayed columns by row id, and the code query maps a code
 * to its row id. A layer filter of 0 lists every record, a negative one lists those with no layer,
 * and a positive one lists that layer only, passed as the single bind value.
 */
#include "core/PickerQueries.h"

namespace tw {

namespace {

// ORDER BY terms compared as the case-insensitive indexes compare every key
// field (numbers too: a different collation keeps SQLite from using the
// index and it sorts instead).
QString byIndex(std::initializer_list<const char16_t*> fields)
{
    // byIndex({u"P.Surname", u"P.Firstnames"}) gives "P.Surname COLLATE TW_NOCASE, P.Firstnames
    // COLLATE TW_NOCASE".
    QStringList terms;
    for (const char16_t* field : fields)
        terms << QString::fromUtf16(field) + QStringLiteral(" COLLATE TW_NOCASE");
    return terms.join(QStringLiteral(", "));
}

QString layerFromWhere(int layerFilter, QList<db::DbValue>& values)
{
    if (layerFilter == 0)
        return QStringLiteral("FROM People P ");
    // The outer join keeps people with no PLayers row, and the IS NULL test keeps only those.
    if (layerFilter < 0)
        return QStringLiteral("FROM People P LEFT OUTER JOIN PLayers PL ON PL.PersonCode = P.Code "
                              "WHERE PL.LayerCode IS NULL ");
    // The layer number goes into values to match the one placeholder; each branch ends in a space
    // so that ORDER BY can follow.
    values << db::DbValue(qint64(layerFilter));
    return QStringLiteral("FROM PLayers PL, People P WHERE PL.PersonCode = P.Code AND PL.LayerCode = ? ");
}

}  // namespace

PickerQuery personPickerQuery(int layerFilter, PersonPickerColumn order)
{
    PickerQuery query;
    // Code and birth-date orders keep the key NULL, so their lists have no quick search.
    QString key = QStringLiteral("NULL"), orderBy;
    switch (order) {
    case PersonPickerColumn::Code:
        orderBy = QStringLiteral("P.Code");
        break;
    case PersonPickerColumn::Surname:
        key = QStringLiteral("P.Surname");
        orderBy = byIndex({u"P.Surname", u"P.Firstnames", u"P.\"Search date~J\""});
        break;
    case PersonPickerColumn::Firstnames:
        key = QStringLiteral("P.Firstnames");
        orderBy = byIndex({u"P.Firstnames", u"P.Surname", u"P.\"Search date~J\""});
        break;
    case PersonPickerColumn::BirthDate:
        orderBy = byIndex({u"P.\"Search date~J\"", u"P.Surname", u"P.Firstnames"});
        break;
    case PersonPickerColumn::BirthPlace:
        key = QStringLiteral("P.\"Search place\"");
        orderBy = byIndex({u"P.\"Search place\"", u"P.Surname", u"P.Firstnames"});
        break;
    }
    // Layer 3 by surname gives "SELECT P._RecNo, P.Surname FROM PLayers PL, People P WHERE
    // PL.PersonCode = P.Code AND PL.LayerCode = ? ORDER BY P.Surname COLLATE TW_NOCASE, ..." with
    // orderValues holding 3.
    query.orderSql = QStringLiteral("SELECT P._RecNo, %1 ").arg(key) + layerFromWhere(layerFilter, query.orderValues) +
                     QStringLiteral("ORDER BY ") + orderBy;
    // Code must stay the first column, because PickerList::code reads column 0 of this row.
    query.rowSql = QStringLiteral("SELECT Code, Surname, Firstnames, \"Search date~D\", \"Search place\", Male, "
                                  "Description FROM People WHERE _RecNo = ?");
    query.codeSql = QStringLiteral("SELECT _RecNo FROM People WHERE Code = ?");
    return query;
}

PickerQuery familyPickerQuery(int layerFilter, FamilyPickerColumn order)
{
    PickerQuery query;
    QString where;
    // Families carry their layer in their own row; 0 or NULL counts as no layer, so no join is
    // needed.
    if (layerFilter < 0) {
        where = QStringLiteral("WHERE (Layer = 0 OR Layer IS NULL) ");
    } else if (layerFilter > 0) {
        where = QStringLiteral("WHERE Layer = ? ");
        query.orderValues << db::DbValue(qint64(layerFilter));
    }
    // The keys of the indexes IdxFather, IdxMother, IdxMarrDate, IdxMarrPlace.
    QString key = QStringLiteral("NULL"), orderBy;
    switch (order) {
    case FamilyPickerColumn::Code:
        orderBy = QStringLiteral("Code");
        break;
    case FamilyPickerColumn::FathersName:
        key = QStringLiteral("\"Fathers name\"");
        orderBy = byIndex({u"\"Fathers name\"", u"\"Marriage date~J\""});
        break;
    case FamilyPickerColumn::MothersName:
        key = QStringLiteral("\"Mothers name\"");
        orderBy = byIndex({u"\"Mothers name\"", u"\"Marriage date~J\""});
        break;
    case FamilyPickerColumn::MarriageDate:
        orderBy = byIndex({u"\"Marriage date~J\"", u"\"Marriage place\""});
        break;
    case FamilyPickerColumn::MarriagePlace:
        key = QStringLiteral("\"Marriage place\"");
        orderBy = byIndex({u"\"Marriage place\"", u"\"Marriage date~J\""});
        break;
    }
    query.orderSql =
        QStringLiteral("SELECT _RecNo, %1 FROM Families ").arg(key) + where + QStringLiteral("ORDER BY ") + orderBy;
    query.rowSql = QStringLiteral("SELECT Code, \"Fathers name\", \"Mothers name\", \"Marriage date~D\", "
                                  "\"Marriage place\" FROM Families WHERE _RecNo = ?");
    query.codeSql = QStringLiteral("SELECT _RecNo FROM Families WHERE Code = ?");
    return query;
}

bool hasQuickSearch(PersonPickerColumn order)
{
    // True exactly for the orders that select a key column above instead of NULL.
    return order == PersonPickerColumn::Surname || order == PersonPickerColumn::Firstnames ||
           order == PersonPickerColumn::BirthPlace;
}

bool hasQuickSearch(FamilyPickerColumn order)
{
    return order == FamilyPickerColumn::FathersName || order == FamilyPickerColumn::MothersName ||
           order == FamilyPickerColumn::MarriagePlace;
}

}  // namespace tw
