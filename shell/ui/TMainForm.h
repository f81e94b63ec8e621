#pragma once

#include "core/ui/RecordWindowRules.h"
#include "database/DatabaseSession.h"
#include "gedcom/GedcomImport.h"
#include "maintenance/NewDatabase.h"
#include "pictures/Scanner.h"
#include "print/ui/PrintDestination.h"
#include "records/RecordEditing.h"
#include "settings/Preferences.h"
#include "settings/RegionalSettings.h"
#include "settings/WindowPlacement.h"
#include "tree/TreeModel.h"
#include "tree/ui/TTreeArea.h"
#include "utilities/Alphabets.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QActionGroup;
class QLabel;
class QMenu;

namespace tw {

class DataForms;
struct DataFormContext;
enum class DuplicateKind;
class TreeChangeTracker;

class TPhoneticsForm;
class TTreeArea;
class TreeModel;
class TStatusForm;

// The main window: places itself as it was left, chooses and opens the
// database on its first showing, keeps the recent-database list in its
// File > Database menu, and writes the settings back when it closes.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(std::optional<QString> commandLineDatabase = std::nullopt, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Shows the window maximised or at its remembered place.
    void showAsPlaced();
    // The start-up sequence; false when the program is to end. Runs once,
    // by itself on the first showing.
    bool runStartup();
    bool isInitialised() const { return m_initialised; }

    bool openDatabaseByFolder(const QString& folder);
    DatabaseSession& session() { return *m_session; }
    Preferences& preferences() { return m_preferences; }
    TPhoneticsForm* phoneticsForm() const { return m_phonetics; }
    TTreeArea* treeArea() const { return m_treeArea; }

