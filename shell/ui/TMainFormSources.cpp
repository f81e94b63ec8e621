/*
 * Gives the record windows a shared context and opens the document and repository windows from the
 * main window. It also lets the user pick a general source for a GEDCOM import. For that, a
 * citation form runs in import mode, and the citation it leaves is then taken back out of the
 * database and turned into the source.
 */
#include "core/UserPrompts.h"
#include "shell/ui/TMainForm.h"
#include "sources/Citations.h"
#include "sources/ui/TCitationForm.h"
#include "sources/ui/TDocumentsForm.h"
#include "sources/ui/TRepositoriesForm.h"

namespace tw {

RecordWindowContext TMainForm::recordWindowContext()
{
    // The database is null when there is no session. The help and picture callbacks route back
    // into the main window.
    return {m_session ? m_session->database() : nullptr, &m_preferences, m_prompts,
            [this](int topic) { openHelp(topic); },
            [this](const PicturesRequest& request, QWidget* parent) {
                openPictureWindow(request, parent);
            }};
}

void TMainForm::openSourceDocuments()
{
    if (!m_session || !m_session->database())
        return;
    TDocumentsForm form(recordWindowContext(), this);
    // The window opens at code 0.
    form.showAt(0);
    form.exec();
}

void TMainForm::openRepositories()
{
    if (!m_session || !m_session->database())
        return;
    TRepositoriesForm form(recordWindowContext(), this);
    form.showAt(0);
    form.exec();
}

std::optional<GeneralSource> TMainForm::chooseImportSource()
{
    db::Database* db = m_session ? m_session->database() : nullptr;
    if (!db)
        return std::nullopt;
    {
        TCitationForm form(recordWindowContext(), {RecordKind::ImportSource, 0, ImportSourceField.toString()},
                           QStringLiteral("GEDCOM import"), TCitationForm::Mode::ImportSource, this);
        form.exec();
    }
    // The citation only carries the source to the import: it goes whatever happens.
    Result<std::optional<Citation>> taken = takeImportSource(*db);
    if (!taken) {
        m_prompts->tell(QStringLiteral("Database error\n") + taken.message(), MessageKind::Error);
        return std::nullopt;
    }
    if (!*taken)
        return std::nullopt;
    const Citation& c = **taken;
    GeneralSource source;
    source.document = c.document;
    source.page = c.page;
    // Quality is copied only when it is below NoQuality; otherwise it is left unset.
    if (c.quality < NoQuality)
        source.quality = c.quality;
    source.notes = c.notes;
    return source;
}

}  // namespace tw
