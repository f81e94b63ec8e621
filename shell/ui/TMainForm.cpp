/*
 * Main window of the program: it builds the status bar, the tree area, the menus and the button
 * bar, then waits for its first show to run start-up. Start-up checks the screen, reads the
 * program and regional settings, and hands a SessionContext to a DatabaseSession that opens a
 * database; only after that does the window build the chart and the data forms and enable the menu
 * bar. Most handlers read the same shared state: m_session for the database, m_treeModel and
 * m_treeArea for the chart, and m_preferences and m_regional for options. Record edits reach the
 * chart through chartObserver(), a TreeChangeTracker, and applyChartChanges(), which repaints the
 * damaged areas. Closing writes settings back only if start-up finished.
 */
#include "shell/ui/TMainForm.h"

#include "core/DateConfigSettings.h"
#include "core/DateFields.h"
#include "core/db/Query.h"
#include "core/ProgramInfo.h"
#include "core/RecordLinks.h"
#include "core/Schema.h"
#include "core/ui/TPhoneticsForm.h"
#include "core/ui/TQueryWithSquashForm.h"
#include "core/ui/TReUseForm.h"
#include "database/ui/TDatabaseForm.h"
#include "database/ui/TErrorHelpForm.h"
#include "gedcom/GedcomImport.h"
#include "maintenance/Duplicates.h"
#include "records/FamilyDeletion.h"
#include "records/ui/DataForms.h"
#include "records/ui/TDataForm.h"
#include "records/ui/TDelFamForm.h"
#include "records/ui/TRecordPickers.h"
#include "records/ui/TUDFForm.h"
#include "reports/ui/TReportForm.h"
#include "search/ui/TSearchForm.h"
#include "settings/AppPaths.h"
#include "shell/PrefsRules.h"
#include "shell/ui/MainButtonBar.h"
#include "shell/ui/ScreenEnvironment.h"
#include "shell/ui/TCustomButtonForm.h"
#include "shell/ui/TPrefsForm.h"
#include "tree/FamilyGraph.h"
#include "tree/FamilyPlacement.h"
#include "tree/Layers.h"
#include "tree/RowSpacing.h"
#include "tree/TreeChangeTracker.h"
#include "tree/TreeModel.h"
#include "tree/TreeSelection.h"
#include "tree/ui/TTreeArea.h"
#include "utilities/ui/TAgeCalcForm.h"
#include "widgets/ui/THelpForm.h"
#include "widgets/ui/TStatusForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <tuple>

namespace tw {

namespace {

// The chooser window as the session's way to ask for a database.
class ChooserWindow : public DatabaseChoice {
public:
    // The owner is only borrowed; it becomes the parent of each chooser dialog this object opens.
    explicit ChooserWindow(QWidget* owner)
        : m_owner(owner)
    {}
    // A new modal TDatabaseForm is built for each request, and the four arguments are passed to it
    // in the same order; its result is returned as it is.
    std::optional<QString> chooseDatabase(const QString& caption, ChooserMode mode, const QString& message,
                                          const QString& current) override
    {
        TDatabaseForm form(m_owner);
        return form.choose({caption, mode, message, current});
    }

private:
    // This is not owned. The main form creates this object with itself as owner and keeps it in
    // m_ownChoice, so the owner outlives it.
    QWidget* m_owner;
};

}  // namespace

// Preferences and placement start as defaults built from the screen environment, so the window has
// usable values even when no settings file loads. No database is opened here; that waits for
// runStartup().
TMainForm::TMainForm(std::optional<QString> commandLineDatabase, QWidget* parent)
    : QMainWindow(parent)
    , m_commandLineDatabase(std::move(commandLineDatabase))
    , m_environment(screenEnvironment())
    , m_preferences(m_environment)
    , m_placement(m_environment)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tarwell Pro V3"));
    // The starting text matches what the zoomChanged handler writes at a zoom of 100.
    m_zoomPanel = new QLabel(QStringLiteral(" Zoom: 100%"), this);
    m_zoomPanel->setObjectName(QStringLiteral("ZoomPanel"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("DatabaseStatusLabel"));
    m_selectionPanel = new QLabel(QStringLiteral(" Selected:"), this);
    m_selectionPanel->setObjectName(QStringLiteral("SelectionPanel"));
    // The stretch factors are 0, 1 and 2: the zoom panel keeps its natural width, and the
    // selection panel gets twice as much of the spare width as the database path label.
    statusBar()->addWidget(m_zoomPanel);
    statusBar()->addWidget(m_status, 1);
    statusBar()->addWidget(m_selectionPanel, 2);
    // The model has to exist before the tree area's signals are connected, because the handlers
    // below dereference it.
    m_treeModel = std::make_unique<TreeModel>();
    m_treeArea = new TTreeArea(this);
    setCentralWidget(m_treeArea);
    // Data forms only exist once a database has been opened (rebuildTreeArea creates them), so a
    // double-click before that does nothing.
    connect(m_treeArea, &TTreeArea::familyDoubleClicked, this, [this](qint32 family) {
        if (m_dataForms)
            m_dataForms->openFamily(family);
    });
    // For example, a zoom of "150" shows " Zoom: 150%". The zoom commands are re-evaluated on
    // every change, because "Normal" and "Zoom in" depend on the factor.
    connect(m_treeArea, &TTreeArea::zoomChanged, this, [this](const QString& zoom) {
        m_zoomPanel->setText(QStringLiteral(" Zoom: ") + zoom + u'%');
        updateZoomCommands();
    });
    connect(m_treeArea, &TTreeArea::familiesMoved, this, [this](const QList<qint32>& families) {
        // Dragged families have their new rectangle places written to the database right away; a
        // failed write is reported and the chart is left as drawn.
        if (db::Database* db = m_session->database())
            if (Status s = StoreFamRectPlaces(*db, *m_treeModel, families); !s)
                m_prompts->tell(s.message(), MessageKind::Error);
    });
    // Each change of selection relabels the delete command, updates the selection panel and
    // updates the layer commands.
    connect(m_treeArea, &TTreeArea::selectionChanged, this, &TMainForm::updateDeleteFamMenu);
    connect(m_treeArea, &TTreeArea::walkRequested, this, &TMainForm::selectFamilies);
    connect(m_treeArea, &TTreeArea::contextMenuRequested, this, &TMainForm::showTreeAreaMenu);
    m_phonetics = new TPhoneticsForm(this);
    m_statusForm = new TStatusForm(this);
    // These defaults are used until setPrompts() or setDatabaseChoice() replace the borrowed
    // pointers. The owned objects stay alive either way.
    m_ownPrompts = std::make_unique<MessageBoxPrompts>(this);
    m_ownChoice = std::make_unique<ChooserWindow>(this);
    m_prompts = m_ownPrompts.get();
    m_choice = m_ownChoice.get();
    m_buttonBar = new MainButtonBar(this);
    // A right-click on the button bar builds a short-lived menu on the stack; exec() blocks until
    // the menu closes.
    connect(m_buttonBar, &MainButtonBar::menuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("&Hide"), this, [this] { setButtonBarShown(false); });
        menu.addAction(QStringLiteral("&Customise..."), this, &TMainForm::customiseButtonBar);
        menu.exec(at);
    });
    // The menus must be built before start-up, because applyBars() and rebuildTreeArea() set the
    // checked state of the actions stored here.
    createMenus();
    createAgeCalculator();
    createNavigation();
    // The error help window has no help viewer of its own, so its help requests are routed to this
    // window's openHelp().
    TErrorHelpForm::setHelpHandler([this](int topic) { openHelp(topic); });

    // The placement the window had when it was last closed.
    if (Result<WindowPlacement> placement = WindowPlacement::load(AppPaths::windowSettingsFile(), m_environment))
        m_placement = *placement;
    // Without a screen, a 1024x768 desktop is assumed. The saved normal geometry is then fitted
    // onto the available area.
    const QRect desktop = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    setGeometry(m_placement.normalGeometryOn(desktop));
    // Until the database is open, only the start-up runs.
    menuBar()->setEnabled(false);
}

TMainForm::~TMainForm() = default;

// The caller keeps ownership and must keep the object alive while it is used. runStartup() copies
// the pointer into the session context, so it only reaches the session if set before start-up.
void TMainForm::setPrompts(UserPrompts* prompts)
{
    m_prompts = prompts;
}
// The same rule as for prompts applies: the pointer is borrowed and is copied into the session
// context at start-up.
void TMainForm::setDatabaseChoice(DatabaseChoice* choice)
{
    m_choice = choice;
}

// This restores the maximised state recorded by writeSettings() at the last close.
void TMainForm::showAsPlaced()
{
    if (m_placement.maximized())
        showMaximized();
    else
        show();
}

