/*
 * Lists the source documents and edits one at a time, with a single repository link per document.
 * TSourceRecordForm supplies the grid, the new and delete buttons and the edit state. This class
 * builds the detail controls and fills in the hooks to list, show, save and remove a document. The
 * repository link is held in m_repository and shown read-only. It changes only through the four
 * repository buttons, each of which goes through linkRepository so that a real change marks the
 * record edited.
 */
#include "sources/ui/TDocumentsForm.h"

#include "notes/ui/TMemoEdit.h"
#include "sources/ui/SourceWindowHelpers.h"
#include "sources/ui/TRepoSelForm.h"
#include "sources/ui/TRepositoriesForm.h"
#include "widgets/ui/NamedButton.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tw {

namespace {

QLineEdit* lineBox(QWidget* parent, const QString& name, int maxLength)
{
    // Every line box on this form is created through here, each with a 60-character limit.
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

TMemoEdit* memoBox(QWidget* parent, const QString& name)
{
    auto* box = new TMemoEdit(parent);
    box->setObjectName(name);
    // Room for three text lines plus 12 pixels of frame; with a line spacing of 16 that is 16 * 3
    // + 12 = 60 pixels.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 12);
    return box;
}

}  // namespace

// The base receives the record kind, its delete question, the button captions and object names,
// the grid name, three column headers with widths 60, 320 and 200, and the help topic.
TDocumentsForm::TDocumentsForm(const RecordWindowContext& context, QWidget* parent)
    : TSourceRecordForm(context,
                        {QStringLiteral("document"),
                         DeleteDocumentQuestion.toString(),
                         QStringLiteral("New document"),
                         QStringLiteral("NewDocumentButton"),
                         QStringLiteral("Delete this document"),
                         QStringLiteral("DeleteDocumentButton"),
                         QStringLiteral("DocumentGrid"),
                         {QStringLiteral("Code"), QStringLiteral("Title"), QStringLiteral("Author")},
                         {60, 320, 200},
                         DocumentsHelpTopic},
                        parent)
{
    setObjectName(QStringLiteral("DocumentsForm"));
    setWindowTitle(QStringLiteral("Source documents"));

    auto* details = new QWidget(this);
    m_title = lineBox(details, QStringLiteral("TitleEdit"), 60);
    m_author = lineBox(details, QStringLiteral("AuthorEdit"), 60);
    m_publication = memoBox(details, QStringLiteral("PublicationEdit"));
    m_notes = memoBox(details, QStringLiteral("NotesEdit"));
    m_repositorysRef = lineBox(details, QStringLiteral("RepositorysRefEdit"), 60);
    m_media = lineBox(details, QStringLiteral("MediaEdit"), 60);

    auto* repositoryBox = new QGroupBox(QStringLiteral("Repository"), details);
    repositoryBox->setObjectName(QStringLiteral("RepositoryBox"));
    m_repositoryCode = new QLineEdit(repositoryBox);
    m_repositoryCode->setObjectName(QStringLiteral("RepositoryCodeEdit"));
    // The code box takes no focus. The name box stays focusable so that a double-click on it
    // reaches the event filter.
    m_repositoryCode->setReadOnly(true);
    m_repositoryCode->setFocusPolicy(Qt::NoFocus);
    m_repositoryCode->setMaximumWidth(80);
    m_repositoryName = new QLineEdit(repositoryBox);
    m_repositoryName->setObjectName(QStringLiteral("RepositoryNameEdit"));
    m_repositoryName->setReadOnly(true);
    m_repositoryName->setToolTip(QStringLiteral("Double-click to edit the repository"));
    m_repositoryName->installEventFilter(this);
    m_newRepository = namedButton(QStringLiteral("New repository"), QStringLiteral("NewRepositoryButton"), this);
    m_selectRepository =
        namedButton(QStringLiteral("Select repository"), QStringLiteral("SelectRepositoryButton"), this);
    m_editRepository = namedButton(QStringLiteral("Edit repository"), QStringLiteral("EditRepositoryButton"), this);
    m_removeRepository =
        namedButton(QStringLiteral("Remove repository"), QStringLiteral("RemoveRepositoryButton"), this);
    auto* repositoryLine = new QHBoxLayout;
    repositoryLine->addWidget(m_repositoryCode);
    repositoryLine->addWidget(m_repositoryName, 1);
    auto* repositoryButtons = new QHBoxLayout;
    for (QPushButton* b : {m_newRepository, m_selectRepository, m_editRepository, m_removeRepository})
        repositoryButtons->addWidget(b);
    auto* repositoryLayout = new QVBoxLayout(repositoryBox);
    repositoryLayout->addLayout(repositoryLine);
    repositoryLayout->addLayout(repositoryButtons);

    auto* form = new QFormLayout(details);
    form->setContentsMargins(0, 0, 0, 0);
    // Making the box each label's buddy lets the label's & mnemonic move focus to that box.
    auto row = [&](const QString& label, QWidget* box) {
        auto* l = new QLabel(label, details);
        l->setBuddy(box);
        form->addRow(l, box);
    };
    row(QStringLiteral("&Title"), m_title);
    row(QStringLiteral("&Author"), m_author);
    row(QStringLiteral("&Publication details"), m_publication);
    row(QStringLiteral("&Notes"), m_notes);
    row(QStringLiteral("&Repository's ref"), m_repositorysRef);
    row(QStringLiteral("&Media"), m_media);
    form->addRow(repositoryBox);

    QPushButton* pictures = namedButton(QStringLiteral("Pictures"), QStringLiteral("PicturesButton"), this);
    // The button only works when the context carries an openPictures callback.
    pictures->setEnabled(bool(context.openPictures));
    connect(pictures, &QPushButton::clicked, this, [this, context] {
        // Pictures belong to a stored document. With no code, or an open edit that cannot be
        // accepted, the click only beeps.
        if (currentCode() <= 0 || (isEditing() && !acceptEdit())) {
            QApplication::beep();
            return;
        }
        context.openPictures(
            {RecordKind::Document, currentCode(), false, QStringLiteral("Pictures of ") + m_title->text()}, this);
    });

    // textEdited fires on user typing only, so filling the boxes in showRecord with setText does
    // not mark the record edited.
    for (QLineEdit* box : {m_title, m_author, m_repositorysRef, m_media})
        connect(box, &QLineEdit::textEdited, this, &TDocumentsForm::markEdited);
    connectMemo(m_publication, QStringLiteral("Document publication: "), [this] { return m_title->text(); });
    connectMemo(m_notes, QStringLiteral("Document notes: "), [this] { return m_title->text(); });
    connect(m_newRepository, &QPushButton::clicked, this, &TDocumentsForm::newRepository);
    connect(m_selectRepository, &QPushButton::clicked, this, &TDocumentsForm::selectRepository);
    connect(m_editRepository, &QPushButton::clicked, this, &TDocumentsForm::editRepository);
    connect(m_removeRepository, &QPushButton::clicked, this, &TDocumentsForm::removeRepository);

    // Called last, after every control and connection exists, with the Pictures button as the
    // extra button.
    finishSetUp(details, {pictures});
    resize(640, 640);
}

Result<QList<SourceListEntry>> TDocumentsForm::listRecords()
{
    return listDocuments(*m_context.db);
}

Status TDocumentsForm::showRecord(qint64 code)
{
    SourceDocument document;
    Status status;
    // Code 0 shows a blank document. A load error also leaves the boxes blank and returns the
    // error, and a code with no stored document shows blank with a success status.
    if (code != 0) {
        Result<std::optional<SourceDocument>> loaded = loadDocument(*m_context.db, code);
        if (!loaded)
            status = loaded.error();
        else if (*loaded)
            document = **loaded;
    }
    m_title->setText(document.title);
    m_author->setText(document.author);
    m_publication->setPlainText(document.publication);
    m_notes->setPlainText(document.notes);
    m_repositorysRef->setText(document.repositorysRef);
    m_media->setText(document.media);
    // The link is copied before showRepository so that the code, the name and the button states
    // all follow it.
    m_repository = document.repository;
    showRepository();
    return status;
}

Result<qint64> TDocumentsForm::saveRecord(qint64 code)
{
    SourceDocument document;
    document.code = code;
    document.title = m_title->text();
    document.author = m_author->text();
    document.publication = m_publication->toPlainText();
    document.notes = m_notes->toPlainText();
    document.repositorysRef = m_repositorysRef->text();
    document.media = m_media->text();
    document.repository = m_repository;
    // On a failed save no code is returned. Otherwise the base gets whatever code document holds
    // after saveDocument.
    if (Status s = saveDocument(*m_context.db, document); !s)
        return s.error();
    return document.code;
}

Status TDocumentsForm::removeRecord(qint64 code)
{
    return deleteDocument(*m_context.db, code);
}

void TDocumentsForm::editStateChanged()
{
    // A repository is linked to a document: there must be one, shown or typed.
    const bool document = isEditing() || currentCode() != 0;
    m_newRepository->setEnabled(document);
    m_selectRepository->setEnabled(document);
    // Edit and Remove also need a linked repository.
    m_editRepository->setEnabled(document && m_repository);
    m_removeRepository->setEnabled(document && m_repository);
}

void TDocumentsForm::showRepository()
{
    m_repositoryCode->setText(m_repository ? QString::number(*m_repository) : QString());
    QString name;
    if (m_repository) {
        Result<std::optional<SourceRepository>> repository = loadRepository(*m_context.db, *m_repository);
        // A load error is reported and leaves the name blank, as does a repository code with no
        // stored record.
        if (!repository)
            reportError(repository.error());
        else if (*repository)
            name = (*repository)->name;
    }
    m_repositoryName->setText(name);
    editStateChanged();
}

void TDocumentsForm::linkRepository(std::optional<qint64> code)
{
    // Picking the repository that is already linked neither marks an edit nor reloads anything.
    if (code == m_repository)
        return;
    markEdited();
    m_repository = code;
    showRepository();
}

void TDocumentsForm::newRepository()
{
    // Each action repeats its button's enabled check, so a call that does not come from the button
    // still obeys the same rule.
    if (!m_newRepository->isEnabled())
        return;
    // addNew gives the new repository's code, or nothing when that window is cancelled.
    if (std::optional<qint64> added = TRepositoriesForm::addNew(m_context, this))
        linkRepository(added);
}

void TDocumentsForm::selectRepository()
{
    if (!m_selectRepository->isEnabled())
        return;
    TRepoSelForm chooser(m_context, this);
    // The chooser starts on the linked repository, or on 0 when there is none.
    if (std::optional<qint64> chosen = chooser.choose(m_repository.value_or(0)))
        linkRepository(chosen);
}

void TDocumentsForm::editRepository()
{
    if (!m_editRepository->isEnabled() || !m_repository)
        return;
    {
        // The inner block closes the repositories window before the link is reread.
        TRepositoriesForm repositories(m_context, this);
        repositories.showAt(*m_repository);
        repositories.exec();
    }
    // The repository may have been renamed or deleted there; a delete also
    // emptied the stored document's link, so a document being edited drops it.
    if (isEditing()) {
        Result<std::optional<SourceRepository>> still = loadRepository(*m_context.db, *m_repository);
        // Only a confirmed missing repository drops the link; a failed load keeps it.
        if (still && !*still)
            m_repository.reset();
        showRepository();
        return;
    }
    // When no edit is open, the stored document is reread so that any change made in the
    // repositories window shows. m_loading is raised around that reload and lowered again before
    // any error is reported.
    ++m_loading;
    const Status shown = showRecord(currentCode());
    --m_loading;
    if (!shown)
        reportError(shown.error());
}

void TDocumentsForm::removeRepository()
{
    if (m_removeRepository->isEnabled())
        linkRepository(std::nullopt);
}

bool TDocumentsForm::eventFilter(QObject* watched, QEvent* event)
{
    // Double-clicking the name box opens the linked repository for editing and consumes the event.
    // Every other event goes on to the base filter.
    if (watched == m_repositoryName && event->type() == QEvent::MouseButtonDblClick) {
        editRepository();
        return true;
    }
    return TSourceRecordForm::eventFilter(watched, event);
}

}  // namespace tw
