/*
 * Tests note storage on a fresh database for each test: saving, loading, editing and deleting
 * notes; checking privacy levels as typed in the organise grid; and reordering a record's notes
 * with organiseNotes. The add helper saves a new note and returns the code that saveNote writes
 * back into the row. notesOf and codesOf read back one record's notes. The tests check that notes
 * stay with their owner (record kind plus code), that a privacy level is accepted only from 0 to
 * 255, and that an organise either rewrites every note with new, higher codes in the new order or
 * leaves all of them as they were.
 */
#include "notes/NoteRecords.h"

#include "core/DatabaseFolder.h"
#include "core/db/Database.h"
#include "TestSupport.h"

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

class NotesStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
    }
    // A code of 0 marks a new note; saveNote fills in the assigned code in note, and that is what
    // this helper returns.
    qint64 add(RecordKind kind, qint64 owner, const QString& description, int level, const QString& text)
    {
        NoteRow note{0, description, level, text};
        const Status saved = saveNote(*db, kind, owner, note);
        EXPECT_TRUE(saved.ok()) << (saved ? "" : saved.message().toStdString());
        return note.code;
    }
    // A failed load is recorded and gives an empty list, so the comparisons that follow fail
    // visibly instead of crashing.
    QList<NoteRow> notesOf(RecordKind kind, qint64 owner)
    {
        auto notes = loadNotes(*db, kind, owner);
        EXPECT_TRUE(notes.ok());
        return notes ? *notes : QList<NoteRow>();
    }
    QList<qint64> codesOf(RecordKind kind, qint64 owner)
    {
        QList<qint64> codes;
        for (const NoteRow& note : notesOf(kind, owner))
            codes << note.code;
        return codes;
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
};

TEST_F(NotesStorageTest, SaveLoadEditAndDeleteKeepToTheirRecord)
{
    const qint64 first = add(RecordKind::Person, 1, u"Birth"_s, 0, u"Born at home.\nBaptised later."_s);
    add(RecordKind::Family, 1, u"Family"_s, 0, u"Not a note of person 1"_s);
    const qint64 second = add(RecordKind::Person, 1, u"Census"_s, 4, QString());
    add(RecordKind::Person, 2, u"Other"_s, 0, u"Person 2"_s);
    // Codes rise across all records, so the person's second note gets a higher code even though
    // notes of other records were saved in between.
    EXPECT_LT(first, second);

    // Only person 1's two notes come back, in the order they were added, with the empty text kept
    // as a null QString.
    EXPECT_EQ(notesOf(RecordKind::Person, 1),
              (QList<NoteRow>{{first, u"Birth"_s, 0, u"Born at home.\nBaptised later."_s},
                              {second, u"Census"_s, 4, QString()}}));

    // Level 255 is the highest accepted value; the same code turns the save into an edit of the
    // existing note.
    NoteRow changed{first, u"Birth and baptism"_s, 255, u"Changed"_s};
    ASSERT_TRUE(saveNote(*db, RecordKind::Person, 1, changed).ok());
    EXPECT_EQ(changed.code, first) << "an edit keeps the note's code";
    EXPECT_EQ(notesOf(RecordKind::Person, 1).first(), changed);

    NoteRow foreign{first, u"x"_s, 0, u"x"_s};
    // Note first belongs to person 1, so saving it under person 2 fails, and person 2 keeps its
    // single note.
    EXPECT_FALSE(saveNote(*db, RecordKind::Person, 2, foreign).ok()) << "the code belongs to another record";
    EXPECT_EQ(codesOf(RecordKind::Person, 2).size(), 1);

    ASSERT_TRUE(deleteNote(*db, RecordKind::Person, 1, first).ok());
    EXPECT_EQ(codesOf(RecordKind::Person, 1), QList<qint64>{second});
    // Deleting person 1's note leaves family 1's note, even though both owners have code 1.
    EXPECT_EQ(codesOf(RecordKind::Family, 1).size(), 1) << "the family's note has the same owner code";
}

