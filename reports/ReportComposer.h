#pragma once

#include "print/PrintJob.h"
#include "reports/FootnoteTable.h"
#include "reports/ReportData.h"
#include "reports/ReportRequest.h"
#include "settings/ReportPhrases.h"

#include <QString>
#include <QStringList>

namespace tw {

// What a report takes from the program besides the database and the window.
struct ReportEnvironment {
    ReportPhrases phrases;
    QString picturesFolder;  // the database's Pictures folder
};

// The printer fonts the reports use by number.
namespace reportfont {
inline constexpr int Code = 0;
inline constexpr int Title = 1;
inline constexpr int Headings = 2;
inline constexpr int Names = 3;
inline constexpr int Notes = 4;
inline constexpr int Footnotes = 6;
inline constexpr int OtherTitle = 13;
inline constexpr int OtherText = 14;
}  // namespace reportfont

// The building blocks every text report is made of, for one run: names,
// event texts, citations and the source list, user fields, notes,
// pictures, headings and the start of each record's block.
class ReportComposer {
public:
    ReportComposer(PrintJob& job, ReportData& data, const ReportRequest& request, const ReportEnvironment& env);

    PrintJob& job() { return m_job; }
    ReportData& data() { return m_data; }
    const DetailOptions& options() const { return m_options; }
    const ReportRequest& request() const { return m_request; }
    const QString& phrase(int n) const { return m_env.phrases.phrase(n); }

    void setFont(int n);
    // The width of a text in printer font n; the current font stays.
    int widthIn(int font, const QString& text);
    // The indent of detail lines: "WW" in the font n.
    void setIndentUnit(int font) { m_indent = widthIn(font, QStringLiteral("WW")); }
    int indentUnit() const { return m_indent; }

    // Each person's or family's block: footnotes from 1 again, and a new
    // page or three blank lines after the first block.
    void blockStart();
    // A rule and the phrase in the headings font.
    void sectionHeading(int phraseNumber);
    // The record's code at the right (left on a mirrored page) and the
    // footer's reference, in the code font.
    void printRecordCode(QChar letter, qint64 code);

    // The field's citations as footnote references; nothing without sources.
    QString citations(RecordKind kind, qint64 code, QStringView field);
    // A person's names, citations and codes; in child mode without the
    // surname (unless children's surnames are on) and the parents' family.
    QString personName(qint64 code, bool childMode = false);
    // An event's date and place with its citations, or nothing for an event
    // after the census day. The kind owns the record.
    QString dateAndPlace(const RecordRow& record, RecordKind kind, QStringView event);
    // Whether a census run leaves out a date: its day is after the census day.
    bool afterCensus(const db::DbValue& dayNumber) const;

    QStringList userFieldLines(RecordKind kind, qint64 code, const RecordRow& record);
    QStringList noteLines(RecordKind kind, qint64 code);
    bool hasPictures(RecordKind kind, qint64 code);
    void printPictures(RecordKind kind, qint64 code, int font, int indent);
    // The footnotes of the block, after a rule and the "Sources" heading.
    void printSourceLines();
    // A memo with its label before the first line and the others under it.
    void printMemo(const QString& label, const QString& text);

private:
    PrintJob& m_job;
    ReportData& m_data;
    const ReportRequest& m_request;
    const ReportEnvironment& m_env;
    DetailOptions m_options;
    FootnoteTable m_footnotes;
    int m_indent = 0;
    bool m_firstBlock = true;
};

// The lines of a text as stored: any line ending.
QStringList textLines(const QString& text);
// "label value", or nothing when the value is empty.
QString labelled(const QString& label, const QString& value);

}  // namespace tw
