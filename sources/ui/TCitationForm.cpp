/*
 * Dialog that browses and edits the citations of one owner's field, together with the document of
 * the shown citation and that document's repository, in three group boxes. m_citations and m_index
 * pick the shown citation. showCurrent loads its document, showDocument loads that document's
 * repository, and showRepository ends in updateButtons, so each change of citation reloads
 * everything below it. m_edit names the one area being edited: setEdit marks it and updateButtons
 * enables or locks the controls to match, while m_loading keeps controls filled by code from
 * starting an edit. Writes go through saveCitation, saveDocument and saveRepository and are
 * followed by a reload or redisplay. In ImportSource mode a citation can only be added while there
 * is none.
 */
#include "sources/ui/TCitationForm.h"

#include "core/UserPrompts.h"
#include "notes/ui/TMemoEdit.h"
#include "notes/ui/TNotesForm.h"
#include "sources/ui/TRepoSelForm.h"
#include "sources/ui/TSourceSelForm.h"
#include "sources/WebSite.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// Passed to the context's help callback by the Help button.
constexpr int kHelpTopic = 40;
// Default maximum length of the line boxes; phone and web site pass their own.
constexpr int kTextLength = 60;

QPushButton* button(QWidget* parent, const QString& text, const QString& name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Auto-default is off so that Enter reaches only the button updateButtons makes default:
    // Accept edit while editing a reference, else Close.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* lineBox(QWidget* parent, const QString& name, int length = kTextLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    return box;
}

TMemoEdit* memoBox(QWidget* parent, const QString& name, int height)
{
    auto* box = new TMemoEdit(parent);
    box->setObjectName(name);
    box->setMaximumHeight(height);
    return box;
}

// A label whose mnemonic moves to its box.
QLabel* label(const QString& text, QWidget* buddy)
{
    // The label takes the box's parent, so the box must already be parented to its group box.
    auto* l = new QLabel(text, buddy->parentWidget());
    l->setBuddy(buddy);
    return l;
}

}  // namespace

TCitationForm::TCitationForm(const RecordWindowContext& context, const CitationOwner& owner, const QString& description,
                             Mode mode, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_owner(owner)
    , m_description(description)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("CitationForm"));
    setWindowTitle(mode == Mode::ImportSource ? QStringLiteral("General GEDCOM data source")
                                              : citationCaption(owner.field, description));
    buildControls();
    // Once the citations load, the first one becomes current whenever there is one; otherwise
    // showCurrent shows empty fields.
    if (reload() && !m_citations.isEmpty())
        m_index = 0;
    showCurrent();
}