TEST_F(NotesStorageTest, PrivacyLevelIsAWholeNumberFrom0To255)
{
    // 0 and 255 are saved; -1, 256 and 40000 are refused, each with the same message.
    for (const auto& [level, accepted] : {std::pair{0, true}, {255, true}, {-1, false}, {256, false}, {40000, false}}) {
        NoteRow note{0, u"d"_s, level, u"t"_s};
        const Status saved = saveNote(*db, RecordKind::Person, 1, note);
        EXPECT_EQ(saved.ok(), accepted) << level;
        if (!saved) {
            EXPECT_EQ(saved.message(), u"The privacy level for the new note is invalid."_s);
        }
    }
    // Two notes: the ones saved at levels 0 and 255.
    EXPECT_EQ(codesOf(RecordKind::Person, 1).size(), 2) << "refused levels write nothing";

    // As typed in the organise grid.
    for (const auto& [text, valid] : {std::pair{u"7"_s, true},
                                      {u" 12 "_s, true},
                                      {u"0"_s, true},
                                      {u"255"_s, true},
                                      {u"x"_s, false},
                                      {u""_s, false},
                                      {u"1.5"_s, false},
                                      {u"-1"_s, false},
                                      {u"256"_s, false},
                                      {u"99999999999"_s, false}}) {
        // Each row is a code, a description and the level as typed. The first row is always valid,
        // so a refusal names note 8. Spaces around the digits are accepted; fractions, signs,
        // values above 255 and empty text are not.
        const auto invalid = checkNoteOrder({{3, u"ok"_s, u"1"_s}, {8, u"d"_s, text}});
        EXPECT_EQ(!invalid.has_value(), valid) << text.toStdString();
        if (invalid) {
            EXPECT_EQ(*invalid, u"The privacy level for note 8 is invalid."_s);
        }
    }
}

TEST_F(NotesStorageTest, OrganiseGivesNewHigherCodesInTheNewOrder)
{
    // Notes 5, 7 and 9 belong to person 1; the others to other records.
    QMap<qint64, QString> textOf;
    for (int i = 1; i <= 9; ++i) {
        const bool ours = i == 5 || i == 7 || i == 9;
        const QString text = u"note %1\nsecond line"_s.arg(i);
        const qint64 code = add(ours ? RecordKind::Person : RecordKind::Family, 1, u"d%1"_s.arg(i), i, text);
        // The fresh database hands out codes 1 to 9 in order, so i is also the note's code.
        ASSERT_EQ(code, i);
        textOf[code] = text;
    }
    const QList<NoteRow> others = notesOf(RecordKind::Family, 1);

    // The new order is 9, 5, 7; note 5 is renamed, and its level " 2 " is stored as 2.
    ASSERT_TRUE(organiseNotes(*db, RecordKind::Person, 1,
                              {{9, u"d9"_s, u"9"_s}, {5, u"renamed"_s, u" 2 "_s}, {7, u"d7"_s, u"7"_s}})
                    .ok());
    const QList<NoteRow> notes = notesOf(RecordKind::Person, 1);
    ASSERT_EQ(notes.size(), 3);
    // The new codes are all above the highest old code (9) and rise in the new order. Each note's
    // text is carried over from its old note, because the order rows hold no text.
    EXPECT_GT(notes[0].code, 9);
    EXPECT_LT(notes[0].code, notes[1].code);
    EXPECT_LT(notes[1].code, notes[2].code);
    EXPECT_EQ(notes[0], (NoteRow{notes[0].code, u"d9"_s, 9, textOf[9]}));
    EXPECT_EQ(notes[1], (NoteRow{notes[1].code, u"renamed"_s, 2, textOf[5]}));
    EXPECT_EQ(notes[2], (NoteRow{notes[2].code, u"d7"_s, 7, textOf[7]}));
    EXPECT_EQ(notesOf(RecordKind::Family, 1), others) << "other records' notes are untouched";
}

TEST_F(NotesStorageTest, AFailedOrganiseLeavesEveryNoteAsItWas)
{
    const qint64 five = add(RecordKind::Person, 1, u"five"_s, 1, u"Five"_s);
    const qint64 seven = add(RecordKind::Person, 1, u"seven"_s, 2, u"Seven"_s);
    const qint64 nine = add(RecordKind::Person, 1, u"nine"_s, 3, QString());
    const QList<NoteRow> before = notesOf(RecordKind::Person, 1);
    // The engine refuses the third note's new row, after two were rewritten.
    ASSERT_TRUE(db->exec(u"CREATE TRIGGER refuse_seven BEFORE INSERT ON Notes WHEN NEW.Notes = 'Seven' "
                         "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"_s)
                    .ok());

    const struct {
        QList<NoteOrderRow> rows;
        const char* why;
    } cases[] = {
        {{{nine, u"nine"_s, u"3"_s}, {five, u"five"_s, u"1"_s}, {seven, u"seven"_s, u"2"_s}}, "insert refused"},
        {{{nine, u"nine"_s, u"3"_s}, {5000, u"gone"_s, u"1"_s}}, "a note that no longer exists"},
        {{{nine, u"nine"_s, u"3"_s}, {nine, u"nine"_s, u"3"_s}}, "the same note twice"},
        {{{nine, u"nine"_s, u"3"_s}, {five, u"five"_s, u"x"_s}}, "a bad level"},
    };
    // In every case organiseNotes fails and all three notes are unchanged, whether the failure
    // comes from the engine or from checking the rows: a missing code, a repeated code or a bad
    // level.
    for (const auto& c : cases) {
        EXPECT_FALSE(organiseNotes(*db, RecordKind::Person, 1, c.rows).ok()) << c.why;
        EXPECT_EQ(notesOf(RecordKind::Person, 1), before) << c.why;
    }
}

}  // namespace
