// The main window's layers: the Layers menu, its commands, the status
// bar's layer panel and the chart's current layer.

#include "core/UserPrompts.h"
#include "records/ui/DataForms.h"
#include "records/ui/TDataForm.h"
#include "shell/ui/TMainForm.h"
#include "tree/Layers.h"
#include "tree/TreeSelection.h"
#include "tree/ui/LayerStatusPanel.h"
#include "tree/ui/TLayerSelForm.h"
#include "tree/ui/TLayersForm.h"
#include "widgets/ui/TStatusForm.h"

#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QStatusBar>

namespace tw {

namespace {

// Gives an empty list when the tree area has no selection object.
QList<qint32> selectedFamilies(TTreeArea* area)
{
    return area->selection() ? area->selection()->codes() : QList<qint32>();
}

// The layer of the one selected family, which "Choose selection's layer"
// shows while all layers or the background are shown; 0 when there is none.
int selectionsLayer(TTreeArea* area, const TreeModel& model)
{
    const QList<qint32> selected = selectedFamilies(area);
    const TFamRect* only = selected.size() == 1 ? model.famRect(selected.first()) : nullptr;
    // A layer comes back only when exactly one family is selected, the model has its rectangle,
    // and the filter is 0 or below. A family on layer 3 under that filter gives 3; under filter 5
    // it gives 0. A negative layer on the rectangle also gives 0.
    return only && area->layerFilter() <= 0 ? std::max(only->layer, 0) : 0;
}

}  // namespace

void TMainForm::createLayersMenu(QMenu* layers)
{
    m_layersMenu = layers;
    m_newLayerAction = addCommand(layers, QStringLiteral("Use as &new layer..."), QStringLiteral("NewLayerAction"), {},
                                  [this] { useSelectionAsNewLayer(); });
    m_moveToLayerAction = addCommand(layers, QStringLiteral("&Move to layer..."), QStringLiteral("MoveToLayerAction"),
                                     {}, [this] { moveSelectionToLayer(); });
    m_removeFromLayerAction =
        addCommand(layers, QStringLiteral("&Remove from layer"), QStringLiteral("RemoveFromLayerAction"), {},
                   [this] { removeSelectionFromLayer(); });
    layers->addSeparator();
    addCommand(layers, QStringLiteral("Manage &layers..."), QStringLiteral("ManageLayersAction"), {},
               [this] { manageLayers(); });
    layers->addSeparator();
    m_selectionsLayerAction =
        addCommand(layers, QStringLiteral("Choose &selection's layer"), QStringLiteral("ChooseSelectionsLayerAction"),
                   {}, [this] { chooseSelectionsLayer(); });
    m_chooseLayerAction = addCommand(layers, QStringLiteral("&Choose layer..."), QStringLiteral("ChooseLayerAction"),
                                     {}, [this] { chooseLayer(); });
    layers->addSeparator();
    m_layerGroup = new QActionGroup(this);
    // ExclusiveOptional lets every entry be unchecked, which happens when the filter matches no
    // entry's data.
    m_layerGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Each fixed entry keeps its layer number as data, so SetStatusLayer can check the one that
    // matches the filter.
    const std::tuple<const char16_t*, const char16_t*, QKeySequence, int> fixed[] = {
        {u"&0 All layers", u"AllLayersAction", QKeySequence(Qt::Key_F12), AllLayers},
        {u"&1 Background layer", u"BackgroundLayerAction", QKeySequence(), BackgroundLayer}};
    for (const auto& [text, name, keys, layer] : fixed) {
        QAction* entry = addCommand(layers, QString::fromUtf16(text), QString::fromUtf16(name), keys,
                                    [this, layer = layer] { LayerSel1Click(layer); });
        entry->setCheckable(true);
        entry->setData(layer);
        m_layerGroup->addAction(entry);
    }

    m_layerPanel = new LayerStatusPanel(this);
    statusBar()->insertWidget(1, m_layerPanel);
    connect(m_layerPanel, &LayerStatusPanel::clicked, this, [this] { chooseLayer(); });
    // This is the text prompt used to name a new layer. It returns no value when the user cancels.
    m_textQuestion = [this](const QString& title, const QString& prompt, const QString& text) {
        QInputDialog box(this);
        box.setWindowTitle(title);
        box.setLabelText(prompt);
        box.setTextValue(text);
        box.setMinimumWidth(360);  // room for the title
        return box.exec() == QDialog::Accepted ? std::optional<QString>(box.textValue()) : std::nullopt;
    };
}

void TMainForm::LayerSel1Click(int layer, SelectionOnSwitch selection)
{
    if (selection == SelectionOnSwitch::Clear)
        m_treeArea->clearSelection();
    // The filter is set first because the menu, status panel and open forms that are refreshed
    // next all read it.
    m_treeArea->setLayerFilter(layer);
    updateDeleteFamMenu();
    SetStatusLayer();
    SetOpenFormLayers();
}

void TMainForm::SetStatusLayer()
{
    const int filter = m_treeArea->layerFilter();
    std::optional<QString> name;
    // A name is looked up only for a real layer above 0. A failed lookup leaves the name empty and
    // shows no message.
    if (db::Database* db = m_session ? m_session->database() : nullptr; db && filter > 0)
        if (const Result<std::optional<QString>> found = findLayerName(*db, filter); found)
            name = *found;
    m_layerPanel->setLayer(layerStatusText(filter, name), filter != AllLayers);
    // Every entry in the group is visited, the per-layer ones included, so only the entry matching
    // the filter stays checked.
    for (QAction* entry : m_layerGroup->actions())
        entry->setChecked(entry->data().toInt() == filter);
}

void TMainForm::RefreshLayerMenu()
{
    // Deleting a QAction takes it out of the menu and out of the action group.
    for (QAction* entry : std::as_const(m_layerEntries))
        delete entry;
    m_layerEntries.clear();
    db::Database* db = m_session ? m_session->database() : nullptr;
    if (!db)
        return;
    // The first layers by code, as many as the menu holds.
    const Result<QList<LayerRow>> layers = loadLayers(*db, MaxLayerMenuEntries);
    if (!layers) {
        m_prompts->tell(layers.message(), MessageKind::Error);
        return;
    }
    // Numbering starts at 2 because the fixed entries use 0 and 1. The first loaded layer gets 2
    // and the next gets 3.
    int position = 2;
    for (const LayerRow& layer : *layers) {
        QAction* entry = m_layersMenu->addAction(layerMenuCaption(position++, layer.name));
        entry->setObjectName(QStringLiteral("LayerEntry%1").arg(layer.code));
        entry->setCheckable(true);
        entry->setData(int(layer.code));
        m_layerGroup->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, code = int(layer.code)] { LayerSel1Click(code); });
        m_layerEntries << entry;
    }
    // New entries start unchecked, so the check mark is set again for the current filter.
    SetStatusLayer();
}