void TCitationForm::buildControls()
{
    // Source reference.
    m_referenceArea = new QGroupBox(QStringLiteral("Source reference"), this);
    m_referenceArea->setAutoFillBackground(true);
    m_page = lineBox(m_referenceArea, QStringLiteral("PageEdit"));
    m_quality = new QComboBox(m_referenceArea);
    m_quality->setObjectName(QStringLiteral("QualityCombo"));
    m_quality->addItems(qualityNames());
    m_notes = memoBox(m_referenceArea, QStringLiteral("ReferenceNotesEdit"), 90);
    m_countLine = new QLabel(m_referenceArea);
    m_countLine->setObjectName(QStringLiteral("CountLine"));
    auto* referencePictures = button(m_referenceArea, QStringLiteral("Pictures"), QStringLiteral("ReferencePictures"));
    // Both Pictures buttons stay disabled when the context has no openPictures callback.
    referencePictures->setEnabled(bool(m_context.openPictures));
    connect(referencePictures, &QPushButton::clicked, this, [this] {
        // A reference that is new and unsaved has order 0, so there is nothing to key pictures by
        // and the click only beeps.
        if (m_index < 0 || m_index >= count() || m_citations[m_index].order <= 0) {
            QApplication::beep();
            return;
        }
        m_context.openPictures(
            {RecordKind::Citation, m_citations[m_index].order, false, QStringLiteral("Pictures of ") + windowTitle()},
            this);
    });
    m_previous = button(m_referenceArea, QStringLiteral("Previous reference"), QStringLiteral("PreviousButton"));
    m_next = button(m_referenceArea, QStringLiteral("Next reference"), QStringLiteral("NextButton"));
    m_new = button(m_referenceArea, QStringLiteral("New reference"), QStringLiteral("NewButton"));
    m_delete = button(m_referenceArea, QStringLiteral("Delete this reference"), QStringLiteral("DeleteButton"));
    m_accept = button(m_referenceArea, QStringLiteral("Accept edit"), QStringLiteral("AcceptButton"));
    m_cancel = button(m_referenceArea, QStringLiteral("Cancel edit"), QStringLiteral("CancelButton"));
    auto* referenceForm = new QGridLayout(m_referenceArea);
    referenceForm->addWidget(label(QStringLiteral("Pa&ge"), m_page), 0, 0);
    referenceForm->addWidget(m_page, 0, 1);
    referenceForm->addWidget(label(QStringLiteral("&Quality of data"), m_quality), 0, 2);
    referenceForm->addWidget(m_quality, 0, 3);
    referenceForm->addWidget(label(QStringLiteral("&Notes"), m_notes), 1, 0, Qt::AlignTop);
    referenceForm->addWidget(m_notes, 1, 1, 1, 3);
    referenceForm->addWidget(referencePictures, 1, 4, Qt::AlignTop);
    auto* referenceButtons = new QHBoxLayout;
    referenceButtons->addWidget(m_countLine, 1);
    for (QPushButton* b : {m_previous, m_next, m_new, m_delete, m_accept, m_cancel})
        referenceButtons->addWidget(b);
    referenceForm->addLayout(referenceButtons, 2, 0, 1, 5);
    referenceForm->setColumnStretch(1, 2);
    referenceForm->setColumnStretch(3, 1);

    // Source document.
    m_documentArea = new QGroupBox(QStringLiteral("Source document"), this);
    m_documentArea->setAutoFillBackground(true);
    m_docTitle = lineBox(m_documentArea, QStringLiteral("DocumentTitleEdit"));
    m_docAuthor = lineBox(m_documentArea, QStringLiteral("DocumentAuthorEdit"));
    m_docMedia = lineBox(m_documentArea, QStringLiteral("DocumentMediaEdit"));
    m_docRef = lineBox(m_documentArea, QStringLiteral("DocumentRefEdit"));
    m_docPublication = memoBox(m_documentArea, QStringLiteral("DocumentPublicationEdit"), 60);
    m_docNotes = memoBox(m_documentArea, QStringLiteral("DocumentNotesEdit"), 60);
    auto* documentPictures = button(m_documentArea, QStringLiteral("Pictures"), QStringLiteral("DocumentPictures"));
    documentPictures->setEnabled(bool(m_context.openPictures));
    connect(documentPictures, &QPushButton::clicked, this, [this] {
        // A new document being typed has been reset out of m_document, so its pictures cannot be
        // opened until it is saved.
        if (!m_document || m_document->code <= 0) {
            QApplication::beep();
            return;
        }
        m_context.openPictures(
            {RecordKind::Document, m_document->code, false, QStringLiteral("Pictures of ") + m_document->title}, this);
    });
    m_docNew = button(m_documentArea, QStringLiteral("New document"), QStringLiteral("NewDocumentButton"));
    m_docSelect = button(m_documentArea, QStringLiteral("Select document"), QStringLiteral("SelectDocumentButton"));
    m_docEdit = button(m_documentArea, QStringLiteral("Edit document"), QStringLiteral("EditDocumentButton"));
    m_docRemove = button(m_documentArea, QStringLiteral("Remove document"), QStringLiteral("RemoveDocumentButton"));
    m_docOk = button(m_documentArea, QStringLiteral("OK"), QStringLiteral("DocumentOkButton"));
    m_docCancel = button(m_documentArea, QStringLiteral("Cancel"), QStringLiteral("DocumentCancelButton"));
    auto* documentForm = new QGridLayout(m_documentArea);
    documentForm->addWidget(label(QStringLiteral("Tit&le"), m_docTitle), 0, 0);
    documentForm->addWidget(m_docTitle, 0, 1, 1, 3);
    documentForm->addWidget(label(QStringLiteral("&Author"), m_docAuthor), 1, 0);
    documentForm->addWidget(m_docAuthor, 1, 1);
    documentForm->addWidget(label(QStringLiteral("&Media"), m_docMedia), 1, 2);
    documentForm->addWidget(m_docMedia, 1, 3);
    documentForm->addWidget(label(QStringLiteral("&Repository's ref."), m_docRef), 2, 0);
    documentForm->addWidget(m_docRef, 2, 1);
    documentForm->addWidget(documentPictures, 2, 3, Qt::AlignRight);
    documentForm->addWidget(label(QStringLiteral("Publication &details"), m_docPublication), 3, 0, Qt::AlignTop);
    documentForm->addWidget(m_docPublication, 3, 1);
    documentForm->addWidget(label(QStringLiteral("No&tes"), m_docNotes), 3, 2, Qt::AlignTop);
    documentForm->addWidget(m_docNotes, 3, 3);
    auto* documentButtons = new QHBoxLayout;
    documentButtons->addStretch(1);
    for (QPushButton* b : {m_docNew, m_docSelect, m_docEdit, m_docRemove, m_docOk, m_docCancel})
        documentButtons->addWidget(b);
    documentForm->addLayout(documentButtons, 4, 0, 1, 4);

    // Document repository.
    m_repositoryArea = new QGroupBox(QStringLiteral("Document repository"), this);
    m_repositoryArea->setAutoFillBackground(true);
    m_repoName = lineBox(m_repositoryArea, QStringLiteral("RepositoryNameEdit"));
    m_repoPhone = lineBox(m_repositoryArea, QStringLiteral("RepositoryPhoneEdit"), 20);
    // The web site box allows 256 characters and the phone box 20, against the default 60.
    m_repoSite = lineBox(m_repositoryArea, QStringLiteral("RepositoryWebSiteEdit"), 256);
    m_repoEmail = lineBox(m_repositoryArea, QStringLiteral("RepositoryEmailEdit"));
    m_repoAddress = memoBox(m_repositoryArea, QStringLiteral("RepositoryAddressEdit"), 60);
    m_repoNotes = memoBox(m_repositoryArea, QStringLiteral("RepositoryNotesEdit"), 60);
    m_visit = button(m_repositoryArea, QStringLiteral("Visit site"), QStringLiteral("VisitSiteButton"));
    m_repoNew = button(m_repositoryArea, QStringLiteral("New repository"), QStringLiteral("NewRepositoryButton"));
    m_repoSelect =
        button(m_repositoryArea, QStringLiteral("Select repository"), QStringLiteral("SelectRepositoryButton"));
    m_repoEdit = button(m_repositoryArea, QStringLiteral("Edit repository"), QStringLiteral("EditRepositoryButton"));
    m_repoRemove =
        button(m_repositoryArea, QStringLiteral("Remove repository"), QStringLiteral("RemoveRepositoryButton"));
    m_repoOk = button(m_repositoryArea, QStringLiteral("OK"), QStringLiteral("RepositoryOkButton"));
    m_repoCancel = button(m_repositoryArea, QStringLiteral("Cancel"), QStringLiteral("RepositoryCancelButton"));
    auto* repositoryForm = new QGridLayout(m_repositoryArea);
    repositoryForm->addWidget(label(QStringLiteral("Nam&e"), m_repoName), 0, 0);
    repositoryForm->addWidget(m_repoName, 0, 1);
    repositoryForm->addWidget(label(QStringLiteral("&Phone"), m_repoPhone), 0, 2);
    repositoryForm->addWidget(m_repoPhone, 0, 3);
    repositoryForm->addWidget(label(QStringLiteral("&Web site"), m_repoSite), 1, 0);
    auto* site = new QHBoxLayout;
    site->addWidget(m_repoSite, 1);
    site->addWidget(m_visit);
    repositoryForm->addLayout(site, 1, 1);
    repositoryForm->addWidget(label(QStringLiteral("&Email"), m_repoEmail), 1, 2);
    repositoryForm->addWidget(m_repoEmail, 1, 3);
    repositoryForm->addWidget(label(QStringLiteral("Addre&ss"), m_repoAddress), 2, 0, Qt::AlignTop);
    repositoryForm->addWidget(m_repoAddress, 2, 1);
    repositoryForm->addWidget(label(QStringLiteral("N&otes"), m_repoNotes), 2, 2, Qt::AlignTop);
    repositoryForm->addWidget(m_repoNotes, 2, 3);
    auto* repositoryButtons = new QHBoxLayout;
    repositoryButtons->addStretch(1);
    for (QPushButton* b : {m_repoNew, m_repoSelect, m_repoEdit, m_repoRemove, m_repoOk, m_repoCancel})
        repositoryButtons->addWidget(b);
    repositoryForm->addLayout(repositoryButtons, 3, 0, 1, 4);

    // In ImportSource mode the close button reads Continue; both routes end in reject.
    m_close = button(this, m_mode == Mode::ImportSource ? QStringLiteral("&Continue") : QStringLiteral("&Close"),
                     QStringLiteral("CloseButton"));
    auto* help = button(this, QStringLiteral("&Help"), QStringLiteral("HelpButton"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    bottom->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_referenceArea);
    layout->addWidget(m_documentArea);
    layout->addWidget(m_repositoryArea);
    layout->addLayout(bottom);
    resize(720, 640);

    // Previous and Next change m_index only inside the list, and updateButtons disables them
    // during any edit.
    connect(m_previous, &QPushButton::clicked, this, [this] {
        if (m_index > 0) {
            --m_index;
            showCurrent();
        }
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_index + 1 < count()) {
            ++m_index;
            showCurrent();
        }
    });
    connect(m_new, &QPushButton::clicked, this, &TCitationForm::newReference);
    connect(m_delete, &QPushButton::clicked, this, &TCitationForm::deleteReference);
    connect(m_accept, &QPushButton::clicked, this, &TCitationForm::acceptReference);
    connect(m_cancel, &QPushButton::clicked, this, &TCitationForm::cancelReference);
    // Typing, choosing a quality or editing notes by hand goes through referenceEdited, which
    // starts a reference edit.
    connect(m_page, &QLineEdit::textEdited, this, &TCitationForm::referenceEdited);
    connect(m_quality, &QComboBox::activated, this, &TCitationForm::referenceEdited);
    connect(m_notes, &TMemoEdit::edited, this, &TCitationForm::referenceEdited);
    connect(m_notes, &TMemoEdit::editorRequested, this,
            [this] { openMemoEditor(m_notes, QStringLiteral("Source ref notes: ") + m_description); });

    connect(m_docNew, &QPushButton::clicked, this, &TCitationForm::newDocument);
    connect(m_docSelect, &QPushButton::clicked, this, [this] {
        TSourceSelForm chooser(m_context, this);
        // The chooser opens on the current document's code, or 0 when there is none; a chosen code
        // is saved into the citation at once.
        if (const std::optional<qint64> chosen = chooser.choose(m_document ? m_document->code : 0))
            attachDocument(*chosen);
    });
    connect(m_docEdit, &QPushButton::clicked, this, [this] {
        setEdit(Edit::Document);
        m_docTitle->setFocus();
    });
    connect(m_docRemove, &QPushButton::clicked, this, &TCitationForm::removeDocument);
    connect(m_docOk, &QPushButton::clicked, this, &TCitationForm::acceptDocument);
    // Cancelling refills the boxes from m_document, which drops the typed values; after New
    // document that record is empty.
    connect(m_docCancel, &QPushButton::clicked, this, [this] {
        m_newDocument = false;
        setEdit(Edit::None);
        showDocument();
    });
    connect(m_docPublication, &TMemoEdit::editorRequested, this, [this] {
        openMemoEditor(m_docPublication, QStringLiteral("Document publication: ") + m_docTitle->text());
    });
    connect(m_docNotes, &TMemoEdit::editorRequested, this,
            [this] { openMemoEditor(m_docNotes, QStringLiteral("Document notes: ") + m_docTitle->text()); });

    connect(m_repoNew, &QPushButton::clicked, this, &TCitationForm::newRepository);
    connect(m_repoSelect, &QPushButton::clicked, this, [this] {
        TRepoSelForm chooser(m_context, this);
        if (const std::optional<qint64> chosen = chooser.choose(m_repository ? m_repository->code : 0))
            attachRepository(*chosen);
    });
    connect(m_repoEdit, &QPushButton::clicked, this, [this] {
        setEdit(Edit::Repository);
        m_repoName->setFocus();
    });
    connect(m_repoRemove, &QPushButton::clicked, this, &TCitationForm::removeRepository);
    connect(m_repoOk, &QPushButton::clicked, this, &TCitationForm::acceptRepository);
    // Same as the document cancel: the boxes are refilled from m_repository.
    connect(m_repoCancel, &QPushButton::clicked, this, [this] {
        m_newRepository = false;
        setEdit(Edit::None);
        showRepository();
    });
    connect(m_visit, &QPushButton::clicked, this, &TCitationForm::visitSite);
    connect(m_repoAddress, &TMemoEdit::editorRequested, this,
            [this] { openMemoEditor(m_repoAddress, QStringLiteral("Repository address: ") + m_repoName->text()); });
    connect(m_repoNotes, &TMemoEdit::editorRequested, this,
            [this] { openMemoEditor(m_repoNotes, QStringLiteral("Repository notes: ") + m_repoName->text()); });

    // Close goes through reject so that any open edit is cancelled first.
    connect(m_close, &QPushButton::clicked, this, &TCitationForm::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_context.help)
            m_context.help(kHelpTopic);
    });
}

