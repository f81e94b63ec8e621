/*
 * Builds the repositories window on TSourceRecordForm. The constructor lays out the detail boxes
 * and wires them to markEdited. The overrides move the boxes to and from a SourceRepository
 * through loadRepository, saveRepository and deleteRepository. The base calls showRecord whenever
 * it fills the grid or moves the cursor, and saveRecord on "Accept edit". editStateChanged enables
 * "Visit site" only while the web box holds text. addNew runs a window of its own in add mode and
 * hands back the code accepted there.
 */
#include "sources/ui/TRepositoriesForm.h"

#include "core/UserPrompts.h"
#include "notes/ui/TMemoEdit.h"
#include "sources/ui/SourceWindowHelpers.h"
#include "sources/WebSite.h"
#include "widgets/ui/NamedButton.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tw {

// "repository" ends the close question; the widths 60 and 360 size the code and name columns.
TRepositoriesForm::TRepositoriesForm(const RecordWindowContext& context, QWidget* parent)
    : TSourceRecordForm(context,
                        {QStringLiteral("repository"),
                         DeleteRepositoryQuestion.toString(),
                         QStringLiteral("New repository"),
                         QStringLiteral("NewRepositoryButton"),
                         QStringLiteral("Delete this repository"),
                         QStringLiteral("DeleteRepositoryButton"),
                         QStringLiteral("RepositoryGrid"),
                         {QStringLiteral("Code"), QStringLiteral("Name")},
                         {60, 360},
                         RepositoriesHelpTopic},
                        parent)
{
    setObjectName(QStringLiteral("RepositoriesForm"));
    setWindowTitle(QStringLiteral("Source document repositories"));

    auto* details = new QWidget(this);
    auto line = [details](const QString& name, int maxLength) {
        auto* box = new QLineEdit(details);
        box->setObjectName(name);
        box->setMaxLength(maxLength);
        return box;
    };
    auto memo = [details](const QString& name) {
        auto* box = new TMemoEdit(details);
        box->setObjectName(name);
        // Three text lines plus 12 pixels of frame; with a line spacing of 16 the memo is 60 high.
        box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 12);
        return box;
    };
    // The maximum lengths cap typing only; a value set by showRecord is cut to the same length by
    // QLineEdit.
    m_name = line(QStringLiteral("NameEdit"), 60);
    m_address = memo(QStringLiteral("AddressEdit"));
    m_phone = line(QStringLiteral("PhoneEdit"), 20);
    m_email = line(QStringLiteral("EmailEdit"), 60);
    m_webSite = line(QStringLiteral("WebSiteEdit"), 256);
    m_visitSite =
        namedButton(QStringLiteral("Visit site"), QStringLiteral("VisitSiteButton"), details, ButtonRole::NeverDefault);
    m_notes = memo(QStringLiteral("NotesEdit"));

    auto* form = new QFormLayout(details);
    form->setContentsMargins(0, 0, 0, 0);
    // The label's buddy is always the box itself, so the "&" shortcut focuses the web box even
    // when the row holds the web line layout.
    auto row = [&](const QString& label, QWidget* box, QLayout* layout = nullptr) {
        auto* l = new QLabel(label, details);
        l->setBuddy(box);
        if (layout)
            form->addRow(l, layout);
        else
            form->addRow(l, box);
    };
    auto* webLine = new QHBoxLayout;
    webLine->addWidget(m_webSite, 1);
    webLine->addWidget(m_visitSite);
    row(QStringLiteral("&Name"), m_name);
    row(QStringLiteral("&Address"), m_address);
    row(QStringLiteral("&Phone"), m_phone);
    row(QStringLiteral("&Email"), m_email);
    row(QStringLiteral("&Web site"), m_webSite, webLine);
    row(QStringLiteral("No&tes"), m_notes);

    // textEdited fires only on user changes, never on the setText calls in showRecord, so showing
    // a record does not enter the edit state.
    for (QLineEdit* box : {m_name, m_phone, m_email, m_webSite})
        connect(box, &QLineEdit::textEdited, this, &TRepositoriesForm::markEdited);
    // textChanged also fires on setText, so "Visit site" follows each record shown, not only
    // typing.
    connect(m_webSite, &QLineEdit::textChanged, this, &TRepositoriesForm::editStateChanged);
    // whose() is read when the larger editor opens, so the caption shows the name as typed so far.
    connectMemo(m_address, QStringLiteral("Repository address: "), [this] { return m_name->text(); });
    connectMemo(m_notes, QStringLiteral("Repository notes: "), [this] { return m_name->text(); });
    connect(m_visitSite, &QPushButton::clicked, this, &TRepositoriesForm::visitSite);

    // Must come last: it fills the grid and calls showRecord, which writes to every box made
    // above.
    finishSetUp(details, {});
    resize(560, 560);
}

std::optional<qint64> TRepositoriesForm::addNew(const RecordWindowContext& context, QWidget* parent)
{
    // The window lives on the stack for the one exec; newRepositoryCode is empty when nothing new
    // was accepted.
    TRepositoriesForm form(context, parent);
    form.startAdding();
    form.exec();
    return form.newRepositoryCode();
}

Result<QList<SourceListEntry>> TRepositoriesForm::listRecords()
{
    return listRepositories(*m_context.db);
}

Status TRepositoriesForm::showRecord(qint64 code)
{
    SourceRepository repository;
    Status status;
    // Code 0, or a code whose record is gone, leaves the default repository, so the boxes are
    // emptied; a load error empties them too and is returned for the base to report.
    if (code != 0) {
        Result<std::optional<SourceRepository>> loaded = loadRepository(*m_context.db, code);
        if (!loaded)
            status = loaded.error();
        else if (*loaded)
            repository = **loaded;
    }
    m_name->setText(repository.name);
    m_address->setPlainText(repository.address);
    m_phone->setText(repository.phone);
    m_email->setText(repository.email);
    m_webSite->setText(repository.webSite);
    m_notes->setPlainText(repository.notes);
    return status;
}

Result<qint64> TRepositoriesForm::saveRecord(qint64 code)
{
    SourceRepository repository;
    // Code 0 asks saveRepository for a new record; the base positions the grid on the code
    // returned.
    repository.code = code;
    repository.name = m_name->text();
    repository.address = m_address->toPlainText();
    repository.phone = m_phone->text();
    repository.email = m_email->text();
    repository.webSite = m_webSite->text();
    repository.notes = m_notes->toPlainText();
    if (Status s = saveRepository(*m_context.db, repository); !s)
        return s.error();
    return repository.code;
}

Status TRepositoriesForm::removeRecord(qint64 code)
{
    return deleteRepository(*m_context.db, code);
}

void TRepositoriesForm::editStateChanged()
{
    // Trimmed, so a box of spaces keeps the button disabled.
    m_visitSite->setEnabled(!m_webSite->text().trimmed().isEmpty());
}

void TRepositoriesForm::visitSite()
{
    // The value may come from an imported or merged database: only a web
    // address goes to the system's handler, never a path or a program.
    Result<QUrl> url = visitableSite(m_webSite->text());
    if (!url) {
        // Without prompts a refused address is dropped silently.
        if (m_context.prompts)
            m_context.prompts->tell(url.error().message, MessageKind::Warning);
        return;
    }
    // openUrl returns false when no handler could be started; the message then names the address.
    if (!QDesktopServices::openUrl(*url) && m_context.prompts)
        m_context.prompts->tell(QStringLiteral("No web browser could be started for ") + url->toString() + u'.',
                                MessageKind::Warning);
}

}  // namespace tw