void TMainForm::ScrollToCurrentLayer()
{
    db::Database* db = m_session->database();
    const int filter = m_treeArea->layerFilter();
    // Nothing happens when all layers are shown or the scroll-to-layer preference is off.
    if (!db || filter == AllLayers || !m_preferences.flag(SettingKey::ScrollLayer))
        return;
    // A failed query only warns. A layer with no families leaves the view where it is.
    const Result<std::optional<qint64>> first = firstFamilyOnLayer(*db, filter);
    if (!first)
        m_prompts->tell(first.message(), MessageKind::Warning);
    else if (*first)
        m_treeArea->goToFamily(qint32(**first));
}

void TMainForm::SetOpenFormLayers()
{
    if (m_dataForms)
        for (TDataForm* form : m_dataForms->forms())
            form->refreshLayers();
}

void TMainForm::updateLayerCommands()
{
    const QList<qint32> selected = selectedFamilies(m_treeArea);
    const int filter = m_treeArea->layerFilter();
    const bool shown = treeShown();
    m_layersMenu->setEnabled(shown);
    m_newLayerAction->setEnabled(shown && !selected.isEmpty());
    m_moveToLayerAction->setEnabled(shown && !selected.isEmpty());
    // Only families on the shown layer can be taken off it.
    m_removeFromLayerAction->setEnabled(shown && !selected.isEmpty() && filter > 0);
    // This is enabled only when selectionsLayer finds a layer above 0.
    m_selectionsLayerAction->setEnabled(shown && selectionsLayer(m_treeArea, *m_treeModel) > 0);
    m_chooseLayerAction->setEnabled(shown);
    for (QAction* entry : m_layerGroup->actions())
        entry->setEnabled(shown);
    m_layerPanel->setClickable(shown);
}

std::optional<int> TMainForm::askLayer(const QString& caption)
{
    db::Database* db = m_session->database();
    if (!db)
        return std::nullopt;
    TLayerSelForm chooser(
        *db, &m_preferences, [this](int topic) { openHelp(topic); }, this);
    const Result<std::optional<int>> chosen = chooser.choose(caption);
    // A database error is reported, and callers then treat it the same as a cancelled choice.
    if (!chosen) {
        m_prompts->tell(chosen.message(), MessageKind::Error);
        return std::nullopt;
    }
    return *chosen;
}