// Start-up runs only once, after the first show. It is queued with a zero-delay timer so the
// window is on screen and the event loop is running before the modal dialogs of start-up appear.
// If start-up fails, the window closes; closeEvent then skips saving, because m_initialised is
// still false.
void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_startupBegun)
        return;
    m_startupBegun = true;
    QTimer::singleShot(0, this, [this] {
        const bool ok = runStartup();
        emit startupFinished(ok);
        if (!ok)
            close();
    });
}

// The check passes only when both dimensions meet the minimum. For example, 1024x600 passes
// without a question, while 800x599 asks the user, and the user's answer becomes the result. When
// no screen is found, the 1024x768 fallback always passes.
bool TMainForm::systemSettingsOk()
{
    const QSize size = screen() ? screen()->size() : QSize(1024, 768);
    if (size.width() >= 800 && size.height() >= 600)
        return true;
    return m_prompts->confirm(QStringLiteral("Tarwell Pro V3 has detected that your screen size is set at %1x%2. The "
                                             "program should be run with a screen size of at least 800x600. Use "
                                             "your desktop's display settings to change the screen size.\n\n"
                                             "Continue running Tarwell Pro V3 anyway?")
                                  .arg(size.width())
                                  .arg(size.height()));
}

// If the program settings fail to load, the defaults from the constructor stay in place and the
// user gets a warning.
void TMainForm::readSettings()
{
    if (Result<Preferences> prefs = Preferences::load(AppPaths::programSettingsFile(), m_environment))
        m_preferences = *prefs;
    else
        m_prompts->tell(prefs.message(), MessageKind::Warning);
    // The regional file is named by a preference, so it can only be resolved after the preferences
    // have loaded.
    m_regionalFile = AppPaths::regionalSettingsFile(m_preferences.text(SettingKey::RegionalFile));
    // A regional file that fails to load is passed over without a message, and m_regional keeps
    // its current values.
    if (Result<RegionalSettings> regional = RegionalSettings::load(m_regionalFile, RegionalLoad::Startup))
        m_regional = *regional;
    // The beep setting and the bars are applied here, so they reflect the settings that were just
    // loaded.
    TErrorHelpForm::setBeepEnabled(m_preferences.flag(SettingKey::ErrorSound));
    applyBars();
}

// A second call after a successful start-up returns true at once without reopening anything. The
// order matters: screen check, then settings, then the session, then the chart.
bool TMainForm::runStartup()
{
    if (m_initialised)
        return true;
    if (!systemSettingsOk())
        return false;
    readSettings();

    // The context passes borrowed pointers to the session. They point at members of this window,
    // which owns the session through m_session and so outlives it.
    SessionContext context;
    context.preferences = &m_preferences;
    context.prompts = m_prompts;
    context.chooser = m_choice;
    context.progress = m_statusForm;
    context.dataRoot = AppPaths::dataRoot();
    context.sampleDatabase = AppPaths::sampleDatabaseFolder();
    // A new database takes its locale from the regional settings loaded just above.
    context.newDatabaseLocale = m_regional.integer(SettingKey::LocaleId);
    context.dates = dateConfigFrom(m_regional);
    // A converted database gets its descriptions and search fields rebuilt,
    // by the preferences of the moment.
    context.conversionSteps.updateDescriptions = [this](db::Database& db, Progress* progress) {
        // The rules are built when the step runs, not when the lambda is made, so they reflect the
        // preferences at that moment. Family descriptions are rebuilt only if the person
        // descriptions succeeded; otherwise the failing status is returned.
        const RecordRulesConfig rules = recordRulesConfig(m_preferences, m_regional);
        Status s = RebuildPersonDescriptions(db, rules, progress);
        return s ? RebuildFamilyDescriptions(db, rules, progress) : s;
    };
    context.conversionSteps.updatePersonSearchFields = [this](db::Database& db, Progress* progress) {
        return RebuildPersonSearchFields(db, recordRulesConfig(m_preferences, m_regional), progress);
    };
    // The sample database is filled by importing a sample family under the current record rules,
    // with progress shown on the status form.
    context.fillSampleDatabase = [this](const QString& folder) {
        return importSampleFamily(folder, recordRulesConfig(m_preferences, m_regional), m_statusForm);
    };
    m_session = std::make_unique<DatabaseSession>(context);
    // Any result other than Opened counts as a failed start-up, and the showEvent handler closes
    // the window.
    if (m_session->startup(m_commandLineDatabase) != DatabaseSession::Startup::Opened)
        return false;

    // This is set only after a database is open; closeEvent relies on it to decide whether there
    // are settings to save.
    m_initialised = true;
    menuBar()->setEnabled(true);
    // The database menu needs the session's folder to disable the entry for the database that is
    // already open, so it is refreshed only now.
    refreshDatabaseMenu();
    updateMainCaption();
    rebuildTreeArea();
    readNavigatorSettings();
    chooseMissingAlphabet();
    return true;
}

// Without an open database, nothing happens. The function builds the family rectangles and links
// from the tree font's metrics, applies colours, picks where the chart opens, then creates a new
// change tracker and new data forms bound to this database.
void TMainForm::rebuildTreeArea()
{
    db::Database* db = m_session ? m_session->database() : nullptr;
    if (!db)
        return;
    const FontSpec fontSettings = m_preferences.font(SettingKey::FontTreeArea);
    const QFont font = toQFont(fontSettings);
    const QFontMetrics metrics(font);
    FamRectStyle style;
    style.fullNames = m_preferences.flag(SettingKey::FamRectFullNames);
    style.marriageYear = m_preferences.flag(SettingKey::FamRectMarriageYear);
    // Line heights come from the font's height, and the width reference is the advance of a fixed
    // sample text. The name and year flags choose the rectangle layout.
    style.metrics =
        CalcFamRectAttrs(metrics.height(), metrics.height(), metrics.horizontalAdvance(QStringLiteral("Wm. 8888W")),
                         style.fullNames ? FamRectNames::Full : FamRectNames::Surnames,
                         style.marriageYear ? FamRectYear::Shown : FamRectYear::Hidden);
    // The metrics are captured by value, so the width function stays valid after this function
    // returns and the local metrics are gone.
    style.textWidth = [metrics](const QString& text) {
        return metrics.horizontalAdvance(text);
    };
    style.phrases = m_regional.phrases();
    // If the rectangles fail, the error is reported and the links step is skipped; only one
    // message is shown either way.
    if (Status s = m_treeModel->createAllFamRects(*db, style, m_statusForm); !s)
        m_prompts->tell(s.message(), MessageKind::Error);
    else if (Status l = m_treeModel->createAllBlobLinks(*db); !l)
        m_prompts->tell(l.message(), MessageKind::Error);
    auto colour = [this](SettingKey key) {
        return toQColor(m_preferences.colour(key));
    };
    TreeAreaColours colours;
    colours.background = colour(SettingKey::ColourTreeArea);
    colours.famRect = colour(SettingKey::ColourFamRect);
    colours.highlighted = colour(SettingKey::ColourFamHiLite);
    colours.border = colour(SettingKey::ColourFamRectLine);
    colours.male = colour(SettingKey::ColourMale);
    colours.female = colour(SettingKey::ColourFemale);
    colours.text = toQColor(fontSettings.colour);
    // The layer contrast is passed through as a plain integer from the preferences.
    colours.contrast = m_preferences.integer(SettingKey::LayerContrast);
    m_treeArea->setFont(font);
    m_treeArea->setColours(colours);
    m_treeArea->setModel(m_treeModel.get(), style);
    // The style is kept so that hiding the tree area and the change tracker can reuse it without
    // measuring again.
    m_treeStyle = style;
    // Where the chart opens: the start family, else the place last viewed
    // (when chosen), else the first family.
    DatabaseSettings& settings = m_session->settings();
    // The origin is reset first, so a failed jump to the start family does not leave the previous
    // database's view.
    m_treeArea->setOrigin(StartOrigin, StartOrigin);
    bool placed = false;
    bool isSet = false;
    // Empty or non-numeric text leaves isSet false and no jump is tried. Text such as "12" tries
    // family 12, and placed stays false if that family is not found.
    if (const qint64 start = settings.text(SettingKey::StartFamily).toLongLong(&isSet); isSet)
        placed = m_treeArea->goToFamily(qint32(start));
    // When StartRandom is off, the saved origin is used at 100% zoom, and this counts as placed
    // even if the saved values are 0.
    if (!placed && !settings.flag(SettingKey::StartRandom)) {
        m_treeArea->setZoomPercent(QStringLiteral("100"));
        m_treeArea->setOrigin(clampToPlane(settings.integer(SettingKey::OldOriginX), 0),
                              clampToPlane(settings.integer(SettingKey::OldOriginY), 0));
        placed = true;
    }
    // This tries the start family again and then the family with the lowest code; if neither can
    // be reached, the view stays at StartOrigin.
    if (!placed)
        goToStartFamily(MissingStartFamily::FirstFamily);
    // The tracker is bound to this model, this database and this style, so it is rebuilt after
    // every setModel().
    m_chartTracker = std::make_unique<TreeChangeTracker>(*m_treeModel, *db, m_treeStyle);
    // The data forms capture the database pointer when they are built, so they are recreated for
    // each database.
    createDataForms();
    RefreshLayerMenu();
    // The layer filter is reset to all layers, so every rectangle of the new chart is visible.
    LayerSel1Click(AllLayers);
    m_snapAction->setChecked(m_preferences.flag(SettingKey::GridOn));
    applySnapGrid();
    updateDeleteFamMenu();
    updateZoomCommands();
}

