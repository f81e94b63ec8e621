/*
 * Opens the modal picture window for a record's pictures or objects. Its context comes from the
 * session's folders, the default printer's resolution, and a scanner that is made once and then
 * kept on the main window. Whenever the picture window reports a change, a visible search window
 * refreshes its picture results.
 */
#include "pictures/Scanner.h"
#include "pictures/ui/TPictureForm.h"
#include "search/ui/TSearchForm.h"
#include "settings/DatabaseSettings.h"
#include "shell/ui/TMainForm.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace tw {

void TMainForm::openPictureWindow(const PicturesRequest& request, QWidget* parent)
{
    if (!m_session || !m_session->database())
        return;
    PictureFormContext context;
    context.records = recordWindowContext();
    context.places = {m_session->folder(), m_session->settings().picturesFolder()};
    // New images are sized for the printer they will go to.
    if (const QPrinterInfo printer = QPrinterInfo::defaultPrinter(); !printer.isNull()) {
        const QPrinter device(printer, QPrinter::HighResolution);
        context.dotsPerInchX = context.dotsPerInchY = device.resolution();
    }
    if (!m_scanner)
        m_scanner = makeSystemScanner();
    context.scanner = m_scanner.get();
    TPictureForm form(std::move(context), request.objects ? PictureTable::Objects : PictureTable::Pictures,
                      {request.kind, request.code}, request.caption, request.firstCode, parent ? parent : this);
    // A search listing pictures shows them as they now are.
    connect(&form, &TPictureForm::changed, this, [this] {
        if (m_searchForm && m_searchForm->isVisible())
            m_searchForm->refreshPictureResults();
    });
    form.exec();
}

}  // namespace tw