const Citation* TCitationForm::current() const
{
    // Null when m_index is -1 or past the end, for example on an empty list.
    return m_index >= 0 && m_index < count() ? &m_citations[m_index] : nullptr;
}

bool TCitationForm::reload()
{
    // On failure the list is emptied and false returned; m_index is left as it was.
    Result<QList<Citation>> citations = loadCitations(*m_context.db, m_owner);
    if (!citations) {
        showError(citations.error());
        m_citations.clear();
        return false;
    }
    m_citations = *citations;
    // The list is replaced from the database, which drops any unsaved placeholder, so the
    // new-reference flag goes too.
    m_newReference = false;
    // Keeps the index inside the new list: index 5 with 3 rows becomes 2, and any index with 0
    // rows becomes -1.
    m_index = std::min(m_index, count() - 1);
    return true;
}

void TCitationForm::positionOn(qint64 order)
{
    // Moves only while no edit is open; an order not in the list changes nothing.
    for (int i = 0; i < count(); ++i)
        if (m_citations[i].order == order && m_edit == Edit::None) {
            m_index = i;
            showCurrent();
        }
}

void TCitationForm::showCurrent()
{
    // The counter is raised while boxes are filled by code, so referenceEdited ignores the change
    // signals this causes.
    ++m_loading;
    const Citation* c = current();
    m_page->setText(c ? c->page : QString());
    // NoQuality shows as no selection (index -1), which referenceShown turns back into NoQuality.
    m_quality->setCurrentIndex(c && c->quality < NoQuality ? c->quality : -1);
    m_notes->setPlainText(c ? c->notes : QString());
    --m_loading;
    // With m_index -1 and no rows this reads "No source references for this field".
    m_countLine->setText(citationCountText(m_index + 1, count()));
    // The document is read from the database on each show. A failed load is reported and leaves
    // the area empty.
    m_document.reset();
    if (c && c->document) {
        Result<std::optional<SourceDocument>> document = loadDocument(*m_context.db, *c->document);
        if (document)
            m_document = *document;
        else
            showError(document.error());
    }
    showDocument();
}