// When the grid is off, 0 is passed in place of the spacing.
void TMainForm::applySnapGrid()
{
    m_treeArea->setSnapGrid(m_preferences.flag(SettingKey::GridOn) ? m_preferences.integer(SettingKey::GridSpacing)
                                                                   : 0);
}

// Each entry only switches the tree area's click mode. The menu belongs to the given parent;
// createMenus() finds it again by its object name.
QMenu* TMainForm::createSelectFamiliesMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("Se&lect families"), parent);
    menu->setObjectName(QStringLiteral("SelectFamiliesMenu"));
    const std::pair<QString, TTreeArea::ClickMode> modes[] = {
        {QStringLiteral("&Descendants"), TTreeArea::ClickMode::Descendants},
        {QStringLiteral("&Ancestors"), TTreeArea::ClickMode::Ancestors},
        {QStringLiteral("Direct &line"), TTreeArea::ClickMode::LineFrom}};
    for (const auto& [text, mode] : modes)
        menu->addAction(text, this, [this, mode = mode] { m_treeArea->setClickMode(mode); });
    return menu;
}

// The whole family graph is loaded from the database on each call. If loading fails, the error is
// reported and the selection stays as it was.
void TMainForm::selectFamilies(TTreeArea::ClickMode mode, qint32 family, qint32 from, TTreeArea::SelectionChange change)
{
    db::Database* db = m_session->database();
    if (!db)
        return;
    Result<FamilyGraph> graph = FamilyGraph::load(*db);
    if (!graph) {
        m_prompts->tell(graph.error().message, MessageKind::Error);
        return;
    }
    // Any mode other than Descendants or Ancestors takes the direct line from the "from" family to
    // the clicked one.
    const QList<qint64> families = mode == TTreeArea::ClickMode::Descendants ? graph->descendants(family)
                                   : mode == TTreeArea::ClickMode::Ancestors ? graph->ancestors(family)
                                                                             : graph->directLine(from, family);
    TreeSelection* selection = m_treeArea->selection();
    if (change == TTreeArea::SelectionChange::Replace)
        selection->clear();
    // Families with no rectangle, or on a layer outside the current filter, are left out, so only
    // visible rectangles are selected.
    for (qint64 f : families)
        if (const TFamRect* r = m_treeModel->famRect(qint32(f)); r && FamRectIsOnLayer(*r, m_treeArea->layerFilter()))
            selection->add(qint32(f));
    m_treeArea->showSelectionChanges();
}

// The selection count drives the command label, which commands are enabled, and the panel text.
// For example, one family with code 12 and no description shows " Selected: F12", and three
// families show " Selected: 3 families".
void TMainForm::updateDeleteFamMenu()
{
    const TreeSelection* selection = m_treeArea->selection();
    const int count = selection ? int(selection->codes().size()) : 0;
    m_deleteFamilyAction->setText(count > 1 ? QStringLiteral("Delete families") : QStringLiteral("Delete family"));
    m_moveSelectionAction->setEnabled(count > 0);
    m_arrangeSelectionAction->setEnabled(count > 0 && treeShown());
    QString text = QStringLiteral(" Selected:");
    if (count == 1) {
        db::Database* db = m_session ? m_session->database() : nullptr;
        // The database is queried only for a single selection. Without a database, a null value
        // stands in, which leads to the code form of the text.
        Result<db::DbValue> description =
            db ? db::Query::scalar(*db, QStringLiteral("SELECT Description FROM Families WHERE Code = ?"),
                                   {qint64(selection->codes().first())})
               : Result<db::DbValue>(db::DbValue());
        // A failed query or a null description falls back to "F" followed by the code.
        text += u' ' + (description && !description->isNull() ? description->toString()
                                                              : QStringLiteral("F%1").arg(selection->codes().first()));
    } else if (count > 1) {
        text += QStringLiteral(" %1 families").arg(count);
    }
    m_selectionPanel->setText(text);
    // The start-family command stays enabled before a session exists; after that, it needs a
    // non-empty start-family setting.
    m_startFamilyAction->setEnabled(!m_session || !m_session->settings().text(SettingKey::StartFamily).isEmpty());
    updateLayerCommands();
}

