/*
 * Builds the pieces of text reports on one PrintJob from ReportData, under the run's request and a
 * copy of its detail options. Each person's or family's block starts with blockStart, which
 * restarts footnote numbers and empties the data's per-block caches. While the block's texts are
 * built, citations() and the helpers that call it fill the shared footnote table and return
 * reference runs. printSourceLines then prints that table. The indent unit stays 0 until
 * setIndentUnit is called, so indented notes and memos need that call first.
 */
#include "reports/ReportComposer.h"

#include "core/DateFields.h"
#include "core/SchemaFields.h"
#include "maintenance/PictureFiles.h"
#include "sources/Citations.h"

#include <QImage>

namespace tw {

// CRLF and lone CR become LF before splitting, so "a\r\nb", "a\rb" and "a\nb" all give {"a", "b"}.
// An empty text gives one empty line.
QStringList textLines(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    return normal.split(u'\n');
}

QString labelled(const QString& label, const QString& value)
{
    return value.isEmpty() ? QString() : label + u' ' + value;
}

// Only the copy in m_options changes: a person-details run shows children's surnames and details
// everywhere, whatever the request asked.
ReportComposer::ReportComposer(PrintJob& job, ReportData& data, const ReportRequest& request,
                               const ReportEnvironment& env)
    : m_job(job)
    , m_data(data)
    , m_request(request)
    , m_env(env)
    , m_options(request.options)
{
    if (request.kind == ReportKind::PersonDetails) {
        m_options.childSurnames = true;
        m_options.detailsEverywhere = true;
    }
}

void ReportComposer::setFont(int n)
{
    // The number indexes the job's font list directly, so it must be a reportfont number the job
    // holds a font for.
    m_job.setFont(m_job.fonts()[size_t(n)]);
}

int ReportComposer::widthIn(int font, const QString& text)
{
    // Without a surface the job measures with no font switch. With one, the font is switched for
    // the measurement and the previous one put back.
    PrintSurface* surface = m_job.surface();
    if (!surface)
        return m_job.textWidth(text);
    const QFont current = surface->font();
    surface->setFont(m_job.fonts()[size_t(font)]);
    const int width = m_job.textWidth(text);
    surface->setFont(current);
    return width;
}

void ReportComposer::blockStart()
{
    // Clearing the table restarts footnote numbers at 1 for this block. newBlock drops the cached
    // people, families and citations, so each block reads them afresh.
    m_footnotes.clear();
    m_data.newBlock();
    // The first block starts where the page is. Later blocks start on a new page, or after three
    // blank lines in the notes font.
    if (!m_firstBlock) {
        if (m_options.startOnNewPage) {
            m_job.endPage(true);
        } else {
            m_job.setAlignment(PrintAlignment::Left);
            setFont(reportfont::Notes);
            m_job.skipLines(3);
        }
    }
    m_firstBlock = false;
}

void ReportComposer::sectionHeading(int phraseNumber)
{
    setFont(reportfont::Notes);
    m_job.skipLines(1);
    m_job.printRule();
    setFont(reportfont::Headings);
    m_job.printAligned(phrase(phraseNumber), true, 0);
}

void ReportComposer::printRecordCode(QChar letter, qint64 code)
{
    if (!m_options.codes)
        return;
    // Example: 'P' and 12 set the footer prefix "[P12]" and print "P12" at the right, or at the
    // left on a mirrored page.
    m_job.setFooterPrefix(u'[' + letter + QString::number(code) + u']');
    m_job.setAlignment(m_job.pageMirrored() ? PrintAlignment::Left : PrintAlignment::Right);
    setFont(reportfont::Code);
    m_job.printAligned(letter + QString::number(code), false, 0);
}

QString ReportComposer::citations(RecordKind kind, qint64 code, QStringView field)
{
    if (!m_options.sources)
        return {};
    QList<int> refs;
    for (const CitationRow& row : m_data.citationsOf(kind, code)) {
        if (row.field != field)
            continue;
        Footnote note;
        note.order = row.order;
        note.document = row.document;
        note.page = row.page;
        note.quality = row.quality;
        note.notes = row.notes;
        // Only a family's general citations are marked, and printSourceLines adds an extra phrase
        // after their number.
        note.familyGeneral = kind == RecordKind::Family && field == CitedField::General;
        // A citation equal to an earlier one in the block reuses that number. Two such rows give
        // {1, 1}, which footnoteReferences reduces to "1".
        refs << m_footnotes.add(note);
    }
    return footnoteReferences(refs);
}

QString ReportComposer::personName(qint64 code, bool childMode)
{
    if (code == 0)
        return {};
    const RecordRow person = m_data.person(code);
    if (!person.exists())
        return {};
    QString name = person.string(PeopleField::Firstnames);
    const QString surname = person.string(PeopleField::Surname);
    // Example: "John" and "Smith" give "John Smith". In child mode without childSurnames it stays
    // "John", and an empty first name gives "Smith" with no leading space.
    if ((!childMode || m_options.childSurnames) && !surname.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + surname;
    name += citations(RecordKind::Person, code, CitedField::General);
    name += citations(RecordKind::Person, code, CitedField::Name);
    if (m_options.codes) {
        name += QStringLiteral(" [P") + QString::number(code);
        // Person 7 in parents' family 3 ends with " [P7/F3]". Child mode, or a person with no
        // parent family, gives " [P7]".
        if (!childMode) {
            if (const std::optional<qint64> parents = m_data.parentFamilyOf(code))
                name += QStringLiteral("/F") + QString::number(*parents);
        }
        name += u']';
    }
    return name;
}

bool ReportComposer::afterCensus(const db::DbValue& dayNumber) const
{
    // True only in a census run, and only for a non-null day number later than the census day. The
    // census day itself is kept.
    return m_request.censusDay && !dayNumber.isNull() && dayNumber.toInt() > *m_request.censusDay;
}

QString ReportComposer::dateAndPlace(const RecordRow& record, RecordKind kind, QStringView event)
{
    const QString dateGroup = event.toString() + QStringLiteral(" date");
    if (afterCensus(record.value(dateDayField(dateGroup))))
        return {};
    bool dateAllowed = true;
    // With births private, birth and christening dates show only when the Dead flag is set. A
    // record without that field counts as dead.
    if (m_request.birthsPrivate && (event == u"Birth" || event == u"Christening"))
        dateAllowed = record.flag(PeopleField::Dead, true);
    const QString date = m_options.dates && dateAllowed ? record.string(dateTextField(dateGroup)) : QString();
    const QString place = m_options.places ? record.string(event.toString() + QStringLiteral(" place")) : QString();
    QString text = date;
    // A comma joins date and place only when both are present: "1 Jan 1900" and "York" give "1 Jan
    // 1900, York". The record's Code then finds the citations, appended even to an empty text.
    if (!date.isEmpty() && !place.isEmpty())
        text += QStringLiteral(", ");
    text += place;
    return text + citations(kind, record.integer(RecordField::Code), event);
}

QStringList ReportComposer::userFieldLines(RecordKind kind, qint64 code, const RecordRow& record)
{
    QStringList lines;
    if (!m_options.userFields)
        return lines;
    for (const UserFieldColumn& field : m_data.userFieldsOf(kind)) {
        // Fields above the request's privacy level, dates after the census day, null values and
        // empty texts are each left out.
        if (field.privacy > m_request.privacyLevel)
            continue;
        if (field.type == UserFieldType::Date && afterCensus(record.value(dateDayField(field.name))))
            continue;
        const db::DbValue value = record.value(field.column);
        if (value.isNull())
            continue;
        QString text = value.toString();
        if (field.type == UserFieldType::Logical)
            text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (text.isEmpty())
            continue;
        // Example: field "Occupation" with "Miller" gives "Occupation: Miller" plus citations
        // looked up under the field's name.
        lines << field.name + QStringLiteral(": ") + text + citations(kind, code, field.name);
    }
    return lines;
}

QStringList ReportComposer::noteLines(RecordKind kind, qint64 code)
{
    QStringList lines;
    if (!m_options.notes)
        return lines;
    bool first = true;
    for (const NoteLine& note : m_data.notesOf(kind, code)) {
        // A null note is skipped, but a note with empty text still adds one empty line.
        if (!note.text || note.privacy > m_request.privacyLevel)
            continue;
        // With spaceNotes a blank line goes between printed notes, never before the first. Skipped
        // notes do not count.
        if (m_options.spaceNotes && !first)
            lines << QString();
        if (m_options.noteDescription && !note.description.isEmpty())
            lines << note.description + u':';
        lines << textLines(*note.text);
        first = false;
    }
    return lines;
}

bool ReportComposer::hasPictures(RecordKind kind, qint64 code)
{
    return m_options.pictures && !m_data.picturesOf(kind, code).isEmpty();
}

void ReportComposer::printPictures(RecordKind kind, qint64 code, int font, int indent)
{
    // A text-file target gets no pictures. Entries that do not resolve to a file, and images that
    // fail to load, are passed over silently.
    if (!m_options.pictures || m_job.target() == PrintTarget::TextFile)
        return;
    for (const PictureRow& picture : m_data.picturesOf(kind, code)) {
        // A name that leads outside the Pictures folder is never opened.
        const PictureSource source = resolvePictureSource(m_env.picturesFolder, picture.filename);
        if (source.kind != PictureSource::Kind::File)
            continue;
        const QImage image(source.path);
        if (!image.isNull())
            m_job.printPicture(image, picture.description, m_job.fonts()[size_t(font)], picture.width, indent);
    }
}

void ReportComposer::printSourceLines()
{
    // When the block cited nothing, not even the heading is printed.
    if (!m_options.sources || m_footnotes.isEmpty())
        return;
    setFont(reportfont::Notes);
    m_job.skipLines(1);
    m_job.printRule();
    setFont(reportfont::Headings);
    m_job.printAligned(phrase(38), true, 0);
    setFont(reportfont::Notes);
    m_job.skipLines(1);
    setFont(reportfont::Footnotes);
    for (const Footnote& note : m_footnotes.footnotes()) {
        QString line = QString::number(note.ref);
        if (note.familyGeneral)
            line += QStringLiteral(" (") + phrase(37) + u')';
        line += QStringLiteral(": ");
        if (note.document) {
            const RecordRow document = m_data.document(*note.document);
            if (document.exists()) {
                if (m_options.codes)
                    line += QStringLiteral("[S") + QString::number(*note.document) + QStringLiteral("] ");
                line += document.string(DocumentsField::Title);
            }
        }
        if (!note.page.isEmpty())
            line += QStringLiteral("; ") + phrase(41) + u' ' + note.page;
        // Qualities 0 to 3 pick one of four consecutive phrases from 51 on. Quality 4, for none,
        // adds nothing.
        if (note.quality >= 0 && note.quality < NoQuality)
            line += QStringLiteral("; ") + phrase(51 + note.quality);
        m_job.printText(line, nullptr, true, 0);
        if (!note.notes.isEmpty()) {
            for (const QString& text : textLines(note.notes))
                m_job.printText(text, nullptr, true, m_indent);
        }
        // The citation's pictures hang on its Order value, not on its footnote number.
        printPictures(RecordKind::Citation, note.order, reportfont::Footnotes, m_indent);
    }
}

void ReportComposer::printMemo(const QString& label, const QString& text)
{
    if (text.isEmpty())
        return;
    const QStringList lines = textLines(text);
    // The label is measured in the current font, so continuation lines line up with the text after
    // the label on the first line.
    const int hanging = m_indent + m_job.textWidth(label);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 0)
            m_job.printText(label + lines[i], nullptr, true, m_indent);
        else
            m_job.printText(lines[i], nullptr, true, hanging);
    }
}

}  // namespace tw