void TCitationForm::showDocument()
{
    ++m_loading;
    // With no document every box is cleared.
    const SourceDocument d = m_document.value_or(SourceDocument());
    m_docTitle->setText(d.title);
    m_docAuthor->setText(d.author);
    m_docMedia->setText(d.media);
    m_docRef->setText(d.repositorysRef);
    m_docPublication->setPlainText(d.publication);
    m_docNotes->setPlainText(d.notes);
    --m_loading;
    // The repository follows the document shown: none when there is no document or the document
    // names no repository.
    m_repository.reset();
    if (m_document && m_document->repository) {
        Result<std::optional<SourceRepository>> repository = loadRepository(*m_context.db, *m_document->repository);
        if (repository)
            m_repository = *repository;
        else
            showError(repository.error());
    }
    showRepository();
}

void TCitationForm::showRepository()
{
    ++m_loading;
    const SourceRepository r = m_repository.value_or(SourceRepository());
    m_repoName->setText(r.name);
    m_repoPhone->setText(r.phone);
    m_repoSite->setText(r.webSite);
    m_repoEmail->setText(r.email);
    m_repoAddress->setPlainText(r.address);
    m_repoNotes->setPlainText(r.notes);
    --m_loading;
    // Every show chain ends here, so the buttons always match the records just shown.
    updateButtons();
}

