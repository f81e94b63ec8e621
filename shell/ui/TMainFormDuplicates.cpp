// The main window's Tools > Remove duplicates: the data windows close, the
// chart shows every layer, and the chart follows each merge.

#include "maintenance/ui/TDupForm.h"
#include "records/ui/DataForms.h"
#include "shell/ui/TMainForm.h"
#include "tree/Layers.h"
#include "tree/ui/TTreeArea.h"

namespace tw {

void TMainForm::removeDuplicates(DuplicateKind kind)
{
    db::Database* db = m_session->database();
    if (!db || (m_dataForms && !m_dataForms->closeAll()))
        return;
    // Candidates and merged families may be on any layer.
    LayerSel1Click(AllLayers);
    TDupForm form(kind, dataFormContext(), this);
    connect(&form, &TDupForm::helpRequested, this, &TMainForm::openHelp);
    connect(&form, &TDupForm::chartChanged, this, &TMainForm::applyChartChanges);
    form.exec();
}

}  // namespace tw
