/*
 * Builds the two stored surname keys. SoundexKey trims blanks and control characters, upper-cases
 * the rest, and appends a digit for each sound class that differs from the last one kept, then
 * pads or cuts the result to four characters. MetaphoneKey keeps only ASCII letters and rewrites a
 * few starting pairs and a final S. It then codes each letter by its neighbours, one behind and up
 * to three ahead. Neither function keeps state between calls.
 */
#include "core/Phonetics.h"

#include <QVarLengthArray>

namespace tw {

namespace {

bool isBlankOrControl(QChar c)
{
    // Blank means a C0 control, space, DEL or a C1 control; other spaces such as no-break space
    // (0xA0) are kept and code as '?'.
    return c.unicode() <= 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f);
}

// Expects an upper-case character; 'H' marks H and W, which the key loop skips just like '?'.
char16_t soundexCode(QChar c)
{
    switch (c.unicode()) {
    case u'B':
    case u'F':
    case u'P':
    case u'V':
        return u'1';
    case u'C':
    case u'G':
    case u'J':
    case u'K':
    case u'Q':
    case u'S':
    case u'X':
    case u'Z':
        return u'2';
    case u'D':
    case u'T':
        return u'3';
    case u'L':
        return u'4';
    case u'M':
    case u'N':
        return u'5';
    case u'R':
        return u'6';
    case u'H':
    case u'W':
        return u'H';
    default:
        return u'?';  // vowels, Y, and everything that is not a plain letter
    }
}

bool isVowel(char16_t c)
{
    return c == u'A' || c == u'E' || c == u'I' || c == u'O' || c == u'U';
}
bool isFrontVowel(char16_t c)
{
    return c == u'E' || c == u'I' || c == u'Y';
}

}  // namespace