// The menu is rebuilt on every right-click. Its entries take their enabled state from the matching
// menu-bar actions, so both stay in step.
void TMainForm::showTreeAreaMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Sele&ct all"), this, [this] { m_treeArea->selectAll(); });
    // The submenu is parented to the stack menu, so it is destroyed with it when this function
    // returns.
    menu.addMenu(createSelectFamiliesMenu(&menu));
    menu.addAction(QStringLiteral("&Move selection"), this,
                   [this] { m_treeArea->setClickMode(TTreeArea::ClickMode::PlaceSelection); })
        ->setEnabled(m_treeArea->selection() && !m_treeArea->selection()->isEmpty());
    menu.addAction(QStringLiteral("Arrange selection by &generation"), this, &TMainForm::arrangeSelection)
        ->setEnabled(m_arrangeSelectionAction->isEnabled());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Choose &selection's layer"), this, &TMainForm::chooseSelectionsLayer)
        ->setEnabled(m_selectionsLayerAction->isEnabled());
    menu.addAction(QStringLiteral("&Choose layer..."), this, &TMainForm::chooseLayer);
    menu.addAction(QStringLiteral("All &layers"), this, [this] { LayerSel1Click(AllLayers); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Go to family..."), this, &TMainForm::goToFamily);
    menu.addAction(QStringLiteral("Go to start &family"), this, [this] { goToStartFamily(MissingStartFamily::Beep); })
        ->setEnabled(m_startFamilyAction->isEnabled());
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Normal view"), this, [this] { m_treeArea->setZoomPercent(QStringLiteral("100")); })
        ->setEnabled(m_treeArea->view().zoomFactor != 1.0f);
    menu.addAction(QStringLiteral("Zoom &out"), this, [this] { m_treeArea->zoom(ZoomDirection::Out); });
    menu.addAction(QStringLiteral("Zoom &in"), this, [this] { m_treeArea->zoom(ZoomDirection::In); })
        ->setEnabled(m_treeArea->view().zoomFactor > 1.0f);
    menu.exec(at);
}

// The picker lists only families that pass the current layer filter. Cancelling it leaves the view
// unchanged.
void TMainForm::goToFamily()
{
    db::Database* db = m_session->database();
    if (!db)
        return;
    TFamilySelForm picker(*db, m_preferences, m_prompts, m_treeArea->layerFilter(), this);
    picker.setCaption(QStringLiteral("Select family to go to"));
    if (const std::optional<qint64> family = picker.choose())
        m_treeArea->goToFamily(qint32(*family));
}

// The result is true only if the view moved. The start family is tried first. With FirstFamily,
// the lowest family code is tried next; an empty Families table gives a null minimum and so false.
// With Beep, a failure makes a sound.
bool TMainForm::goToStartFamily(MissingStartFamily missing)
{
    db::Database* db = m_session->database();
    if (!db)
        return false;
    bool ok = false;
    const qint64 start = m_session->settings().text(SettingKey::StartFamily).toLongLong(&ok);
    if (ok && m_treeArea->goToFamily(qint32(start)))
        return true;
    if (missing == MissingStartFamily::FirstFamily) {
        // min(Code) returns one row even when the table is empty, so the null check is what
        // catches the no-families case.
        Result<db::DbValue> first = db::Query::scalar(*db, QStringLiteral("SELECT min(Code) FROM Families"));
        if (first && !first->isNull() && m_treeArea->goToFamily(qint32(first->toInt())))
            return true;
    }
    if (missing == MissingStartFamily::Beep)
        QApplication::beep();
    return false;
}

void TMainForm::deletePerson()
{
    db::Database* db = m_session->database();
    if (!db)
        return;
    TPersonSelForm picker(*db, m_preferences, m_prompts, m_treeArea->layerFilter(), this);
    picker.setCaption(QStringLiteral("Select person to delete"));
    const std::optional<qint64> person = picker.choose();
    if (!person)
        return;
    // The confirm flag is passed to ConfirmDelete and is stored back afterwards, so whatever value
    // it holds after the dialog is kept.
    bool confirm = m_preferences.flag(SettingKey::ConfirmDeletions);
    const BoxSound sound = m_preferences.flag(SettingKey::ErrorSound) ? BoxSound::Beep : BoxSound::Silent;
    if (!ConfirmDelete(this, QStringLiteral("person"), confirm, sound))
        return;
    m_preferences.setFlag(SettingKey::ConfirmDeletions, confirm);
    // The chart observer keeps the rectangles in step while the record is deleted; while the tree
    // is hidden it is null and the chart is left alone.
    if (Status s = DeleteRecord(*db, *person, RecordKind::Person, editingOptions().rules, chartObserver()); !s)
        m_prompts->tell(s.message(), MessageKind::Error);
    // Empty changes still flush the tracker's collected status and damaged areas to the screen.
    applyChartChanges({});
    if (m_dataForms)
        m_dataForms->refreshAll();
}

// The families come from the current selection, or else from a picker when nothing is selected.
// The dialog chooses whether parents and children go too, and the wait cursor is shown while the
// deletion runs.
void TMainForm::deleteFamilies()
{
    db::Database* db = m_session->database();
    if (!db)
        return;
    TreeSelection* selection = m_treeArea->selection();
    QList<qint64> families;
    TDelFamForm ask(this);
    if (selection && !selection->isEmpty()) {
        for (qint32 f : selection->codes())
            families << f;
        // The label text depends on how many families are selected.
        ask.prepare(TDelFamForm::selectionLabel(int(families.size())));
    } else {
        TFamilySelForm picker(*db, m_preferences, m_prompts, m_treeArea->layerFilter(), this);
        picker.setCaption(QStringLiteral("Select family to delete"));
        const std::optional<qint64> family = picker.choose();
        if (!family)
            return;
        families << *family;
        ask.prepare(QStringLiteral("You are about to delete family F%1").arg(*family));
    }
    if (ask.exec() != QDialog::Accepted)
        return;
    // The cursor is restored straight after the call, before any error message, so the message box
    // does not show a wait cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Every chosen family is dealt with, found or not, so this always ends.
    const Status s = DeleteFamilies(*db, families, {ask.withParents(), ask.withChildren()}, editingOptions().rules,
                                    chartObserver(), &m_session->settings());
    QGuiApplication::restoreOverrideCursor();
    if (!s)
        m_prompts->tell(s.message(), MessageKind::Error);
    // Selected families may no longer exist, so the selection box is recomputed from what remains.
    if (selection)
        selection->refreshBox();
    applyChartChanges({});
    updateDeleteFamMenu();
    if (m_dataForms)
        m_dataForms->refreshAll();
}

// A fresh value is built on every call, so each edit sees the current preferences, the current
// tree visibility and today's date under the current date rules.
EditingOptions TMainForm::editingOptions() const
{
    EditingOptions options;
    options.rules = recordRulesConfig(m_preferences, m_regional);
    options.sortChildrenAndMarriages = m_preferences.flag(SettingKey::SortChildren);
    options.wifeAliases = m_preferences.flag(SettingKey::WifeAlias);
    options.deadOnDeathOrBurial = m_preferences.flag(SettingKey::FlagDead);
    options.treeShown = treeShown();
    options.today = TodayGenDate(QDate::currentDate(), options.rules.dates.rules);
    return options;
}

// The functors capture this and read the window's state when they are called. The database and
// settings pointers, however, are fixed when the context is built, which is why createDataForms()
// runs again for each database.
DataFormContext TMainForm::dataFormContext()
{
    DataFormContext context;
    context.db = m_session->database();
    context.prefs = &m_preferences;
    context.databaseSettings = &m_session->settings();
    context.prompts = m_prompts;
    context.options = [this] {
        return editingOptions();
    };
    context.chartObserver = [this] {
        return chartObserver();
    };
    context.layerFilter = [this] {
        return m_treeArea->layerFilter();
    };
    context.switchLayer = [this](int layer) {
        LayerSel1Click(layer);
    };
    context.goToFamily = [this](qint64 family) {
        return m_treeArea->goToFamily(qint32(family));
    };
    context.formBase = [this] {
        return m_treeArea->mapToGlobal(QPoint(0, 0));
    };
    context.openPictures = [this](const PicturesRequest& request, QWidget* parent) {
        openPictureWindow(request, parent);
    };
    // A clicked value is offered to the age calculator only while it is visible; otherwise it is
    // dropped.
    context.clickedValue = [this](const QString& text) {
        if (m_ageCalc && m_ageCalc->isVisible())
            m_ageCalc->TakeClickedValue(text);
    };
    return context;
}

void TMainForm::createDataForms()
{
    // The previous forms are destroyed before the new set is made, so no form is left bound to
    // another database. Deleting a null pointer does nothing on the first call.
    delete m_dataForms;
    m_dataForms = new DataForms(dataFormContext(), this);
    // A delete has already kept the model in step; a save says what changed.
    connect(m_dataForms, &DataForms::chartChanged, this, &TMainForm::applyChartChanges);
    connect(m_dataForms, &DataForms::chartChanged, this, &TMainForm::refreshAgeCalculator);
    // The form set changed but reports no detail, so an empty change list is applied to flush the
    // tracker.
    connect(m_dataForms, &DataForms::formsChanged, this, [this] { applyChartChanges({}); });
    connect(m_dataForms, &DataForms::helpRequested, this, &TMainForm::openHelp);
    // Another database may hold another person under the calculator's code.
    refreshAgeCalculator();
}

bool TMainForm::treeShown() const
{
    // Before the menus exist, the action is null and the tree counts as shown.
    return !m_treeAreaAction || m_treeAreaAction->isChecked();
}

TreeChangeTracker* TMainForm::chartObserver() const
{
    // A hidden chart has no rectangles to keep in step; it is built afresh
    // when shown again.
    return treeShown() ? m_chartTracker.get() : nullptr;
}

// Without a database, or while the tree is hidden, nothing happens. Otherwise it marks the changed
// families for redraw, places each new family, then reports the tracker's collected status and
// repaints the damaged areas.
void TMainForm::applyChartChanges(const ChartChanges& changes)
{
    db::Database* db = m_session->database();
    if (!db || !chartObserver())
        return;
    // Dropped links are reported per person, so the tracker can remove the blob links drawn for
    // that person.
    for (qint64 person : changes.peopleLinksDropped)
        m_chartTracker->personLinksDropped(person);
    for (qint64 family : changes.newFamilies)
        m_chartTracker->familyNeedsRedraw(family);
    for (qint64 family : changes.familiesToSketch)
        m_chartTracker->familyNeedsRedraw(family);
    // A new family goes next to its relatives, or into the middle of the view.
    const int grid = m_preferences.flag(SettingKey::GridOn) ? m_preferences.integer(SettingKey::GridSpacing) : 60;
    // Without snapping, a spacing of 60 is used; with GridOn and a spacing of 20, new families are
    // placed on a 20 grid. A new family is marked for redraw once with the others and again after
    // its move.
    for (qint64 family : changes.newFamilies) {
        const TreeView::LongPoint at = NewFamilyPosition(*db, *m_treeModel, family, m_treeArea->view(), grid);
        // A family that cannot be moved is reported and skipped, and the remaining new families
        // are still placed.
        if (Status s = MoveFamilyTo(*db, family, at); !s) {
            m_prompts->tell(s.message(), MessageKind::Error);
            continue;
        }
        m_chartTracker->familyNeedsRedraw(family);
    }
    // The tracker collects a status across the changes, so any failure is reported once here.
    if (const Status s = m_chartTracker->takeStatus(); !s)
        m_prompts->tell(s.message(), MessageKind::Error);
    // Only the collected damaged areas are invalidated, not the whole tree area.
    m_treeArea->invalidateLong(m_chartTracker->takeDamage());
}

// Both a database and data forms are needed, since the new code is always opened in a data form.
// Whether codes are re-used follows the record rules.
std::optional<qint64> TMainForm::newRecordCode(CodeKind kind)
{
    db::Database* db = m_session->database();
    if (!db || !m_dataForms)
        return std::nullopt;
    Result<qint64> code = NextCode(*db, kind, editingOptions().rules.reuseCodes);
    if (!code) {
        m_prompts->tell(code.error().message, MessageKind::Error);
        return std::nullopt;
    }
    return *code;
}

void TMainForm::addPerson()
{
    const std::optional<qint64> code = newRecordCode(CodeKind::People);
    if (!code)
        return;
    PersonPresets presets;
    presets.male = true;
    presets.dead = m_preferences.flag(SettingKey::NewDead);
    // A new record goes onto the shown layer, so that it stays in view.
    presets.layer = std::max(m_treeArea->layerFilter(), 0);
    // A negative layer filter becomes layer 0; for example, -1 gives 0, and 3 stays 3.
    m_dataForms->openPerson(*code, presets);
}

void TMainForm::addFamily()
{
    const std::optional<qint64> code = newRecordCode(CodeKind::Families);
    if (!code)
        return;
    FamilyPresets presets;
    presets.layer = std::max(m_treeArea->layerFilter(), 0);
    m_dataForms->openFamily(*code, presets);
}

void TMainForm::reuseCode()
{
    db::Database* db = m_session->database();
    if (!db || !m_dataForms)
        return;
    Result<QList<qint64>> families = unusedCodes(*db, CodeKind::Families);
    Result<QList<qint64>> people = unusedCodes(*db, CodeKind::People);
    if (!families || !people) {
        // When both lists fail, the families error is shown, because it is checked first.
        m_prompts->tell((families ? people.error() : families.error()).message, MessageKind::Error);
        return;
    }
    TReUseForm form(this);
    form.prepare(*families, *people);
    if (form.exec() != QDialog::Accepted)
        return;
    // An accepted dialog may still carry no choice, and then nothing opens.
    const std::optional<TReUseForm::Choice> choice = form.choice();
    if (!choice)
        return;
    // A re-used code starts from the same presets as "Add person" and "Add
    // family": nothing left over from an earlier request links it anywhere.
    if (choice->kind == RecordKind::Person) {
        // A re-used person code gets the dead preset and the shown layer; a re-used family code
        // opens with default presets.
        PersonPresets presets;
        presets.dead = m_preferences.flag(SettingKey::NewDead);
        presets.layer = std::max(m_treeArea->layerFilter(), 0);
        m_dataForms->openPerson(choice->code, presets);
    } else {
        m_dataForms->openFamily(choice->code, {});
    }
}

void TMainForm::editRecord(RecordKind kind)
{
    db::Database* db = m_session->database();
    if (!db || !m_dataForms)
        return;
    std::optional<qint64> code;
    if (kind == RecordKind::Person) {
        TPersonSelForm picker(*db, m_preferences, m_prompts, m_treeArea->layerFilter(), this);
        picker.setCaption(QStringLiteral("Select person to edit"));
        code = picker.choose();
    } else {
        TFamilySelForm picker(*db, m_preferences, m_prompts, m_treeArea->layerFilter(), this);
        picker.setCaption(QStringLiteral("Select family to edit"));
        code = picker.choose();
    }
    // Both branches are cast to void so the conditional expression is well formed whatever the two
    // open calls return.
    if (code)
        kind == RecordKind::Person ? (void)m_dataForms->openPerson(*code) : (void)m_dataForms->openFamily(*code);
}

bool TMainForm::openDatabaseByFolder(const QString& folder)
{
    // If leaving the current database fails, the open is not attempted and nothing is refreshed.
    if (!leaveDatabase())
        return false;
    // The menu, caption and chart are refreshed whether the open succeeded or not, because the
    // session's state may have changed either way.
    const bool ok = m_session->openDatabaseByFolder(folder);
    refreshDatabaseMenu();
    updateMainCaption();
    rebuildTreeArea();
    return ok;
}

// This adds an action to the menu and returns it for callers that need it later. An empty key
// sequence sets no shortcut.
QAction* TMainForm::addCommand(QMenu* menu, const QString& text, const QString& name, const QKeySequence& keys,
                               std::function<void()> run)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    if (!keys.isEmpty())
        action->setShortcut(keys);
    // The handler runs with this window as context, so the connection ends when the window is
    // destroyed.
    if (run)
        connect(action, &QAction::triggered, this, std::move(run));
    else
        action->setEnabled(false);  // its window comes with a later part of the program
    return action;
}