void TCitationForm::setEdit(Edit edit)
{
    m_edit = edit;
    const std::pair<QGroupBox*, Edit> areas[] = {
        {m_referenceArea, Edit::Reference}, {m_documentArea, Edit::Document}, {m_repositoryArea, Edit::Repository}};
    // Each area is passed to showEditing with whether it is the one now being edited, so leaving
    // an edit (Edit::None) unmarks all three.
    for (const auto& [area, kind] : areas)
        showEditing(area, m_context.prefs, edit == kind);
    updateButtons();
}

void TCitationForm::updateButtons()
{
    const bool browsing = m_edit == Edit::None;
    const bool referenceEdit = m_edit == Edit::Reference;
    const bool hasCitation = current() != nullptr;
    m_previous->setEnabled(browsing && m_index > 0);
    m_next->setEnabled(browsing && m_index + 1 < count());
    // In ImportSource mode New works only while the list is empty, so this form adds at most one
    // import source.
    m_new->setEnabled(browsing && (m_mode == Mode::RecordField || count() == 0));
    m_delete->setEnabled(browsing && hasCitation);
    m_accept->setEnabled(referenceEdit);
    m_cancel->setEnabled(referenceEdit);
    m_accept->setDefault(referenceEdit);
    m_close->setDefault(browsing);
    // The reference can be typed into while it is shown and nothing else is edited.
    for (QLineEdit* box : {m_page})
        box->setReadOnly(!(hasCitation && (browsing || referenceEdit)));
    m_notes->setReadOnly(!(hasCitation && (browsing || referenceEdit)));
    m_quality->setEnabled(hasCitation && (browsing || referenceEdit));

    const bool documentEdit = m_edit == Edit::Document;
    // The document buttons need a citation already saved, because attaching or removing a document
    // rewrites that citation.
    const bool attached = browsing && hasCitation && !m_newReference;
    m_docNew->setEnabled(attached);
    m_docSelect->setEnabled(attached);
    m_docEdit->setEnabled(attached && m_document);
    m_docRemove->setEnabled(attached && m_document);
    m_docOk->setVisible(documentEdit);
    m_docCancel->setVisible(documentEdit);
    for (QLineEdit* box : {m_docTitle, m_docAuthor, m_docMedia, m_docRef})
        box->setReadOnly(!documentEdit);
    for (TMemoEdit* box : {m_docPublication, m_docNotes})
        box->setReadOnly(!documentEdit);

    const bool repositoryEdit = m_edit == Edit::Repository;
    // The repository buttons need a document, because attaching or removing a repository rewrites
    // that document.
    const bool withDocument = browsing && m_document.has_value();
    m_repoNew->setEnabled(withDocument);
    m_repoSelect->setEnabled(withDocument);
    m_repoEdit->setEnabled(withDocument && m_repository);
    m_repoRemove->setEnabled(withDocument && m_repository);
    m_repoOk->setVisible(repositoryEdit);
    m_repoCancel->setVisible(repositoryEdit);
    // Follows the site text shown, not the edit state; it is updated only when this method runs.
    m_visit->setEnabled(!m_repoSite->text().trimmed().isEmpty());
    for (QLineEdit* box : {m_repoName, m_repoPhone, m_repoSite, m_repoEmail})
        box->setReadOnly(!repositoryEdit);
    for (TMemoEdit* box : {m_repoAddress, m_repoNotes})
        box->setReadOnly(!repositoryEdit);
}