    // Tests answer the questions and choose databases themselves.
    void setPrompts(UserPrompts* prompts);
    void setDatabaseChoice(DatabaseChoice* choice);
    // The alphabet chooser (TAlphabetForm unless a test answers itself).
    using AlphabetChooser = std::function<std::optional<QString>(AlphabetRequirement requirement, QWidget* owner)>;
    void setAlphabetChooser(AlphabetChooser chooser) { m_alphabetChooser = std::move(chooser); }
    // A one-line text question (title, prompt, text to start with); nothing
    // on Cancel. A text input box unless a test answers itself.
    using TextQuestion =
        std::function<std::optional<QString>(const QString& title, const QString& prompt, const QString& text)>;
    void setTextQuestion(TextQuestion question) { m_textQuestion = std::move(question); }

signals:
    void startupFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void refreshDatabaseMenu();
    void updateMainCaption();
    bool systemSettingsOk();
    void readSettings();
    void writeSettings();
    void newDatabase(NewDatabaseKind kind);
    void newDatabaseWithUserFields() { newDatabase(NewDatabaseKind::WithUserFields); }
    void newCleanDatabase() { newDatabase(NewDatabaseKind::Clean); }
    void openDatabase();
    enum class NewDatabasePurpose {
        Open,          // the new database becomes current
        CopySelection  // it stays empty for the selection; the current one stays
    };
    std::optional<QString> askAndCreateNewDatabase(NewDatabasePurpose purpose, NewDatabaseKind kind);
    void copySelection();
    void mergeDatabase();
    // File > Database commands on whole database folders.
    bool leaveDatabase();
    void enterDatabase(const QString& renamedTo = {});
    void saveDatabase();
    void copyDatabase();
    void renameDatabase();
    void deleteDatabase();
    void backupDatabase();
    void restoreDatabase();
    void packDatabase();
    void repairDatabase();
    void clearDatabase();
    void editUserFields(RecordKind kind);
    void editPreferences();
    // The chart of the open database, drawn in the preferences' fonts and colours.
    void rebuildTreeArea();
    // What data forms need from this window (the main window's and those the
    // duplicates window opens).
    DataFormContext dataFormContext();
    void createDataForms();
    void applyChartChanges(const ChartChanges& changes);
    // The code for a new record, or nothing (with the reason shown).
    std::optional<qint64> newRecordCode(CodeKind kind);
    void addPerson();
    void addFamily();
    void editRecord(RecordKind kind);
    void reuseCode();
    EditingOptions editingOptions() const;
    bool treeShown() const;
    TreeChangeTracker* chartObserver() const;
    void applySnapGrid();
    QAction* addCommand(QMenu* menu, const QString& text, const QString& name, const QKeySequence& keys = {},
                        std::function<void()> run = {});
    void refreshWindowMenu();
    void cascadeDataForms();
    void setTreeAreaShown(bool shown);
    void openHelp(int topic);
    void showAbout();
    void setButtonBarShown(bool shown);
    void updateZoomCommands();
    void customiseButtonBar();
    void applyBars();
    QMenu* createSelectFamiliesMenu(QWidget* parent);
    void selectFamilies(TTreeArea::ClickMode mode, qint32 family, qint32 from, TTreeArea::SelectionChange change);
    void updateDeleteFamMenu();
    void showTreeAreaMenu(const QPoint& at);
    void goToFamily();
    // Without the start family: the first family (at start-up), or a beep.
    enum class MissingStartFamily {
        FirstFamily,
        Beep
    };
    bool goToStartFamily(MissingStartFamily missing);
    void deletePerson();
    void deleteFamilies();
    void arrangeSelection();
    void importGedcom();
    void exportGedcom();
    void removeDuplicates(DuplicateKind kind);
    // What the notes and sources windows need from this window.
    RecordWindowContext recordWindowContext();
    void openSourceDocuments();
    // The pictures or objects window of a record (modal).
    void openPictureWindow(const PicturesRequest& request, QWidget* parent);
    void openRepositories();
    // The report window, shown or hidden by File > Print, Print preview,
    // Export PDF file and the print button.
    void toggleReportForm(bool shown);
    // The search window, shown or hidden by Search > Search and its button.
    void toggleSearchForm(bool shown);
    // The small tools (TMainFormTools.cpp): the age calculator, shown or
    // hidden by its menu item and button; the modal converter, modified
    // records and death-flag windows; the alphabet chooser.
    void createAgeCalculator();
    void toggleAgeCalculator(bool shown);
    void refreshAgeCalculator();
    void showDateConverter();
    void showModifiedRecords();
    void updateDeathFlags();
    std::optional<QString> chooseAlphabet(AlphabetRequirement requirement, QWidget* owner);
    // At the end of start-up: a regional file without an alphabet gets one.
    void chooseMissingAlphabet();
    // Layers (TMainFormLayers.cpp): the Layers menu and its commands, the
    // status bar's layer panel, and the chart's current layer.
    void createLayersMenu(QMenu* layers);
    enum class SelectionOnSwitch {
        Clear,
        Keep
    };
    void LayerSel1Click(int layer, SelectionOnSwitch selection = SelectionOnSwitch::Clear);
    void SetStatusLayer();
    void RefreshLayerMenu();
    void ScrollToCurrentLayer();
    void SetOpenFormLayers();
    void updateLayerCommands();
    void useSelectionAsNewLayer();
    void moveSelectionToLayer();
    void removeSelectionFromLayer();
    void chooseSelectionsLayer();
    void chooseLayer();
    void manageLayers();
    // The layer chooser under a caption: the chosen value, or nothing.
    std::optional<int> askLayer(const QString& caption);
    // Puts the selected families on a layer under the status window.
    bool setSelectionLayer(qint64 layer, const QString& text);
    QWidget* printDialogParent();
    void printerSetup();
    void pageSetup();
    std::optional<PdfChoice> askPdfOptions(const QString& file, const QString& title);
    // The general source of a GEDCOM import, described in the citation
    // window; nothing when the user left it empty.
    std::optional<GeneralSource> chooseImportSource();
    // The Tree Area Control and the family summary (TMainFormNavigation.cpp):
    // the Control is shown while "Tree Area" and "Tree Area Control" are
    // both checked; its place and that check are kept in the settings.
    void createNavigation();
    void toggleNavControl(bool checked);
    void updateNavControlShown();
    void readNavigatorSettings();
    void writeNavigatorSettings();
    void showFamilySummary(qint32 family, const QPoint& at);

