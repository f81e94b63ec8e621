// The main window's "Arrange selection by generation".

#include "core/UserPrompts.h"
#include "shell/ui/TMainForm.h"
#include "tree/ChartArrangement.h"
#include "tree/TreeSelection.h"
#include "tree/ui/TTreeArea.h"
#include "widgets/ui/TStatusForm.h"

namespace tw {

namespace {
// More selected families than this, and the user is asked first: their
// places, perhaps arranged by hand, all change.
constexpr int ArrangeWithoutAsking = 10;
}  // namespace

void TMainForm::arrangeSelection()
{
    db::Database* db = m_session ? m_session->database() : nullptr;
    TreeSelection* selection = m_treeArea->selection();
    if (!db || !selection || selection->isEmpty())
        return;
    const QList<qint32> families = selection->codes();
    if (families.size() > ArrangeWithoutAsking &&
        !m_prompts->confirm(QStringLiteral("Arrange the %1 selected families by generation?\n"
                                           "Each of them gets a new place on the chart.")
                                .arg(families.size())))
        return;
    const LongRect before = selection->box();
    const int grid = m_preferences.flag(SettingKey::GridOn) ? m_preferences.integer(SettingKey::GridSpacing) : 0;
    Result<LongRect> placed = ArrangeFamilies(*db, *m_treeModel, families, ArrangeStyle::ByGeneration,
                                              {before.left, before.top}, grid, m_statusForm);
    if (!placed) {
        // Stopped by the user: nothing moved.
        if (placed.error().code != ErrorCode::Aborted)
            m_prompts->tell(placed.message(), MessageKind::Error);
        return;
    }
    selection->refreshBox();
    // The block may have gone beside the chart: show its top-left corner.
    const TreeView& view = m_treeArea->view();
    if (placed->left < view.originX || placed->left > view.visibleRight() || placed->top < view.originY ||
        placed->top > view.visibleBottom())
        m_treeArea->setOrigin(placed->left - 50, placed->top - 50);
    m_treeArea->repaintAll();
}

}  // namespace tw