void TCitationForm::referenceEdited()
{
    // Ignored while boxes are filled by code, while another edit is open, or when no citation is
    // shown.
    if (m_loading == 0 && m_edit == Edit::None && current())
        setEdit(Edit::Reference);
}

Citation TCitationForm::referenceShown() const
{
    // Starts from the current citation so that its order and document are kept; a placeholder has
    // order 0 and is saved as a new row.
    Citation c = current() ? *current() : Citation();
    c.page = m_page->text();
    // No selection (-1) is stored as NoQuality.
    c.quality = m_quality->currentIndex() >= 0 ? m_quality->currentIndex() : NoQuality;
    c.notes = m_notes->toPlainText();
    return c;
}

void TCitationForm::newReference()
{
    // The enabled check repeats the updateButtons rules for calls that do not come from the
    // button.
    if (m_edit != Edit::None || !m_new->isEnabled())
        return;
    // The placeholder lives only in the list until it is accepted; count() includes it, so the
    // count line shows it.
    m_citations.append(Citation());
    m_index = count() - 1;
    m_newReference = true;
    showCurrent();
    setEdit(Edit::Reference);
    m_page->setFocus();
}

// Taken by value because saveCitation fills in the order of a new row, which is then used to find
// it again.
bool TCitationForm::writeReference(Citation citation)
{
    if (Status s = saveCitation(*m_context.db, m_owner, citation); !s) {
        showError(s.error());
        return false;
    }
    m_changed = true;
    // The reload drops the placeholder; the loop then makes the saved row current by its order.
    reload();
    for (int i = 0; i < count(); ++i)
        if (m_citations[i].order == citation.order)
            m_index = i;
    // The edit is closed before showCurrent, so updateButtons runs with browsing rules.
    setEdit(Edit::None);
    showCurrent();
    return true;
}

