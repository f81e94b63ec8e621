#pragma once

#include <QString>
#include <QStringList>

namespace tw {

// How a CONC or CONT line joins the note being read.
enum class NoteJoin {
    NewLine,           // CONT
    Appended,          // CONC: a blank between only if the options ask for it
    AppendedWithBlank  // the older edition's CONT that means CONC
};

// The note being read during the import: its lines, gathered until a line
// that does not continue it, and what files of this program and its older
// edition say about it (a description, a privacy level, and whether it
// stands apart from its owner's other notes: "split").
class GedcomNoteCollector {
public:
    struct Note {
        QString id;   // its identifier in the work tables
        QString tag;  // NOTE, or the tag of a repository's or document's text (ADDR, PUBL)
        QStringList lines;
        QString description;
        int privacy = 0;
        bool split = false;
    };

    bool isOpen() const { return !m_note.id.isEmpty(); }
    const Note& note() const { return m_note; }

    // A new note (the caller stores the one before).
    void start(const QString& id, const QString& tag, const QString& firstLine);
    void addLine(const QString& text) { m_note.lines << text; }
    // A CONC or CONT value joined to the open note.
    void join(const QString& value, NoteJoin join, bool spaceOutConc);
    // Described, private or split notes stand apart from their owner's others.
    void setDescription(const QString& description);
    void setPrivacy(int privacy);
    void markSplit() { m_note.split = true; }

    // The older edition writes a note's description before the note.
    void holdDescription(const QString& description) { m_heldDescription = description; }
    void dropHeldDescription() { m_heldDescription.clear(); }
    // Gives the held description to the note; false when none was held.
    bool applyHeldDescription();

    // The note has been stored: nothing is open any more.
    void stored();

private:
    Note m_note;
    QString m_heldDescription;
};

}  // namespace tw