// Menus are added to the bar in the order written. The actions kept in members are the ones whose
// enabled or checked state changes later. Commands without a handler are created disabled.
void TMainForm::createMenus()
{
    using K = QKeySequence;
    auto menu = [this](const QString& text, const QString& name) {
        QMenu* m = menuBar()->addMenu(text);
        m->setObjectName(name);
        return m;
    };

    QMenu* file = menu(QStringLiteral("&File"), QStringLiteral("FileMenu"));
    m_databaseMenu = file->addMenu(QStringLiteral("&Database"));
    m_databaseMenu->setObjectName(QStringLiteral("DatabaseMenu"));
    file->addSeparator();
    addCommand(file, QStringLiteral("&Import GEDCOM file..."), QStringLiteral("ImportGedcomAction"), {},
               [this] { importGedcom(); });
    addCommand(file, QStringLiteral("&Export GEDCOM file..."), QStringLiteral("ExportGedcomAction"), {},
               [this] { exportGedcom(); });
    addCommand(file, QStringLiteral("Export &Web pages..."), QStringLiteral("ExportWebAction"));
    // The three open (or hide again) the one report window.
    const auto toggleReports = [this] {
        // One toggle is shared by three commands: if the report window exists and is visible, the
        // next click hides it; otherwise it opens.
        toggleReportForm(!(m_reportForm && m_reportForm->isVisible()));
    };
    addCommand(file, QStringLiteral("Export PDF &file..."), QStringLiteral("ExportPdfAction"), {}, toggleReports);
    file->addSeparator();
    // The print command is checkable, so it can show whether the report window is open.
    m_printAction = addCommand(file, QStringLiteral("&Print..."), QStringLiteral("PrintAction"), {}, toggleReports);
    m_printAction->setCheckable(true);
    addCommand(file, QStringLiteral("Print pre&view..."), QStringLiteral("PrintPreviewAction"), {}, toggleReports);
    addCommand(file, QStringLiteral("Printer &setup..."), QStringLiteral("PrinterSetupAction"), {},
               [this] { printerSetup(); });
    addCommand(file, QStringLiteral("P&age setup..."), QStringLiteral("PageSetupAction"), {}, [this] { pageSetup(); });
    file->addSeparator();
    addCommand(file, QStringLiteral("E&xit"), QStringLiteral("ExitAction"), K(Qt::ALT | Qt::Key_F4),
               [this] { close(); });

    QMenu* edit = menu(QStringLiteral("&Edit"), QStringLiteral("EditMenu"));
    addCommand(edit, QStringLiteral("&Add person..."), QStringLiteral("AddPersonAction"), K(Qt::CTRL | Qt::Key_F5),
               [this] { addPerson(); });
    addCommand(edit, QStringLiteral("A&dd family..."), QStringLiteral("AddFamilyAction"), K(Qt::CTRL | Qt::Key_F6),
               [this] { addFamily(); });
    addCommand(edit, QStringLiteral("Edit &person..."), QStringLiteral("EditPersonAction"), K(Qt::Key_F5),
               [this] { editRecord(RecordKind::Person); });
    addCommand(edit, QStringLiteral("Edit &family..."), QStringLiteral("EditFamilyAction"), K(Qt::Key_F6),
               [this] { editRecord(RecordKind::Family); });
    addCommand(edit, QStringLiteral("Delete perso&n..."), QStringLiteral("DeletePersonAction"), {},
               [this] { deletePerson(); });
    m_deleteFamilyAction = addCommand(edit, QStringLiteral("D&elete family..."), QStringLiteral("DeleteFamilyAction"),
                                      K(Qt::CTRL | Qt::Key_Delete), [this] { deleteFamilies(); });
    edit->addSeparator();
    addCommand(edit, QStringLiteral("&Source documents..."), QStringLiteral("SourceDocumentsAction"), {},
               [this] { openSourceDocuments(); });
    addCommand(edit, QStringLiteral("Source &repositories..."), QStringLiteral("SourceRepositoriesAction"), {},
               [this] { openRepositories(); });
    edit->addSeparator();
    edit->addMenu(createSelectFamiliesMenu(edit));
    addCommand(edit, QStringLiteral("Sele&ct all"), QStringLiteral("SelectAllAction"), K(Qt::CTRL | Qt::Key_A),
               [this] { m_treeArea->selectAll(); });
    m_moveSelectionAction = addCommand(edit, QStringLiteral("&Move selection"), QStringLiteral("MoveSelectionAction"),
                                       {}, [this] { m_treeArea->setClickMode(TTreeArea::ClickMode::PlaceSelection); });
    m_arrangeSelectionAction = addCommand(edit, QStringLiteral("Arrange selection by &generation"),
                                          QStringLiteral("ArrangeSelectionAction"), {}, [this] { arrangeSelection(); });
    edit->addSeparator();
    addCommand(edit, QStringLiteral("Re-&use P/F code..."), QStringLiteral("ReuseCodeAction"), {},
               [this] { reuseCode(); });

    // The submenu's actions are named by position after creation; their order matches the modes
    // table in createSelectFamiliesMenu(). At most three are named.
    const QMenu* selectFamilies = edit->findChild<QMenu*>(QStringLiteral("SelectFamiliesMenu"));
    const QList<QAction*> modes = selectFamilies ? selectFamilies->actions() : QList<QAction*>();
    const char16_t* modeNames[] = {u"SelectDescendantsAction", u"SelectAncestorsAction", u"SelectDirectLineAction"};
    for (int i = 0; i < int(modes.size()) && i < 3; ++i)
        modes[i]->setObjectName(QString::fromUtf16(modeNames[i]));

    QMenu* search = menu(QStringLiteral("&Search"), QStringLiteral("SearchMenu"));
    m_searchAction =
        addCommand(search, QStringLiteral("&Search"), QStringLiteral("SearchAction"), K(Qt::CTRL | Qt::Key_S),
                   [this] { toggleSearchForm(!(m_searchForm && m_searchForm->isVisible())); });
    m_searchAction->setCheckable(true);
    addCommand(search, QStringLiteral("&Go to family..."), QStringLiteral("GoToFamilyAction"), K(Qt::CTRL | Qt::Key_G),
               [this] { goToFamily(); });
    m_startFamilyAction =
        addCommand(search, QStringLiteral("Go to start &family"), QStringLiteral("GoToStartFamilyAction"), {},
                   [this] { goToStartFamily(MissingStartFamily::Beep); });

    QMenu* view = menu(QStringLiteral("&View"), QStringLiteral("ViewMenu"));
    m_buttonBarAction = addCommand(view, QStringLiteral("&Button bar"), QStringLiteral("ButtonBarAction"), {},
                                   [this] { setButtonBarShown(m_buttonBarAction->isChecked()); });
    m_buttonBarAction->setCheckable(true);
    // The preference and the bar's visibility are set together, so the next start shows the same
    // state.
    m_statusBarAction = addCommand(view, QStringLiteral("&Status bar"), QStringLiteral("StatusBarAction"), {}, [this] {
        m_preferences.setFlag(SettingKey::ShowStatusBar, m_statusBarAction->isChecked());
        statusBar()->setVisible(m_statusBarAction->isChecked());
    });
    m_statusBarAction->setCheckable(true);
    addCommand(view, QStringLiteral("&Timeline"), QStringLiteral("TimelineAction"), K(Qt::CTRL | Qt::Key_T));
    m_ageCalcAction = addCommand(view, QStringLiteral("Age ca&lculator"), QStringLiteral("AgeCalculatorAction"), {},
                                 [this] { toggleAgeCalculator(m_ageCalcAction->isChecked()); });
    m_ageCalcAction->setCheckable(true);
    view->addSeparator();
    m_treeAreaAction = addCommand(view, QStringLiteral("Tree &Area"), QStringLiteral("TreeAreaAction"),
                                  K(Qt::CTRL | Qt::Key_D), [this] { setTreeAreaShown(m_treeAreaAction->isChecked()); });
    m_treeAreaAction->setCheckable(true);
    // The tree starts checked to match the tree area, which is visible from construction.
    m_treeAreaAction->setChecked(true);
    addCommand(view, QStringLiteral("Tree Area &Control"), QStringLiteral("TreeAreaControlAction"));
    view->addSeparator();
    m_normalAction = addCommand(view, QStringLiteral("&Normal"), QStringLiteral("NormalViewAction"),
                                K(Qt::CTRL | Qt::Key_N), [this] { m_treeArea->setZoomPercent(QStringLiteral("100")); });
    addCommand(view, QStringLiteral("Zoom &out"), QStringLiteral("ZoomOutAction"), K(Qt::CTRL | Qt::Key_O),
               [this] { m_treeArea->zoom(ZoomDirection::Out); });
    m_zoomInAction = addCommand(view, QStringLiteral("Zoom &in"), QStringLiteral("ZoomInAction"),
                                K(Qt::CTRL | Qt::Key_I), [this] { m_treeArea->zoom(ZoomDirection::In); });

    createLayersMenu(menu(QStringLiteral("&Layers"), QStringLiteral("LayersMenu")));

    QMenu* tools = menu(QStringLiteral("&Tools"), QStringLiteral("ToolsMenu"));
    addCommand(tools, QStringLiteral("&Statistics"), QStringLiteral("StatisticsAction"));
    addCommand(tools, QStringLiteral("Sho&w relationship..."), QStringLiteral("RelationshipAction"));
    addCommand(tools, QStringLiteral("Find date &errors..."), QStringLiteral("DateErrorsAction"));
    addCommand(tools, QStringLiteral("&On this day..."), QStringLiteral("OnThisDayAction"));
    addCommand(tools, QStringLiteral("&People in limbo"), QStringLiteral("LimboAction"));
    tools->addSeparator();
    addCommand(tools, QStringLiteral("&Records modified..."), QStringLiteral("RecordsModifiedAction"), {},
               [this] { showModifiedRecords(); });
    addCommand(tools, QStringLiteral("D&ate converter.."), QStringLiteral("DateConverterAction"), {},
               [this] { showDateConverter(); });
    addCommand(tools, QStringLiteral("Phonetics &calculator..."), QStringLiteral("PhoneticsCalculatorAction"), {},
               [this] { m_phonetics->exec(); });
    QMenu* duplicates = tools->addMenu(QStringLiteral("Remove &duplicates"));
    duplicates->setObjectName(QStringLiteral("RemoveDuplicatesMenu"));
    const std::tuple<const char16_t*, const char16_t*, DuplicateKind> duplicateCommands[] = {
        {u"&People...", u"RemoveDuplicatePeopleAction", DuplicateKind::People},
        {u"&Families...", u"RemoveDuplicateFamiliesAction", DuplicateKind::Families},
        {u"Source &documents...", u"RemoveDuplicateDocumentsAction", DuplicateKind::Documents},
        {u"Source &repositories...", u"RemoveDuplicateRepositoriesAction", DuplicateKind::Repositories}};
    // The kind is init-captured for the same C++17 reason as in createSelectFamiliesMenu().
    for (const auto& [text, name, kind] : duplicateCommands)
        addCommand(duplicates, QString::fromUtf16(text), QString::fromUtf16(name), {},
                   [this, kind = kind] { removeDuplicates(kind); });
    QMenu* update = tools->addMenu(QStringLiteral("&Update descriptions"));
    // All three entries share one object name and have no handler, so they are disabled.
    for (const QString& text : {QStringLiteral("&Dates"), QStringLiteral("&People"), QStringLiteral("&Families")})
        addCommand(update, text, QStringLiteral("UpdateDescriptionsAction"));
    addCommand(tools, QStringLiteral("Update death &flags..."), QStringLiteral("UpdateDeathFlagsAction"), {},
               [this] { updateDeathFlags(); });

    // The leading space is part of the menu title as written. The menu is rebuilt before each
    // opening so that it lists the data forms open at that moment.
    m_windowMenu = menu(QStringLiteral(" &Window"), QStringLiteral("WindowMenu"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TMainForm::refreshWindowMenu);
    // The first fill gives the menu its commands, including the Ctrl+L shortcut, before it is ever
    // opened.
    refreshWindowMenu();

    QMenu* options = menu(QStringLiteral("&Options"), QStringLiteral("OptionsMenu"));
    addCommand(options, QStringLiteral("&Preferences..."), QStringLiteral("PreferencesAction"), {},
               [this] { editPreferences(); });
    QMenu* userFields = options->addMenu(QStringLiteral("&User fields"));
    userFields->setObjectName(QStringLiteral("UserFieldsMenu"));
    addCommand(userFields, QStringLiteral("&Person..."), QStringLiteral("PersonFieldsAction"), {},
               [this] { editUserFields(RecordKind::Person); });
    addCommand(userFields, QStringLiteral("&Family..."), QStringLiteral("FamilyFieldsAction"), {},
               [this] { editUserFields(RecordKind::Family); });
    addCommand(options, QStringLiteral("Customise &timeline..."), QStringLiteral("CustomiseTimelineAction"));
    m_snapAction = addCommand(options, QStringLiteral("&Snap to grid"), QStringLiteral("SnapToGridAction"), {}, [this] {
        m_preferences.setFlag(SettingKey::GridOn, m_snapAction->isChecked());
        applySnapGrid();
    });
    m_snapAction->setCheckable(true);
    addCommand(options, QStringLiteral("&Customise button bar..."), QStringLiteral("CustomiseButtonBarAction"), {},
               [this] { customiseButtonBar(); });

    QMenu* help = menu(QStringLiteral("&Help"), QStringLiteral("HelpMenu"));
    addCommand(help, QStringLiteral("&Help contents"), QStringLiteral("HelpContentsAction"), K(Qt::Key_F1),
               [this] { openHelp(0); });
    addCommand(help, QStringLiteral("&Search for help on..."), QStringLiteral("HelpSearchAction"), {},
               [this] { openHelp(0); });
    addCommand(help, QStringLiteral("&Using help"), QStringLiteral("UsingHelpAction"), {}, [this] { openHelp(0); });
    addCommand(help, QStringLiteral("&Getting started"), QStringLiteral("GettingStartedAction"), {},
               [this] { openHelp(1); });
    help->addSeparator();
    addCommand(help, QStringLiteral("&About Tarwell Pro V3..."), QStringLiteral("AboutAction"), {},
               [this] { showAbout(); });
    // This runs before any session exists, so the recent entries all stay enabled until start-up
    // refreshes the menu again.
    refreshDatabaseMenu();
}

void TMainForm::updateZoomCommands()
{
    // While the tree area is hidden, both commands are disabled whatever the zoom factor.
    const ZoomCommands states = zoomCommandStates(m_treeArea->view().zoomFactor);
    m_normalAction->setEnabled(m_treeArea->isVisible() && states.normal);
    m_zoomInAction->setEnabled(m_treeArea->isVisible() && states.zoomIn);
}

// The preference, the View menu check and the toolbar are kept in step here, so the View command
// and the bar's "Hide" entry agree.
void TMainForm::setButtonBarShown(bool shown)
{
    m_preferences.setFlag(SettingKey::ShowButtonBar, shown);
    m_buttonBarAction->setChecked(shown);
    m_buttonBar->toolBar()->setVisible(shown);
}

// An empty colour chooser makes the form use Qt's own colour dialog. On acceptance the form has
// written the preferences, so the bar is rebuilt from them and its buttons are bound again;
// cancelling leaves the bar as it was.
void TMainForm::customiseButtonBar()
{
    TCustomButtonForm form(m_preferences, {}, this);
    if (form.exec() == QDialog::Accepted) {
        m_buttonBar->apply(m_preferences);
        m_buttonBar->bindCommands();
    }
}

// This applies the loaded preferences to the button bar, the status bar and the matching View menu
// checks.
void TMainForm::applyBars()
{
    m_buttonBar->apply(m_preferences);
    m_buttonBar->bindCommands();
    m_buttonBarAction->setChecked(m_preferences.flag(SettingKey::ShowButtonBar));
    m_statusBarAction->setChecked(m_preferences.flag(SettingKey::ShowStatusBar));
    statusBar()->setVisible(m_preferences.flag(SettingKey::ShowStatusBar));
}

// The menu is cleared and rebuilt, so its actions are new each time and the button bar must bind
// to them again. Cascade and close-all are always present, but are disabled when no data form is
// open.
void TMainForm::refreshWindowMenu()
{
    m_windowMenu->clear();
    const QList<TDataForm*> forms = m_dataForms ? m_dataForms->forms() : QList<TDataForm*>();
    QAction* cascade = addCommand(m_windowMenu, QStringLiteral("&Cascade data forms"),
                                  QStringLiteral("CascadeFormsAction"), {}, [this] { cascadeDataForms(); });
    QAction* closeAll = addCommand(m_windowMenu, QStringLiteral("Close &all"), QStringLiteral("CloseAllFormsAction"),
                                   QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
                                       if (m_dataForms)
                                           m_dataForms->closeAll();
                                   });
    cascade->setEnabled(!forms.isEmpty());
    closeAll->setEnabled(!forms.isEmpty());
    if (m_buttonBar)
        m_buttonBar->bindCommands();
    if (forms.isEmpty())
        return;
    // Forms are listed newest first. The captions and the entries are both built in the same
    // reversed order, so texts[n] belongs to the nth form added.
    m_windowMenu->addSeparator();
    QStringList captions;
    for (auto it = forms.crbegin(); it != forms.crend(); ++it)
        captions << (*it)->windowTitle();
    const QStringList texts = windowMenuEntries(captions);
    int n = 0;
    for (auto it = forms.crbegin(); it != forms.crend(); ++it, ++n) {
        TDataForm* form = *it;
        // Choosing an entry restores the form if it is minimised and brings it to the front.
        m_windowMenu->addAction(texts[n], this, [form] {
            form->showNormal();
            form->raise();
            form->activateWindow();
        });
    }
}