bool TCitationForm::acceptReference()
{
    // Returns true when no reference edit is open, so callers such as saveBeforeEditor can go on.
    if (m_edit != Edit::Reference)
        return true;
    return writeReference(referenceShown());
}

void TCitationForm::cancelReference()
{
    if (m_edit != Edit::Reference)
        return;
    if (m_newReference) {
        // The placeholder is always the shown row while a new reference is being edited, so it is
        // removed at m_index and the index is clamped.
        m_citations.removeAt(m_index);
        m_newReference = false;
        m_index = std::min(m_index, count() - 1);
    }
    setEdit(Edit::None);
    showCurrent();
}

void TCitationForm::deleteReference()
{
    const Citation* c = current();
    // A confirmation is asked only when a citation is shown and no edit is open.
    if (!c || m_edit != Edit::None || !confirmRecordDeletion(this, QStringLiteral("source reference"), m_context.prefs))
        return;
    if (Status s = deleteCitation(*m_context.db, c->order); !s) {
        showError(s.error());
        return;
    }
    m_changed = true;
    reload();
    // After reload the index is clamped: deleting the last of 3 rows at index 2 shows index 1, and
    // deleting the only row leaves -1.
    if (m_index < 0 && count() > 0)
        m_index = 0;
    showCurrent();
}

void TCitationForm::attachDocument(qint64 code)
{
    if (!current())
        return;
    // Uses the stored citation, not the boxes; attaching only happens while browsing, when the two
    // match.
    Citation c = *current();
    c.document = code;
    writeReference(c);
}

void TCitationForm::removeDocument()
{
    if (!current() || !current()->document)
        return;
    Citation c = *current();
    c.document.reset();
    writeReference(c);
}

void TCitationForm::newDocument()
{
    if (!m_docNew->isEnabled())
        return;
    // The flag makes acceptDocument start from a blank record, so saveDocument appends a row
    // rather than overwriting the current document.
    m_newDocument = true;
    m_document.reset();
    showDocument();
    setEdit(Edit::Document);
    m_docTitle->setFocus();
}

bool TCitationForm::writeDocument(SourceDocument document)
{
    if (Status s = saveDocument(*m_context.db, document); !s) {
        showError(s.error());
        return false;
    }
    // m_document takes the code that saveDocument filled in.
    m_document = document;
    return true;
}

bool TCitationForm::acceptDocument()
{
    if (m_edit != Edit::Document)
        return true;
    // An existing document keeps its code and repository; only the typed fields are replaced.
    SourceDocument d = m_newDocument ? SourceDocument() : m_document.value_or(SourceDocument());
    d.title = m_docTitle->text();
    d.author = m_docAuthor->text();
    d.media = m_docMedia->text();
    d.repositorysRef = m_docRef->text();
    d.publication = m_docPublication->toPlainText();
    d.notes = m_docNotes->toPlainText();
    // On failure the edit stays open.
    if (!writeDocument(d))
        return false;  // the edit stays open
    // Reading and clearing the flag in one step means a later accept edits the saved row instead
    // of appending again.
    const bool attach = std::exchange(m_newDocument, false);
    setEdit(Edit::None);
    if (attach)
        attachDocument(m_document->code);
    else
        showDocument();
    return true;
}

