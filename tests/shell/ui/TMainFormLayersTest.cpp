/*
 * Drives the main window's layer commands on a generated database of 30 people: making a layer
 * from the selection, moving families between layers and the background, showing one layer at a
 * time, and deleting a layer in the management window. The fixture opens the database through
 * runStartup with scripted answers, and names queues the replies to the layer-name question in
 * order. Each modal chooser or form is worked by a zero-delay timer set before the command that
 * opens it, so the timer fires inside that window's own event loop. Results are read from the
 * Layers menu, the layer status panel and direct queries on Families and PLayers.
 */
#include "core/DatabaseFolder.h"
#include "core/RecordRules.h"
#include "core/TreeGenerator.h"
#include "DatabaseRows.h"
#include "MainFormFixture.h"
#include "settings/AppPaths.h"
#include "tree/Layers.h"
#include "tree/TreeSelection.h"
#include "tree/ui/LayerStatusPanel.h"
#include "tree/ui/TLayerSelForm.h"
#include "tree/ui/TLayersForm.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

class TMainFormLayersTest : public tw::test::TMainFormTest {
protected:
    // A window on a generated database of 30 people.
    void start(TMainForm& window)
    {
        // The inner block ends this connection after the tree is generated and before start-up
        // opens the same folder.
        const QString folder = makeDatabase(u"Smith"_s);
        {
            auto db = openDatabaseFolder(folder);
            ASSERT_TRUE(db);
            ASSERT_TRUE(generateTree(**db, 30, 3, RecordRulesConfig()));
        }
        // Start-up opens the folder stored as the database path.
        ASSERT_TRUE(AppPaths::setDatabasePath(folder).ok());
        window.setPrompts(&answers);
        window.setAlphabetChooser(answers.alphabetChooser());
        window.setDatabaseChoice(&answers);
        // Each question takes the next queued name; once the queue is empty the answer is
        // std::nullopt.
        window.setTextQuestion([this](const QString&, const QString&, const QString&) {
            return names.isEmpty() ? std::nullopt : std::optional<QString>(names.takeFirst());
        });
        ASSERT_TRUE(window.runStartup());
    }
    void select(TMainForm& window, const QList<qint32>& families)
    {
        TreeSelection* selection = window.treeArea()->selection();
        // Clearing first makes the selection exactly the given family codes; showSelectionChanges
        // then brings the tree area up to date with it.
        selection->clear();
        for (qint32 f : families)
            selection->add(f);
        window.treeArea()->showSelectionChanges();
    }
    static void run(TMainForm& window, const char* action)
    {
        QAction* a = window.findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_TRUE(a);
        // Triggering a disabled action does nothing, so the test stops here rather than going on
        // to check state that never changed.
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    // The next layer chooser picks the entry with this text.
    static void chooseInNextChooser(const QString& text)
    {
        // Queued before the command runs, the timer fires once the chooser's modal loop is
        // running, finds the chooser as the active modal widget, selects the one entry whose text
        // matches exactly and accepts it.
        QTimer::singleShot(0, [text] {
            auto* chooser = qobject_cast<TLayerSelForm*>(QApplication::activeModalWidget());
            ASSERT_TRUE(chooser);
            auto* list = chooser->findChild<QListWidget*>(u"LayerList"_s);
            const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << text.toStdString();
            found.first()->setSelected(true);
            chooser->accept();
        });
    }
    static QStringList layerEntries(TMainForm& window)
    {
        QStringList captions;
        bool after = false;
        // Only the actions after BackgroundLayerAction are collected, so the list holds just the
        // numbered layer entries, and a checked entry gets " *".
        for (QAction* a : window.findChild<QMenu*>(u"LayersMenu"_s)->actions()) {
            if (after)
                captions << a->text() + (a->isChecked() ? u" *"_s : QString());
            after = after || a->objectName() == u"BackgroundLayerAction"_s;
        }
        return captions;
    }
    static QString panel(TMainForm& window) { return window.findChild<LayerStatusPanel*>()->text(); }

    QStringList names;  // the answers to "Use selection as new layer"
};

// A branch goes onto a new layer, moves to another and back to the
// background, and is shown layer by layer.
TEST_F(TMainFormLayersTest, ABranchOnItsOwnLayer)
{
    TMainForm window;
    start(window);
    db::Database& db = *window.session().database();
    // A fresh database has no layers, so nothing follows the background entry and the panel shows
    // all layers.
    EXPECT_TRUE(layerEntries(window).isEmpty());
    EXPECT_EQ(panel(window), u" Layer: All layers"_s);

    select(window, {1, 2});
    // "Background" is refused as a name and the question is asked again; the second answer is
    // trimmed to "Smiths".
    names = {u"Background"_s, u" Smiths "_s};
    run(window, "NewLayerAction");
    EXPECT_TRUE(answers.asked.contains(u"Please choose a different layer name"_s));
    EXPECT_EQ(window.treeArea()->layerFilter(), 1) << "the new layer is shown";
    EXPECT_EQ(window.treeArea()->selection()->codes().size(), 2) << "and the selection kept";
    // Layer code 1 carries the accelerator &2, and it is checked because it is the shown layer.
    EXPECT_EQ(layerEntries(window), QStringList{u"&2 Smiths *"_s});
    EXPECT_EQ(panel(window), u" Layer: Smiths"_s);
    // queryRows joins the rows with " / ", so both selected families are now on layer 1.
    EXPECT_EQ(test::queryRows(db, u"SELECT Code FROM Families WHERE Layer = 1"_s), u"1 / 2"_s);

    select(window, {2});
    // Names are compared without regard to case, so SMITHS clashes with Smiths; Joneses then
    // becomes layer 2 and is shown.
    names = {u"SMITHS"_s, u"Joneses"_s};
    run(window, "NewLayerAction");
    EXPECT_TRUE(answers.asked.contains(u"A layer with the name \"SMITHS\" already exists."_s));
    EXPECT_EQ(layerEntries(window), (QStringList{u"&2 Smiths"_s, u"&3 Joneses *"_s}));

    // A new family goes onto the shown layer.
    run(window, "AddFamilyAction");
    // The layer-2 count is two: the family moved onto Joneses plus the new family, which joined
    // the shown layer.
    EXPECT_EQ(test::queryRows(db, u"SELECT count(*) FROM Families WHERE Layer = 2"_s), u"2"_s);

    // To the background: stored as no layer, and the background is shown.
    chooseInNextChooser(u"Background layer"_s);
    run(window, "MoveToLayerAction");
    EXPECT_EQ(window.treeArea()->layerFilter(), BackgroundLayer);
    // The background is stored as Layer 0 in Families, while family 1 stays on layer 1.
    EXPECT_EQ(test::queryRows(db, u"SELECT Code, Layer FROM Families WHERE Code IN (1, 2)"_s), u"1|1 / 2|0"_s);
    EXPECT_EQ(panel(window), u" Layer: Background"_s);

    // "All layers" is no place to move to: nothing changes.
    chooseInNextChooser(u"All layers"_s);
    run(window, "MoveToLayerAction");
    // Choosing All layers as the target changes nothing, so family 2 keeps Layer 0.
    EXPECT_EQ(test::queryRows(db, u"SELECT Layer FROM Families WHERE Code = 2"_s), u"0"_s);

    // Picking the menu entry shows layer 1 and empties the selection.
    window.findChild<QAction*>(u"LayerEntry1"_s)->trigger();
    EXPECT_EQ(window.treeArea()->layerFilter(), 1);
    EXPECT_TRUE(window.treeArea()->selection()->isEmpty());
    window.treeArea()->selectAll();
    // selectAll takes only the families on the shown layer, which leaves family 1 alone after
    // family 2 went to the background.
    EXPECT_EQ(window.treeArea()->selection()->codes(), QList<qint32>{1}) << "only the shown layer";
    run(window, "RemoveFromLayerAction");
    EXPECT_EQ(test::queryRows(db, u"SELECT count(*) FROM Families WHERE Layer = 1"_s), u"0"_s);
    // Removing a family from its layer also leaves no PLayers rows for that layer.
    EXPECT_EQ(test::queryRows(db, u"SELECT count(*) FROM PLayers WHERE LayerCode = 1"_s), u"0"_s);
    run(window, "AllLayersAction");
    EXPECT_EQ(panel(window), u" Layer: All layers"_s);
}

// The menu lists the first eight layers by code, and deleting the shown
// layer in the management window returns to all layers.
TEST_F(TMainFormLayersTest, MenuOfEightAndDeletingTheShownLayer)
{
    TMainForm window;
    start(window);
    {
        db::Database& db = *window.session().database();
        // The layers are stored from code 9 down to 1, so the menu order can only come from the
        // codes and not from the order of insertion.
        for (int code = 9; code >= 1; --code)
            ASSERT_TRUE(storeLayer(db, code, u"Layer %1"_s.arg(code)).ok());
        // Family 3 goes onto layer 9, the layer that will be shown and then deleted.
        ASSERT_TRUE(SetSelectionLayer(db, {3}, 9, nullptr).ok());
    }
    // Reopening makes the window read the layers that were written straight to the database.
    ASSERT_TRUE(window.openDatabaseByFolder(window.session().folder()));
    db::Database& db = *window.session().database();
    const QStringList entries = layerEntries(window);
    // Only MaxLayerMenuEntries entries are listed, holding the lowest codes, so Layer 9 has no
    // menu entry.
    ASSERT_EQ(entries.size(), MaxLayerMenuEntries);
    EXPECT_EQ(entries.first(), u"&2 Layer 1"_s);
    EXPECT_EQ(entries.last(), u"&9 Layer 8"_s);

    chooseInNextChooser(u"Layer 9"_s);  // the chooser has them all
    run(window, "ChooseLayerAction");
    EXPECT_EQ(window.treeArea()->layerFilter(), 9);
    // Layer 9 is shown but has no entry of its own, so no entry carries a check mark.
    EXPECT_TRUE(layerEntries(window).filter(u" *"_s).isEmpty()) << "the shown layer has no entry to check";

    answers.results = {MessageResult::Yes};
    // Runs inside the management window: row 8 is Layer 9, and the Yes queued in answers.results
    // confirms the deletion.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TLayersForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        auto* grid = form->findChild<QTableWidget*>(u"LayerGrid"_s);
        ASSERT_EQ(grid->rowCount(), 9);
        grid->setCurrentCell(8, 0);
        form->findChild<QPushButton*>(u"DeleteButton"_s)->click();
        EXPECT_EQ(grid->rowCount(), 8);
        form->accept();
    });
    run(window, "ManageLayersAction");
    EXPECT_TRUE(answers.asked.contains(
        u"Any families currently on the \"Layer 9\" layer will be placed on the background.\nContinue?"_s));
    // Deleting the shown layer switches the view back to AllLayers, and family 3 returns to the
    // background, so no family has a layer above 0.
    EXPECT_EQ(window.treeArea()->layerFilter(), AllLayers);
    EXPECT_EQ(test::queryRows(db, u"SELECT count(*) FROM Families WHERE Layer > 0"_s), u"0"_s);
}

}  // namespace