// Entries are numbered from 0. For example, ["A", "B"] gives "&0 A" and "&1 B", and the eleventh
// caption (n = 10) is shown without a number or accelerator.
QStringList windowMenuEntries(const QStringList& captions)
{
    // Numbered from 0 while the number is one digit.
    QStringList texts;
    for (int n = 0; n < int(captions.size()); ++n)
        texts << (n <= 9 ? QStringLiteral("&%1 %2").arg(n).arg(captions[n]) : captions[n]);
    return texts;
}

void TMainForm::cascadeDataForms()
{
    if (!m_dataForms)
        return;
    // The cascade starts at the tree area's top-left corner in screen coordinates.
    QPoint at = m_treeArea->mapToGlobal(QPoint(0, 0));
    // Each step is the title bar height plus 4. With a 20-pixel title bar, the forms go to (x, y),
    // (x+24, y+24), (x+48, y+48), and so on.
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    for (TDataForm* form : m_dataForms->forms()) {  // oldest first: the newest ends in front
        form->showNormal();
        form->move(at);
        form->raise();
        at += QPoint(step, step);
    }
}

void TMainForm::setTreeAreaShown(bool shown)
{
    // The layer filter is reset before the tree is shown or hidden, so both ways start from all
    // layers.
    LayerSel1Click(AllLayers);
    if (shown) {
        m_treeArea->show();
        rebuildTreeArea();
    } else {
        // A hidden tree keeps no rectangles. The empty model is set on the area so it holds
        // nothing stale, and chartObserver() returns null until the tree is shown again and
        // rebuilt.
        m_treeModel->deleteAllFamRectsAndLinks();
        m_treeArea->setModel(m_treeModel.get(), m_treeStyle);
        m_treeArea->hide();
    }
    // These three commands only make sense on a visible chart.
    for (QAction* action : {m_moveSelectionAction, m_startFamilyAction, m_snapAction})
        action->setEnabled(shown);
    updateZoomCommands();
    updateDeleteFamMenu();
    updateNavControlShown();
}