void TCitationForm::attachRepository(qint64 code)
{
    // A repository is linked by rewriting the shown document row with the new code.
    if (!m_document)
        return;
    SourceDocument d = *m_document;
    d.repository = code;
    // showDocument then loads the repository named by the new code.
    if (writeDocument(d))
        showDocument();
}

void TCitationForm::removeRepository()
{
    if (!m_document || !m_document->repository)
        return;
    SourceDocument d = *m_document;
    d.repository.reset();
    if (writeDocument(d))
        showDocument();
}

void TCitationForm::newRepository()
{
    if (!m_repoNew->isEnabled())
        return;
    m_newRepository = true;
    m_repository.reset();
    showRepository();
    setEdit(Edit::Repository);
    m_repoName->setFocus();
}

bool TCitationForm::acceptRepository()
{
    if (m_edit != Edit::Repository)
        return true;
    // A new repository starts blank and gets its code from saveRepository.
    SourceRepository r = m_newRepository ? SourceRepository() : m_repository.value_or(SourceRepository());
    r.name = m_repoName->text();
    r.phone = m_repoPhone->text();
    r.webSite = m_repoSite->text();
    r.email = m_repoEmail->text();
    r.address = m_repoAddress->toPlainText();
    r.notes = m_repoNotes->toPlainText();
    if (Status s = saveRepository(*m_context.db, r); !s) {
        showError(s.error());
        return false;
    }
    // m_repository now has the code from the save.
    m_repository = r;
    const bool attach = std::exchange(m_newRepository, false);
    setEdit(Edit::None);
    if (attach)
        attachRepository(r.code);
    else
        showRepository();
    return true;
}

void TCitationForm::visitSite()
{
    // visitableSite accepts only http or https addresses with a host and reads a bare host as
    // http.
    const Result<QUrl> site = visitableSite(m_repoSite->text());
    if (!site) {
        if (m_context.prompts)
            m_context.prompts->tell(site.message(), MessageKind::Warning);
        return;
    }
    QDesktopServices::openUrl(*site);
}

void TCitationForm::openMemoEditor(TMemoEdit* memo, const QString& caption)
{
    // The memo's area must be the one being edited, or be able to start an edit.
    const Edit area = memo == m_notes                                    ? Edit::Reference
                      : (memo == m_docPublication || memo == m_docNotes) ? Edit::Document
                                                                         : Edit::Repository;
    // Example: while browsing with no document, the document notes open read-only through
    // showText.
    const bool canEdit =
        m_edit == area || (m_edit == Edit::None && (area == Edit::Reference  ? current() != nullptr
                                                    : area == Edit::Document ? m_document.has_value()
                                                                             : m_repository.has_value()));
    if (!canEdit) {
        TNotesForm::showText(m_context, caption, memo->toPlainText(), this);
        return;
    }
    // A pending reference is written before its notes are edited at length.
    if (area == Edit::Reference &&
        !saveBeforeEditor(this, m_context.prefs, m_edit == Edit::Reference, [this] { return acceptReference(); }))
        return;
    // Nothing changes when the editor is cancelled.
    const std::optional<QString> text = TNotesForm::editText(m_context, caption, memo->toPlainText(), this);
    if (!text)
        return;
    // The edit starts only after the editor returns text, so a cancelled editor leaves the window
    // browsing.
    if (m_edit == Edit::None)
        setEdit(area);
    memo->setPlainText(*text);
}

void TCitationForm::showError(const Error& error)
{
    if (!m_context.prompts)
        return;
    // A rule of the record (a missing title or name) is shown as it stands.
    const bool rule = error.code == ErrorCode::BadValue;
    // Errors are shown only when the context has prompts; otherwise they are dropped.
    m_context.prompts->tell(rule ? error.message : QStringLiteral("Database error\n") + error.message,
                            rule ? MessageKind::Warning : MessageKind::Error);
}

void TCitationForm::reject()
{
    // Closing cancels whatever edit is open.
    cancelReference();
    // Clears the new flags so a later cancel refills the areas from what is stored.
    m_newDocument = m_newRepository = false;
    // A document or repository edit may still be open after cancelReference; closing it redisplays
    // the stored records.
    if (m_edit != Edit::None) {
        setEdit(Edit::None);
        showCurrent();
    }
    QDialog::reject();
}

}  // namespace tw