bool TMainForm::setSelectionLayer(qint64 layer, const QString& text)
{
    // Callers check for a database before this call. The returned flag tells them whether to
    // switch to the layer.
    const Status s = SetSelectionLayer(*m_session->database(), selectedFamilies(m_treeArea), layer, m_treeModel.get(),
                                       m_statusForm, text);
    if (!s)
        m_prompts->tell(s.message(), MessageKind::Error);
    return s.ok();
}

void TMainForm::useSelectionAsNewLayer()
{
    db::Database* db = m_session->database();
    // Nothing happens without a selection, or when an open data form refuses to close.
    if (!db || selectedFamilies(m_treeArea).isEmpty() || (m_dataForms && !m_dataForms->closeAll()))
        return;
    QString name;
    std::optional<qint64> code;
    // The prompt repeats until a layer is added. On each round the last name is offered again, and
    // cancelling at any round ends the command.
    while (!code) {
        const std::optional<QString> answer = m_textQuestion(QStringLiteral("Use selection as new layer"),
                                                             QStringLiteral("Enter a name for the new layer"), name);
        if (!answer)
            return;
        name = answer->trimmed();
        // A layer needs a name that cannot be taken for "All layers" or the background.
        if (isReservedLayerName(name)) {
            m_prompts->tell(QStringLiteral("Please choose a different layer name"), MessageKind::Warning);
            continue;
        }
        const Result<qint64> added = addLayer(*db, name);
        if (added) {
            code = *added;
        } else if (added.error().code == ErrorCode::DuplicateKey) {
            m_prompts->tell(QStringLiteral("A layer with the name \"%1\" already exists.").arg(name),
                            MessageKind::Warning);
        } else {
            m_prompts->tell(added.message(), MessageKind::Warning);
            return;
        }
    }
    // The menu is refreshed even when the move fails, because the layer has already been added.
    // The view switches, keeping the selection, only when the move succeeded.
    const bool moved = setSelectionLayer(*code, QStringLiteral("Creating new layer"));
    RefreshLayerMenu();
    if (moved)
        LayerSel1Click(int(*code), SelectionOnSwitch::Keep);
}

void TMainForm::moveSelectionToLayer()
{
    if (!m_session->database() || selectedFamilies(m_treeArea).isEmpty() || (m_dataForms && !m_dataForms->closeAll()))
        return;
    const std::optional<int> chosen = askLayer(QStringLiteral("Move selection to layer"));
    // "All layers" is no place to put families: it changes nothing.
    if (!chosen || *chosen == m_treeArea->layerFilter() || *chosen == AllLayers)
        return;
    // The background layer is stored as no layer.
    if (setSelectionLayer(std::max(*chosen, 0), QStringLiteral("Moving selection to layer")))
        LayerSel1Click(*chosen, SelectionOnSwitch::Keep);
}

void TMainForm::removeSelectionFromLayer()
{
    if (!m_session->database() || m_treeArea->layerFilter() <= 0 || selectedFamilies(m_treeArea).isEmpty() ||
        (m_dataForms && !m_dataForms->closeAll()))
        return;
    // The result is not checked; the view is refreshed in either case.
    setSelectionLayer(0, QStringLiteral("Removing selection from layer"));
    // The families left the shown layer, so they cannot stay selected.
    LayerSel1Click(m_treeArea->layerFilter());
}

void TMainForm::chooseSelectionsLayer()
{
    if (const int layer = selectionsLayer(m_treeArea, *m_treeModel); layer > 0)
        LayerSel1Click(layer, SelectionOnSwitch::Keep);
}

void TMainForm::chooseLayer()
{
    if (!treeShown())
        return;
    if (const std::optional<int> chosen = askLayer(QStringLiteral("Choose layer to make active"))) {
        LayerSel1Click(*chosen);
        // The scroll comes after the switch because it reads the new filter.
        ScrollToCurrentLayer();
    }
}

void TMainForm::manageLayers()
{
    db::Database* db = m_session->database();
    if (!db || (m_dataForms && !m_dataForms->closeAll()))
        return;
    // The form gets the chart's model only while the chart is shown.
    TLayersForm form(
        *db, &m_preferences, m_prompts, treeShown() ? m_treeModel.get() : nullptr,
        [this](int topic) { openHelp(topic); }, this);
    connect(&form, &TLayersForm::layerStored, this, [this] { RefreshLayerMenu(); });
    connect(&form, &TLayersForm::layerDeleted, this, [this](qint64 code) {
        RefreshLayerMenu();
        // Deleting the shown layer goes back to all layers. Otherwise a repaint is enough, since
        // families on the deleted layer have lost their layer.
        if (code == m_treeArea->layerFilter())
            LayerSel1Click(AllLayers);
        else
            m_treeArea->repaintAll();
    });
    form.exec();
}

}  // namespace tw