void TMainForm::openHelp(int topic)
{
    THelpForm::open(topic, this);
}

void TMainForm::showAbout()
{
    // The about box is shown through the prompts interface with a single OK button and the
    // information kind.
    m_prompts->ask({QString::fromUtf16(ProgramTitle) + QStringLiteral("\nVersion ") +
                        QString::fromUtf16(ProgramVersion) + QStringLiteral("\n\nA family history program for Linux."),
                    {},
                    {},
                    0,
                    OkButton,
                    MessageKind::Information});
}

// The database menu is rebuilt from scratch: the fixed commands come from a table, followed by the
// recent database folders.
void TMainForm::refreshDatabaseMenu()
{
    // The bar's buttons find the menu's new commands when it is done.
    const auto rebind = qScopeGuard([this] {
        if (m_buttonBar)
            m_buttonBar->bindCommands();
    });
    // The scope guard defined above binds the button bar again on every exit, including the early
    // return when there are no recent folders.
    m_databaseMenu->clear();
    // An entry with a null text stands for a separator.
    struct Entry {
        const char16_t* text;
        const char16_t* name;
        void (TMainForm::*handler)();
    };
    // The commands that work on whole database folders; those without a
    // handler yet come with the issues that bring them.
    const Entry entries[] = {
        {u"&New...", u"NewDatabaseAction", &TMainForm::newDatabaseWithUserFields},
        {u"New cl&ean...", u"NewCleanDatabaseAction", &TMainForm::newCleanDatabase},
        {u"&Open...", u"OpenDatabaseAction", &TMainForm::openDatabase},
        {u"Sa&ve", u"SaveDatabaseAction", &TMainForm::saveDatabase},
        {u"&Merge...", u"MergeDatabaseAction", &TMainForm::mergeDatabase},
        {u"&Copy...", u"CopyDatabaseAction", &TMainForm::copyDatabase},
        {u"Copy &selection...", u"CopySelectionAction", &TMainForm::copySelection},
        {nullptr, nullptr, nullptr},
        {u"C&hange name...", u"RenameDatabaseAction", &TMainForm::renameDatabase},
        {nullptr, nullptr, nullptr},
        {u"&Backup", u"BackupDatabaseAction", &TMainForm::backupDatabase},
        {u"Res&tore...", u"RestoreDatabaseAction", &TMainForm::restoreDatabase},
        {nullptr, nullptr, nullptr},
        {u"&Pack", u"PackDatabaseAction", &TMainForm::packDatabase},
        {u"&Repair", u"RepairDatabaseAction", &TMainForm::repairDatabase},
        {u"C&lear...", u"ClearDatabaseAction", &TMainForm::clearDatabase},
        {u"&Delete...", u"DeleteDatabaseAction", &TMainForm::deleteDatabase},
    };
    for (const Entry& e : entries) {
        if (!e.text) {
            m_databaseMenu->addSeparator();
            continue;
        }
        QAction* action = m_databaseMenu->addAction(QString::fromUtf16(e.text));
        action->setObjectName(QString::fromUtf16(e.name));
        // Shortcuts are attached by object name: F2 for save and Ctrl+F2 for backup.
        if (action->objectName() == u"SaveDatabaseAction")
            action->setShortcut(QKeySequence(Qt::Key_F2));
        else if (action->objectName() == u"BackupDatabaseAction")
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
        // An entry is enabled exactly when it has a handler.
        action->setEnabled(e.handler != nullptr);
        if (e.handler)
            connect(action, &QAction::triggered, this, e.handler);
    }
    const QStringList recent = m_preferences.recentDatabases().folders();
    // With no recent folders, the menu ends after the fixed commands, with no trailing separator.
    if (recent.isEmpty())
        return;
    m_databaseMenu->addSeparator();
    // Before start-up there is no session, so the current folder is empty and no recent entry is
    // disabled.
    const QString current = m_session ? m_session->folder() : QString();
    for (int n = 0; n < recent.size(); ++n) {
        const QString folder = recent[n];
        // Recent folders are numbered from 0 with an accelerator, for example "&0 " followed by
        // the folder's name; the full native path goes in the tooltip.
        QAction* action = m_databaseMenu->addAction(QStringLiteral("&%1 %2").arg(n).arg(AppPaths::nameOf(folder)));
        action->setObjectName(QStringLiteral("RecentDatabase%1").arg(n));
        action->setToolTip(QDir::toNativeSeparators(folder));
        action->setEnabled(!isSameFolder(folder, current));
        // The folder is captured by value, so the handler does not depend on the loop variable.
        connect(action, &QAction::triggered, this, [this, folder] { openDatabaseByFolder(folder); });
    }
}