QString SoundexKey(QStringView name)
{
    qsizetype begin = 0, end = name.size();
    while (begin < end && isBlankOrControl(name[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(name[end - 1]))
        --end;
    if (begin == end)
        return {};
    const QString s = name.sliced(begin, end - begin).toString().toUpper();
    QString code(soundexCode(s[0]));
    for (qsizetype i = 1; i < s.size(); ++i) {
        const char16_t c = soundexCode(s[i]);
        // Skipped characters do not break a run of equal codes.
        if (c != code.back().unicode() && c != u'?' && c != u'H')
            code += QChar(c);
    }
    // For "ASHCRAFT" the seed is '?', then S adds 2, H is skipped, C repeats 2, R adds 6, A is
    // skipped, F adds 1 and T adds 3, giving "?2613"; the key is "A" plus "2613", padded and cut
    // to "A261". "LEE" gives "L000".
    return (s.left(1) + code.mid(1) + QStringLiteral("0000")).left(4);
}

QString MetaphoneKey(QStringView name)
{
    // Digits, spaces, apostrophes and accented letters are dropped, so "O'Neil" is read as ONEIL.
    QVarLengthArray<char16_t, 64> w;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            w.append(char16_t(u - u'a' + u'A'));
        else if (u >= u'A' && u <= u'Z')
            w.append(u);
    }
    // A name with no ASCII letter gives an empty key.
    if (w.isEmpty())
        return {};

    // Y before a consonant or at the end sounds as I (judged on the
    // letters as they were).
    const QVarLengthArray<char16_t, 64> original = w;
    for (qsizetype i = 0; i < w.size(); ++i)
        if (original[i] == u'Y' && (i + 1 == w.size() || !isVowel(original[i + 1])))
            w[i] = u'I';

    auto startsWith = [&](const char16_t* two) {
        return w.size() >= 2 && w[0] == two[0] && w[1] == two[1];
    };
    // The silent first letter goes: KNIGHT reads as NIGHT, WRIGHT as RIGHT.
    if (startsWith(u"PN") || startsWith(u"AE") || startsWith(u"KN") || startsWith(u"GN") || startsWith(u"WR"))
        w.remove(0);
    if (!w.isEmpty() && w[0] == u'X')
        w[0] = u'S';
    if (startsWith(u"WH"))
        w.remove(1);
    // Only one final S is dropped, so ADAMS and ADAM share a key.
    if (!w.isEmpty() && w.back() == u'S')
        w.removeLast();

    const qsizetype length = w.size();
    // Positions outside 1..length read as a space, so look-ahead past either end matches no
    // letter.
    auto at = [&](qsizetype i) -> char16_t {
        return i >= 1 && i <= length ? w[i - 1] : u' ';
    };  // 1-based
    // The last seven letters decide the -GH endings ("ROUGH", not "BOROUGH").
    QString tail;
    for (qsizetype i = std::max<qsizetype>(0, length - 7); i < length; ++i)
        tail += QChar(w[i]);

    QString key;
    for (qsizetype i = 1; i <= length; ++i) {
        // The check runs before each letter, and X adds two codes, so a key can reach 12
        // characters.
        if (key.size() > 10)
            break;
        const char16_t letter = at(i), prev = at(i - 1), next = at(i + 1), after2 = at(i + 2);
        const bool last = i == length;
        if (i == 1 && isVowel(letter)) {
            key += QChar(letter);
            continue;
        }
        // Of a run of equal letters only the last is coded, and it still sees the same letter as
        // prev.
        if (next == letter)
            continue;
        switch (letter) {
        case u'B':
            if (!(last && prev == u'M'))
                key += u'B';
            break;
        case u'C':
            // C in SCE, SCI and SCY is silent.
            if (i > 2 && prev == u'S' && isFrontVowel(next))
                break;
            // CIA gives X, C before a front vowel gives S, SCH gives K, and CH gives X except K at
            // the start before a consonant (CHRIS).
            if (i > 1 && next == u'I' && after2 == u'A')
                key += u'X';
            else if (isFrontVowel(next))
                key += u'S';
            else if (i > 2 && prev == u'S' && next == u'H')
                key += u'K';
            else if (next == u'H')
                key += (i == 1 && !isVowel(after2)) ? u'K' : u'X';
            else if (prev == u'C')
                key += u'C';
            else
                key += u'K';
            break;
        case u'D':
            key += (next == u'G' && isFrontVowel(after2)) ? u'J' : u'T';
            break;
        case u'F':
        case u'J':
        case u'L':
        case u'M':
        case u'N':
        case u'R':
            key += QChar(letter);
            break;
        case u'G': {
            // G just before a final H: the -OUGH ending (ROUGH) sounds F, and every other -GH
            // ending is silent.
            if (i == length - 1 && next == u'H') {
                if (tail.endsWith(u"OUGH") && tail != u"BOROUGH")
                    key += u'F';
                break;
            }
            // Silent in GH before a consonant, in the -GNED ending, in a final GN, and after D
            // before a front vowel.
            const bool silent = (next == u'H' && i < length - 1 && !isVowel(after2)) ||
                                (i == length - 3 && next == u'N' && after2 == u'E' && at(i + 3) == u'D') ||
                                (i == length - 1 && next == u'N') || (prev == u'D' && isFrontVowel(next));
            if (!silent)
                key += (isFrontVowel(next) && prev != u'G') ? u'J' : u'K';
            break;
        }
        case u'H':
            // H is silent after a letter it already formed a pair with, and after a vowel unless
            // another vowel follows.
            if (!(prev == u'C' || prev == u'S' || prev == u'P' || prev == u'T' || prev == u'G') &&
                !(isVowel(prev) && !isVowel(next)))
                key += u'H';
            break;
        case u'K':
            if (prev != u'C')
                key += u'K';
            break;
        case u'P':
            key += next == u'H' ? u'F' : u'P';
            break;
        case u'Q':
            key += u'K';
            break;
        case u'S':
            key += ((i > 2 && next == u'I' && (after2 == u'O' || after2 == u'A')) || next == u'H') ? u'X' : u'S';
            break;
        case u'T':
            // TH codes as '0' except at the start before a consonant; the T of TCH is silent when
            // more letters follow the H.
            if (i > 2 && next == u'I' && (after2 == u'O' || after2 == u'A'))
                key += u'X';
            else if (next == u'H')
                key += (i > 1 || isVowel(after2)) ? u'0' : u'T';
            else if (!(i < length - 2 && next == u'C' && after2 == u'H'))
                key += u'T';
            break;
        case u'V':
            key += u'F';
            break;
        case u'W':
        case u'Y':
            if (!last && isVowel(next))
                key += QChar(letter);
            break;
        case u'X':
            key += QStringLiteral("KS");
            break;
        case u'Z':
            key += u'S';
            break;
        default:  // vowels after the first letter
            break;
        }
    }
    return key;
}

}  // namespace tw
