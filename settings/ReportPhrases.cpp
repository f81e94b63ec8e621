/*
 * Holds the built-in English text of each report phrase and the single storing rule that
 * RegionalSettings and ReportPhrases both apply. A ReportPhrases object starts from these defaults
 * and then overwrites them from a list, and each text passes through storedReportPhrase.
 */
#include "settings/ReportPhrases.h"

#include <array>

namespace tw {

namespace {

// Index i holds the default for phrase i; an entry beyond kReportPhraseCount would not compile.
constexpr std::array<QStringView, kReportPhraseCount> kDefaults{{
    u"Born",  // 0
    u"Christened",
    u"Died",
    u"Buried",
    u"Married",
    u"Divorced",  // 5
    u"b.",
    u"c.",
    u"d.",
    u"bur.",
    u"m.",  // 10
    u"div.",
    u"=",
    u"Alias",
    u"Author",
    u"Publication",  // 15
    u"Repository",
    u"Repository's ref",
    u"Media",
    u"Notes",
    u"Address",  // 20
    u"Phone",
    u"alias of",
    u"held at",
    u"Tree layout",
    u"Index",  // 25
    u"People",
    u"Families",
    u"Source documents",
    u"Document repositories",
    u"Missing data",  // 30
    u"Timeline",
    u"Descendants",
    u"Ancestors",
    u"of",
    u"Parents",  // 35
    u"Children",
    u"Family",
    u"Sources",
    u"Start of",
    u"End of",  // 40
    u"Page",
    u"Title",
    u"Name",
    u">",
    u"Birth date",  // 45
    u"Christening date",
    u"Death date",
    u"Burial date",
    u"Marriage date",
    u"Divorce date",  // 50
    u"Primary evidence",
    u"Secondary evidence",
    u"Questionable",
    u"Unreliable",
    u"Back to Genealogy Start Page",  // 55
    u"Click here to go to the surname list",
    u"Click here to go to the timeline",
    u"E-mail address",
    u"This data was updated on",
    u"{M}",  // 60
    u"{F}",
    u"Names in italics indicate the maiden name or \"real name\" of a person indexed by an alias.",
    u"Codes in square brackets \"[]\" are unique person identifiers.",
    u"Codes in square brackets \"[]\" are unique person/family identifiers.",
    u"{M} = Male; {F} = Female.",  // 65
    u"Superscripted numbers are references to source citations at the bottom of this page.",
    u"Surnames beginning with",
    u"Surname list",
    u"(none)",
    u"(probable)",  // 70
    u"Click here to go to the gallery",
    u"Gallery",
    u"Web site",
    u"(Living person hidden)",
    u"Click here to go to the tree layout",  // 75
}};

}  // namespace

QStringView reportPhraseDefault(int index)
{
    Q_ASSERT(index >= 0 && index < kReportPhraseCount);
    // Q_ASSERT checks only in debug builds, so the index must stay within 0 to kReportPhraseCount
    // - 1.
    return kDefaults[static_cast<std::size_t>(index)];
}

QString storedReportPhrase(int index, const QString& text)
{
    // Every phrase but kNonePhrase is stored exactly as given, even when empty.
    if (index != kNonePhrase)
        return text;
    const QString trimmed = text.trimmed();
    // For kNonePhrase, "  " becomes "(none)" and " nil " becomes "nil".
    return trimmed.isEmpty() ? kDefaults[kNonePhrase].toString() : trimmed;
}

ReportPhrases::ReportPhrases()
{
    for (int i = 0; i < kReportPhraseCount; ++i)
        m_texts << reportPhraseDefault(i).toString();
}

ReportPhrases::ReportPhrases(const QStringList& texts)
    : ReportPhrases()
{
    // A list of 10 texts sets phrases 0 to 9 and leaves 10 to 75 at their defaults; texts past
    // index 75 are ignored.
    for (int i = 0; i < kReportPhraseCount && i < texts.size(); ++i)
        setPhrase(i, texts.at(i));
}

const QString& ReportPhrases::phrase(int index) const
{
    // A static empty string lets an out-of-range index still return a valid reference.
    static const QString none;
    return index >= 0 && index < kReportPhraseCount ? m_texts.at(index) : none;
}

void ReportPhrases::setPhrase(int index, const QString& text)
{
    // An out-of-range index is ignored without any error.
    if (index >= 0 && index < kReportPhraseCount)
        m_texts[index] = storedReportPhrase(index, text);
}

}  // namespace tw
