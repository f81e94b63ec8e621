#include "gedcom/GedcomDates.h"

#include <QRegularExpression>

namespace tw {

QString gedcomDateText(QStringView value, const DateNames& names)
{
    const QString v = value.toString();
    const qsizetype open = v.indexOf(u'(');
    if (open >= 0) {
        const qsizetype close = v.indexOf(u')', open + 1);
        if (close > open)
            return u'\'' + v.mid(open + 1, close - open - 1);
    }
    QString text = v.trimmed();
    QString qualifier;
    for (const QString& word : names.qualifiers)
        if (!word.isEmpty() && text.startsWith(word, Qt::CaseInsensitive)) {
            qualifier = word;
            text = text.mid(word.size()).trimmed();
            break;
        }
    text = text.left(60);
    bool bc = false;
    if (const qsizetype at = text.indexOf(QStringLiteral("B.C."), 0, Qt::CaseInsensitive); at >= 0) {
        text = text.left(at);
        bc = true;
    }
    text = text.trimmed();
    // A dual year (1750/51) keeps its first year.
    static const QRegularExpression dual(QStringLiteral("/\\s*\\d"));
    if (const QRegularExpressionMatch m = dual.match(text); m.hasMatch())
        text = text.left(m.capturedStart()).trimmed();
    const qsizetype blanks = text.count(u' ');
    const QString missing = blanks == 0 ? QStringLiteral("?? ??? ") : blanks == 1 ? QStringLiteral("?? ") : QString();
    QString result = qualifier.isEmpty() ? QString() : qualifier + u' ';
    result += missing + text;
    if (bc)
        result += QStringLiteral(" BC");
    return result;
}

DateParse ParseGedcomDate(QStringView value, const DateRules& rules)
{
    DateRules gedcom = rules;
    const DateNames english;
    gedcom.names.months = english.months;
    gedcom.names.days = english.days;
    return StrToGenDate(gedcomDateText(value, rules.names), DateSettings::defaultInput(), EmptyDate::Allowed, gedcom);
}

}  // namespace tw