    std::optional<QString> m_commandLineDatabase;
    SettingsEnvironment m_environment;
    Preferences m_preferences;
    RegionalSettings m_regional;
    QString m_regionalFile;
    WindowPlacement m_placement;
    std::unique_ptr<UserPrompts> m_ownPrompts;
    std::unique_ptr<DatabaseChoice> m_ownChoice;
    UserPrompts* m_prompts = nullptr;
    DatabaseChoice* m_choice = nullptr;
    std::unique_ptr<DatabaseSession> m_session;

    QLabel* m_status = nullptr;
    QLabel* m_zoomPanel = nullptr;
    QLabel* m_selectionPanel = nullptr;
    QAction* m_deleteFamilyAction = nullptr;
    QAction* m_moveSelectionAction = nullptr;
    QAction* m_arrangeSelectionAction = nullptr;
    QAction* m_startFamilyAction = nullptr;
    QAction* m_snapAction = nullptr;
    QAction* m_treeAreaAction = nullptr;
    QAction* m_normalAction = nullptr;
    QAction* m_zoomInAction = nullptr;
    QMenu* m_windowMenu = nullptr;
    QAction* m_buttonBarAction = nullptr;
    QAction* m_statusBarAction = nullptr;
    class MainButtonBar* m_buttonBar = nullptr;
    TTreeArea* m_treeArea = nullptr;
    std::unique_ptr<TreeModel> m_treeModel;
    FamRectStyle m_treeStyle;
    std::unique_ptr<TreeChangeTracker> m_chartTracker;  // keeps the chart in step with deletes
    DataForms* m_dataForms = nullptr;
    QMenu* m_databaseMenu = nullptr;
    TPhoneticsForm* m_phonetics = nullptr;      // made once, shown when asked for
    class TReportForm* m_reportForm = nullptr;  // made when first asked for, then kept
    QAction* m_printAction = nullptr;
    class TSearchForm* m_searchForm = nullptr;  // made when first asked for, then kept
    std::unique_ptr<Scanner> m_scanner;         // opened when a picture window first needs it
    QAction* m_searchAction = nullptr;
    AlphabetChooser m_alphabetChooser;
    class TAgeCalcForm* m_ageCalc = nullptr;  // made at start, shown when asked for
    QAction* m_ageCalcAction = nullptr;
    class TNavControl* m_navControl = nullptr;  // made at start, shown when asked for
    QAction* m_navControlAction = nullptr;
    class TFamSummary* m_famSummary = nullptr;
    TStatusForm* m_statusForm = nullptr;
    QMenu* m_layersMenu = nullptr;
    QActionGroup* m_layerGroup = nullptr;  // the entries that choose the current layer
    QList<QAction*> m_layerEntries;        // the layers' own entries, after the fixed ones
    QAction* m_newLayerAction = nullptr;
    QAction* m_moveToLayerAction = nullptr;
    QAction* m_removeFromLayerAction = nullptr;
    QAction* m_selectionsLayerAction = nullptr;
    QAction* m_chooseLayerAction = nullptr;
    class LayerStatusPanel* m_layerPanel = nullptr;
    TextQuestion m_textQuestion;
    std::optional<QStringList> m_ldsTemples;  // the temple list, read once per run
    bool m_startupBegun = false;
    bool m_initialised = false;
};

// The " &Window" menu's entries for the open data windows, newest first.
QStringList windowMenuEntries(const QStringList& captions);

}  // namespace tw
