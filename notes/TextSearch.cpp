/*
 * Plain-text find and replace. findText walks indexOf matches and, for whole words, skips those
 * touching a word character. replaceAllText calls it repeatedly.
 */
#include "notes/TextSearch.h"

namespace tw {

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}

bool isWholeWord(const QString& text, qsizetype at, qsizetype length)
{
    const bool startsWord = at == 0 || !isWordCharacter(text.at(at - 1));
    const qsizetype end = at + length;
    const bool endsWord = end >= text.size() || !isWordCharacter(text.at(end));
    return startsWord && endsWord;
}

}  // namespace

qsizetype findText(const QString& text, const QString& what, qsizetype from, const TextSearchOptions& options)
{
    if (what.isEmpty() || from < 0)
        return -1;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The whole rest of the text is searched, however long the note.
    for (qsizetype at = text.indexOf(what, from, cs); at >= 0; at = text.indexOf(what, at + 1, cs)) {
        if (!options.wholeWord || isWholeWord(text, at, what.size()))
            return at;
    }
    return -1;
}

int replaceAllText(QString& text, const QString& what, const QString& with, const TextSearchOptions& options)
{
    int count = 0;
    for (qsizetype at = findText(text, what, 0, options); at >= 0;
         at = findText(text, what, at + with.size(), options)) {
        text.replace(at, what.size(), with);
        ++count;
    }
    return count;
}

}  // namespace tw
