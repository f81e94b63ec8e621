#pragma once

#include "core/ui/RecordWindowRules.h"
#include "sources/Citations.h"
#include "sources/SourceRecords.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tw {

class TMemoEdit;

// The citations of one field of one record: the source reference being
// shown, its document and the document's repository. Each of the three
// areas is edited on its own and written by its own "Accept edit" or OK.
class TCitationForm : public QDialog {
    Q_OBJECT
public:
    // The citations of a record's field, or the general source of a GEDCOM
    // import (one citation at most, "&Continue" instead of "&Close").
    enum class Mode {
        RecordField,
        ImportSource
    };
    TCitationForm(const RecordWindowContext& context, const CitationOwner& owner, const QString& description,
                  Mode mode = Mode::RecordField, QWidget* parent = nullptr);

    // Shows the citation with that order (when there is more than one).
    void positionOn(qint64 order);
    // Whether any citation was written or deleted while the window was open.
    bool changedCitations() const { return m_changed; }

    int count() const { return int(m_citations.size()); }
    int position() const { return m_index; }
    const Citation* current() const;
    std::optional<SourceDocument> document() const { return m_document; }
    std::optional<SourceRepository> repository() const { return m_repository; }

    // The three areas' edits, as the buttons run them (tests call them too).
    void newReference();
    bool acceptReference();
    void cancelReference();
    void deleteReference();
    void attachDocument(qint64 code);
    void removeDocument();
    void newDocument();
    bool acceptDocument();
    void attachRepository(qint64 code);
    void removeRepository();
    void newRepository();
    bool acceptRepository();
    void visitSite();

    QLineEdit* pageBox() const { return m_page; }
    QComboBox* qualityBox() const { return m_quality; }
    TMemoEdit* notesBox() const { return m_notes; }
    QLabel* countLine() const { return m_countLine; }
    QLineEdit* documentTitleBox() const { return m_docTitle; }
    QLineEdit* repositoryNameBox() const { return m_repoName; }
    QLineEdit* webSiteBox() const { return m_repoSite; }

    // Closing cancels an open edit.
    void reject() override;

private:
    enum class Edit {
        None,
        Reference,
        Document,
        Repository
    };
    void buildControls();
    bool reload();
    void showCurrent();
    void showDocument();
    void showRepository();
    void setEdit(Edit edit);
    void updateButtons();
    void referenceEdited();
    Citation referenceShown() const;
    bool writeReference(Citation citation);
    bool writeDocument(SourceDocument document);
    void openMemoEditor(TMemoEdit* memo, const QString& caption);
    void showError(const Error& error);

    RecordWindowContext m_context;
    CitationOwner m_owner;
    QString m_description;
    Mode m_mode;
    QList<Citation> m_citations;
    int m_index = -1;
    bool m_newReference = false;  // the current citation is a new one, not yet written
    bool m_newDocument = false;
    bool m_newRepository = false;
    Edit m_edit = Edit::None;
    int m_loading = 0;
    bool m_changed = false;
    std::optional<SourceDocument> m_document;
    std::optional<SourceRepository> m_repository;

    QGroupBox* m_referenceArea;
    QLineEdit* m_page;
    QComboBox* m_quality;
    TMemoEdit* m_notes;
    QLabel* m_countLine;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_new;
    QPushButton* m_delete;
    QPushButton* m_accept;
    QPushButton* m_cancel;

    QGroupBox* m_documentArea;
    QLineEdit* m_docTitle;
    QLineEdit* m_docAuthor;
    QLineEdit* m_docMedia;
    QLineEdit* m_docRef;
    TMemoEdit* m_docPublication;
    TMemoEdit* m_docNotes;
    QPushButton* m_docNew;
    QPushButton* m_docSelect;
    QPushButton* m_docEdit;
    QPushButton* m_docRemove;
    QPushButton* m_docOk;
    QPushButton* m_docCancel;

    QGroupBox* m_repositoryArea;
    QLineEdit* m_repoName;
    QLineEdit* m_repoPhone;
    QLineEdit* m_repoSite;
    QLineEdit* m_repoEmail;
    TMemoEdit* m_repoAddress;
    TMemoEdit* m_repoNotes;
    QPushButton* m_visit;
    QPushButton* m_repoNew;
    QPushButton* m_repoSelect;
    QPushButton* m_repoEdit;
    QPushButton* m_repoRemove;
    QPushButton* m_repoOk;
    QPushButton* m_repoCancel;

    QPushButton* m_close;
};

}  // namespace tw
