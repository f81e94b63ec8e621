/*
 * Holds the fixed list of alphabets the chooser offers and decides what the chooser returns.
 * builtInAlphabets builds the list again on each call from one text per language, and
 * chosenAlphabet uses it to turn the row and the way the chooser closed into letters or nothing.
 */
#include "utilities/Alphabets.h"

namespace tw {

QList<Alphabet> builtInAlphabets()
{
    // Language and letters in one text, split at the first colon.
    static const char16_t* const texts[] = {
        u"Afrikaans: ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        u"Albanian: ABCÇDEËFGHIJKLMNOPQRSTUVWXYZ",
        u"Basque: ABCDEFGHIJKLMNÑOPQRSTUVWXYZ",
        u"Catalan: ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        u"Danish: ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ",
        u"Dutch: ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        u"English: ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        u"Estonian: ABCDEFGHIJKLMNOPQRSŠZŽTUVWÕÄÖÜXY",
        u"Faroese: AÁBCDÐEFGHIÍJKLMNOÓPQRSTUÚVWXYÝZÆØ",
        u"Finnish: ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ",
        u"French: ABCDEFGHIJKLMNOŒPQRSTUVWXYZ",
        u"German: ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        u"Icelandic: AÁBCDÐEÉFGHIÍJKLMNOÓPQRSTUÚVWXYÝZÞÆÖ",
        u"Irish: AÁBCDEÉFGHIÍJKLMNOÓPQRSTUÚVWXYZ",
        u"Italian: ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        u"Norwegian: ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ",
        u"Portuguese: ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        u"Spanish: ABCDEFGHIJKLMNÑOPQRSTUVWXYZ",
        u"Swedish: ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ",
    };
    QList<Alphabet> alphabets;
    for (const char16_t* text : texts) {
        const QString entry = QString::fromUtf16(text);
        const qsizetype colon = entry.indexOf(u':');
        // The letters start two characters after the colon, skipping the colon and its space:
        // "Dutch: ABC" gives "Dutch" and "ABC".
        alphabets.append({entry.left(colon), entry.mid(colon + 2)});
    }
    return alphabets;
}

std::optional<QString> chosenAlphabet(AlphabetRequirement requirement, AlphabetClosing closing, int selectedRow)
{
    const QList<Alphabet> alphabets = builtInAlphabets();
    // A row outside the list gives nothing, however the chooser closed.
    if (selectedRow < 0 || selectedRow >= int(alphabets.size()))
        return std::nullopt;
    // Only an optional choice can be cancelled; when a choice is required, the selected row's
    // letters come back even after Cancel.
    if (requirement == AlphabetRequirement::Optional && closing != AlphabetClosing::Ok)
        return std::nullopt;
    return alphabets[selectedRow].letters;
}

}  // namespace tw