// The current folder is offered as the starting choice. The menu bar stays disabled until
// runStartup() has created the session, so m_session is set whenever this menu command can run.
void TMainForm::openDatabase()
{
    const std::optional<QString> folder =
        m_choice->chooseDatabase(QStringLiteral("Open database"), ChooserMode::Open,
                                 QStringLiteral("Select the database to open."), m_session->folder());
    if (folder)
        openDatabaseByFolder(*folder);
}

void TMainForm::editUserFields(RecordKind kind)
{
    db::Database* db = m_session->database();
    // Every open data form must agree to close before user fields can change; if one refuses, the
    // editor does not open.
    if (!db || (m_dataForms && !m_dataForms->closeAll()))
        return;
    TUDFForm form(*db, kind, dateConfigFrom(m_regional), m_prompts, m_statusForm, this);
    connect(&form, &TUDFForm::helpRequested, this, &TMainForm::openHelp);
    form.exec();
}

void TMainForm::editPreferences()
{
    TPrefsForm form(m_prompts, this);
    connect(&form, &TPrefsForm::helpRequested, this, &TMainForm::openHelp);
    db::Database* db = m_session->database();
    TPrefsForm::Choosers choosers;
    // The alphabet chooser opens its dialog over the preferences form, not over the main window.
    choosers.alphabet = [this, &form](TPrefsForm::AlphabetChoice choice) {
        return chooseAlphabet(choice == TPrefsForm::AlphabetChoice::Required ? AlphabetRequirement::Required
                                                                             : AlphabetRequirement::Optional,
                              &form);
    };
    if (db) {
        // The start-family and description choosers are only offered while a database is open. The
        // start family is returned as the code's text.
        choosers.startFamily = [this, db, &form]() -> std::optional<QString> {
            TFamilySelForm picker(*db, m_preferences, m_prompts, 0, &form);
            const std::optional<qint64> code = picker.choose();
            return code ? std::optional<QString>(QString::number(*code)) : std::nullopt;
        };
        // A failed query or a null description falls back to the code text itself.
        choosers.familyDescription = [db](const QString& code) {
            const Result<db::DbValue> description = db::Query::scalar(
                *db, QStringLiteral("SELECT Description FROM Families WHERE Code = ?"), {code.toLongLong()});
            // The description begins with the family's code.
            return description && !description->isNull() ? description->toString() : code;
        };
    }
    form.setChoosers(std::move(choosers));
    form.setDatabase(m_session->folder(), db ? std::optional<int>(db->locale()) : std::nullopt);
    const std::optional<PrefsChanges> changes = form.edit(m_preferences, m_regional, m_session->settings());
    // An empty result ends the function here, and none of the follow-up steps below run.
    if (!changes)
        return;
    // The regional file path is resolved again from the new preference, so writeSettings() saves
    // to the chosen file.
    if (changes->regionalFileChanged)
        m_regionalFile = AppPaths::regionalSettingsFile(m_preferences.text(SettingKey::RegionalFile));
    TErrorHelpForm::setBeepEnabled(m_preferences.flag(SettingKey::ErrorSound));
    // The session's date settings follow the possibly changed regional settings.
    m_session->setDates(dateConfigFrom(m_regional));

    // Follow-up actions need a database; without one, an empty set is passed and only the
    // questions about the changes are asked.
    const PrefsFollowUps actions =
        db ? databaseFollowUps(*db, recordRulesConfig(m_preferences, m_regional), m_statusForm, *m_prompts)
           : PrefsFollowUps{};
    askPrefsFollowUps(*changes, *m_prompts, actions);
    // The chart is rebuilt only when the changes call for it.
    if (chartRebuildNeeded(*changes)) {
        rebuildTreeArea();
        // Rectangles made wider push their neighbours apart rather than cover them.
        if (db && treeShown())
            if (const QList<qint32> moved = makeRoomForWiderRects(*m_treeModel); !moved.isEmpty()) {
                // Only the families that were moved have their places written to the database, and
                // the whole area is repainted afterwards.
                if (Status s = StoreFamRectPlaces(*db, *m_treeModel, moved); !s)
                    m_prompts->tell(s.message(), MessageKind::Error);
                m_treeArea->repaintAll();
            }
    }
}

void TMainForm::updateMainCaption()
{
    const QString folder = m_session ? m_session->folder() : QString();
    // The title holds the database folder's name, plus " (read-only)" for a read-only session; the
    // status label shows the full native path.
    setWindowTitle(folder.isEmpty() ? QStringLiteral("Tarwell Pro V3")
                                    : QStringLiteral("Tarwell Pro V3 - ") + AppPaths::nameOf(folder) +
                                          (m_session->isReadOnly() ? QStringLiteral(" (read-only)") : QString()));
    m_status->setText(folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder));
}

void TMainForm::writeSettings()
{
    QStringList failures;
    writeNavigatorSettings();
    // The place last viewed, for "Start at last viewed position".
    m_session->settings().setInteger(SettingKey::OldOriginX,
                                     int(std::min<qint64>(m_treeArea->view().originX, INT_MAX)));
    // The view origin is stored as an int, so values above INT_MAX are capped for both X and Y.
    m_session->settings().setInteger(SettingKey::OldOriginY,
                                     int(std::min<qint64>(m_treeArea->view().originY, INT_MAX)));
    // Each save is attempted even if an earlier one failed. The failures are collected and shown
    // together in one warning, one line each.
    if (Status s = m_session->writeDatabaseSettings(); !s)
        failures << s.message();
    if (Status s = m_preferences.save(AppPaths::programSettingsFile(), QString::fromUtf16(ProgramVersion)); !s)
        failures << s.message();
    if (Status s = m_regional.save(m_regionalFile); !s)
        failures << s.message();
    // Both the maximised state and the normal geometry are recorded, so showAsPlaced() and the
    // constructor can restore them on the next start.
    m_placement.setMaximized(isMaximized());
    m_placement.setNormalGeometry(normalGeometry());
    if (Status s = m_placement.save(AppPaths::windowSettingsFile()); !s)
        failures << s.message();
    if (!failures.isEmpty())
        m_prompts->tell(QStringLiteral("Some settings could not be saved:\n") + failures.join(u'\n'),
                        MessageKind::Warning);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // If a data form refuses to close, for example to keep unsaved work, the whole window stays
    // open.
    if (m_dataForms && !m_dataForms->closeAll()) {
        event->ignore();
        return;
    }
    // Only a program that finished starting has settings worth keeping.
    if (m_initialised) {
        // Settings are written before the database closes, because the database settings are
        // stored through the open session.
        writeSettings();
        m_session->closeDatabase();
    }
    event->accept();
}

}  // namespace tw
