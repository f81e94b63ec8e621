/*
 * Builds the note currently being read. start replaces it, join adds CONC and CONT values, and a
 * description or privacy level marks it split. stored closes it by clearing the identifier, which
 * is what isOpen tests.
 */
#include "gedcom/GedcomNoteCollector.h"

namespace tw {

void GedcomNoteCollector::start(const QString& id, const QString& tag, const QString& firstLine)
{
    m_note = Note{};
    m_note.id = id;
    m_note.tag = tag;
    if (!firstLine.isEmpty())
        m_note.lines << firstLine;
}

void GedcomNoteCollector::join(const QString& value, NoteJoin join, bool spaceOutConc)
{
    // A CONT, or any join to a note that has no lines yet, starts a new line.
    if (join == NoteJoin::NewLine || m_note.lines.isEmpty()) {
        m_note.lines << value;
        return;
    }
    QString& last = m_note.lines.last();
    // A blank is inserted only when the last line has text. With spacing, "abc" joined to "def"
    // gives "abc def"; without it, "abcdef".
    if (!last.isEmpty() && (spaceOutConc || join == NoteJoin::AppendedWithBlank))
        last += u' ';
    last += value;
}

void GedcomNoteCollector::setDescription(const QString& description)
{
    m_note.description = description;
    m_note.split = true;
}

void GedcomNoteCollector::setPrivacy(int privacy)
{
    m_note.privacy = privacy;
    m_note.split = true;
}

bool GedcomNoteCollector::applyHeldDescription()
{
    if (m_heldDescription.isEmpty())
        return false;
    setDescription(m_heldDescription);
    m_heldDescription.clear();
    return true;
}

// Only identifier, lines, split flag and held description are cleared; tag, description and
// privacy stay until start replaces the whole note.
void GedcomNoteCollector::stored()
{
    m_note.id.clear();
    m_note.lines.clear();
    m_note.split = false;
    m_heldDescription.clear();
}

}  // namespace tw
