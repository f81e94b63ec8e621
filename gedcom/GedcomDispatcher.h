#pragma once

#include "base/Progress.h"
#include "core/db/Cursor.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/RecordKind.h"
#include "gedcom/GedcomActionTable.h"
#include "gedcom/GedcomCitationBuilder.h"
#include "gedcom/GedcomImport.h"
#include "gedcom/GedcomImportTables.h"
#include "gedcom/GedcomLog.h"
#include "gedcom/GedcomNameBuffer.h"
#include "gedcom/GedcomNoteCollector.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/GedcomValues.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tw {

// Turns each line the grammar accepted into record updates: records are
// made as their level-0 lines arrive and written when the next record
// starts; pointers and note texts are kept in the work tables for the passes
// that follow the reading.
class GedcomDispatcher {
public:
    GedcomDispatcher(db::Database& db, const GedcomImportSetup& setup, GedcomReader& reader, GedcomLog& log);
    ~GedcomDispatcher();

    Status begin();
    void dispatch(const GedcomLine& line, const TGmrNode& node);
    // Writes what is still held after the last line.
    void finish();

    bool aborted() const { return m_aborted; }
    void setReportThresholdHook(std::function<void(int)> hook) { m_setThreshold = std::move(hook); }
    void logError(const QString& message);
    // A line the program keeps nothing of (a tag the grammar does not place
    // where it stands, or one without an action there): counted apart from
    // errors, under its tag path.
    void notImported(const GedcomLine& line);

    const GedcomImportOptions& options() const { return m_options; }
    const ImportCodes& codes() const { return m_codes; }
    const ImportWorkTables& workTables() const { return m_work; }
    ImportWorkTables& workTables() { return m_work; }
    qint64 tagsProcessed() const { return m_tagsProcessed; }
    std::optional<qint64> startFamily() const { return m_startFamily; }

private:
    static inline const QString NoteTag = QStringLiteral("NOTE");
    // The owner type of texts and pointers that belong to a citation.
    static inline const QString CitationOwner = QStringLiteral("_CITN");

    struct Owner {
        QString codeTag;
        qint64 code = 0;
    };

    void showImportWindow();
    bool isFromOlderEdition() const { return m_sourceSystem.startsWith(u"Tarwell"); }
    bool isFromThisProgram() const { return m_sourceSystem.startsWith(u"TARWELL_PRO"); }
    bool firstWins() const { return m_options.duplicates == DuplicateTags::UseFirst; }

    // Records.
    void startRecord(const GedcomLine& line);
    void finishRecord();
    void applyPendingName();
    // The _ADATE of the name a person keeps: additional data.
    void keepNameDate(const QString& date);
    void applyNameParts();
    db::Cursor* tableOf(const QString& type);
    Owner owner() const;

    // Work tables.
    Status addIdentifier(const QString& tag, const QString& xref, qint64 code);
    void addPointer(const Owner& owner, const QString& tag, const QString& xrefTag, const QString& xref,
                    bool definite = true);
    void storePendingNote();
    void startNote(const QString& id, const QString& tag, const QString& firstLine);
    void newNote(const QString& text, const QString& tag = QStringLiteral("NOTE"));
    void addToNote(const QString& value, NoteJoin join);
    // A line of text into the open note, or a new note for the current owner.
    void noteLine(const QString& text);

    // Fields.
    QString fieldName(RecordKind kind, const QStringList& tags);
    QStringList tagPath(int fromLevel, int toLevel) const;
    bool setField(const QString& name, const QString& value);
    bool setStringField(db::Cursor& record, int index, const QString& value);
    void setDateField(db::Cursor& record, const QString& group, const QString& value);
    // The tags of the row's field: the line's path, its last `tags` tags.
    QStringList fieldTags(int tags) const;
    void stringAction(RecordKind kind, const QStringList& tags);
    void dateAction(RecordKind kind, const QStringList& tags);
    // The line's value, described by its tag path, into a note line and/or
    // the log as the options say.
    void additionalData();
    void additionalData(const QString& description);
    QString describeTags(RecordKind kind, const QStringList& tags);
    // An event's address or phone: described by the event and the tags.
    void eventDetail();
    void assertion(const QString& name);
    void userData();
    void markDead(const QString& eventTag);

    // Names, citations, action table.
    void name();
    void writeAlias(const GedcomName& name, const std::optional<QString>& date);
    void nicknames();
    void citation(CitedField cited, const QString& pointer);
    // The field a citation of an event's place is shown under: a user
    // field for the place, else the event's field (Birth, Marriage, a user
    // field), else none.
    QString placeCitationField(RecordKind kind);
    void addCitationRow(RecordKind owner, const QString& fieldName, std::optional<qint64> document, const QString& page,
                        std::optional<int> quality, const QString& notes);
    void logIfFailed(const Status& status);
    void runAction(const GedcomActionRow& row);
    void headerAction(const GedcomActionRow& row);

    db::Database& m_db;
    const GedcomImportSetup& m_setup;
    GedcomReader& m_reader;
    GedcomLog& m_log;
    GedcomImportOptions m_options;
    std::function<void(int)> m_setThreshold;
    ProgressTicker m_ticker;

    const GedcomLine* m_line = nullptr;
    bool m_hasAction = false;  // the grammar gives the line an action
    QString m_xrefType;

    ImportCodes m_codes;
    QHash<QString, QSet<qint64>> m_keptCodes;
    bool m_wasEmpty = false;
    bool m_windowShown = false;
    bool m_aborted = false;
    qint64 m_tagsProcessed = 0;
    GedcomHeader m_header;
    QString m_sourceSystem;
    std::optional<qint64> m_startFamily;
    // The level-0 line of the record being read, for the log.
    struct RecordPlace {
        QString line;
        qint64 number = -1;
    } m_recordPlace;

    QString m_currentType;
    qint64 m_currentCode = 0;
    qint64 m_orderCounter = 10;
    std::array<QString, 21> m_tagStack;
    QString m_currentField;
    GedcomNoteCollector m_notes;
    GedcomCitationBuilder m_citations;
    GedcomNameBuffer m_names;

    std::unique_ptr<db::Cursor> m_people, m_families, m_documents, m_repositories, m_aliases;
    std::unique_ptr<db::Cursor> m_inlineDocuments;  // documents made from citations, beside a SOUR record
    db::Cursor* m_record = nullptr;                 // the current record, being inserted
    ImportWorkTables m_work;
    // The user fields of people [0] and families [1].
    static int kindIndex(RecordKind kind) { return kind == RecordKind::Family ? 1 : 0; }
    QList<QStringList> m_uFields[2];  // FieldName, GEDTag1..3
    QSet<QString> m_userFieldNames[2];
    QHash<QString, QString> m_fieldNameCache;
};

}  // namespace tw
