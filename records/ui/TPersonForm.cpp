/*
 * The person data window builds name, sex, event, user-field, family, notes and layer controls,
 * then loads the person or creates one under the given code. display() copies a PersonEdit into
 * the controls and m_stored, and keeps working copies of the parent family, its definite flag and
 * the marriage entries. current() rebuilds a PersonEdit from m_stored overlaid with the controls
 * and working copies, and save() hands both to SavePerson and redisplays the result. Family menu
 * commands change the working copies, mark the form edited and redraw through showFamilies.
 * Opening the alias dialog or adding a family first saves any pending edit.
 */
#include "records/ui/TPersonForm.h"

#include "core/RecordLinks.h"
#include "core/UserPrompts.h"
#include "notes/ui/TNotesPanel.h"
#include "records/ui/FormHelpers.h"
#include "records/ui/TAliasForm.h"
#include "records/ui/TPickListForm.h"
#include "records/ui/TRecordPickers.h"
#include "settings/Preferences.h"
#include "sources/Citations.h"
#include "tree/Layers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw {

namespace {

constexpr int kHelpTopic = 16;

}  // namespace

TPersonForm::TPersonForm(const DataFormContext& context, qint64 code, const PersonPresets& presets, QWidget* parent)
    : TDataForm(context, RecordKind::Person, code, parent)
{
    setObjectName(QStringLiteral("PersonForm"));
    buildControls();
    Result<PersonEdit> person = LoadPerson(*m_context.db, code, options().rules.dates);
    // Any load failure, not only a missing record, leads to creating a record under this code.
    if (!person) {
        // A new person exists as soon as the window opens.
        Result<PersonSaved> created = CreatePerson(*m_context.db, code, presets, options());
        // When creation fails, display is never called, so the controls stay empty and m_stored
        // keeps its default value.
        if (!created) {
            showCreationFailure(created.error().message);
            return;
        }
        offerToPickLists(created->offers);
        display(created->person);
        // A new record is reported through recordCreated, while save() reports changes by emitting
        // recordSaved.
        recordCreated(created->chart);
        return;
    }
    display(*person);
}

// Creates every control and lays it out first, then wires the signals, so that display() can fill
// the controls later without them being null.
void TPersonForm::buildControls()
{
    m_surname = new QLineEdit(this);
    m_surname->setObjectName(QStringLiteral("SurnameEdit"));
    m_surname->setToolTip(QStringLiteral("Surname"));
    m_upper = new QToolButton(this);
    setUpUppercaseSwitch(m_upper, m_surname, m_context.prefs);
    m_firstnames = new QLineEdit(this);
    m_firstnames->setObjectName(QStringLiteral("FirstnamesEdit"));
    m_firstnames->setToolTip(QStringLiteral("First name(s)"));
    m_male = new QRadioButton(QStringLiteral("&Male"), this);
    m_male->setObjectName(QStringLiteral("MaleButton"));
    m_female = new QRadioButton(QStringLiteral("&Female"), this);
    m_female->setObjectName(QStringLiteral("FemaleButton"));
    m_sexIcon = new QLabel(this);
    m_dead = new QCheckBox(QStringLiteral("Deceased"), this);
    m_dead->setObjectName(QStringLiteral("DeceasedCheck"));
    m_changed = new QCheckBox(QStringLiteral("Record changed?"), this);
    // A read-only indicator that display() sets from the stored record; the user cannot tick it.
    m_changed->setEnabled(false);
    m_lastUpdated = new QLabel(this);

    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    names->addWidget(m_surname, 0, 1);
    names->addWidget(m_upper, 0, 2);
    names->addWidget(m_firstnames, 0, 3);
    names->addWidget(createSourceButton(CitedField::Name.toString(), {}, QStringLiteral("Name sources")), 0, 4);
    auto* sex = new QHBoxLayout;
    sex->addWidget(m_male);
    sex->addWidget(m_female);
    sex->addWidget(m_sexIcon);
    sex->addStretch(1);
    sex->addWidget(m_dead);
    sex->addWidget(m_changed);
    sex->addWidget(m_lastUpdated);

    // One label per event. The & sets each label's keyboard mnemonic, and setBuddy below sends
    // that mnemonic to the event's date box.
    const PerEvent<QString> eventLabels{{QStringLiteral("&Birth"), QStringLiteral("Ch&ristening"),
                                         QStringLiteral("Dea&th"), QStringLiteral("Buria&l")}};
    auto* events = new QGridLayout;
    for (PersonEvent e : AllPersonEvents) {
        const QString name = personEventName(e).toString();
        m_dates[e] = new QLineEdit(this);
        m_dates[e]->setObjectName(name + QStringLiteral("DateEdit"));
        m_dates[e]->setToolTip(QStringLiteral("Date"));
        m_places[e] = new QLineEdit(this);
        m_places[e]->setObjectName(name + QStringLiteral("PlaceEdit"));
        m_places[e]->setToolTip(QStringLiteral("Place"));
        auto* label = new QLabel(eventLabels[e], this);
        label->setBuddy(m_dates[e]);
        // Each event's grid row is its enum value, so the rows follow the enum's order.
        const int row = int(e);
        events->addWidget(label, row, 0);
        events->addWidget(m_dates[e], row, 1);
        events->addWidget(m_places[e], row, 2);
        events->addWidget(createSourceButton(name, {}, name + QStringLiteral(" sources")), row, 3);
        // This runs on every pass but sets the same thing each time: the place column takes the
        // spare width.
        events->setColumnStretch(2, 1);
    }

    m_childOfLine = new QLineEdit(this);
    m_childOfLine->setObjectName(QStringLiteral("ChildOfLine"));
    m_childOfLine->setReadOnly(true);
    m_childOfLine->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* childLabel = new QLabel(QStringLiteral("Child of famil&y..."), this);
    childLabel->setBuddy(m_childOfLine);
    m_marriages = new QListWidget(this);
    m_marriages->setObjectName(QStringLiteral("MarriageList"));
    // InternalMove lets the user reorder marriages by dragging. The rowsMoved handler below
    // rebuilds m_marriageEntries from the new order.
    m_marriages->setDragDropMode(QAbstractItemView::InternalMove);
    m_marriages->setContextMenuPolicy(Qt::CustomContextMenu);
    m_marriages->setMaximumHeight(90);
    auto* marriagesLabel = new QLabel(QStringLiteral("Marria&ges"), this);
    marriagesLabel->setBuddy(m_marriages);
    m_marriageCount = new QLabel(this);
    m_autoSort = new QToolButton(this);
    m_autoSort->setObjectName(QStringLiteral("AutoSortButton"));
    m_autoSort->setText(QStringLiteral("Auto sort"));
    m_autoSort->setCheckable(true);
    // The tooltip flips with the check state. While the button is checked, save() sorts links by
    // date instead of keeping the listed order.
    connect(m_autoSort, &QToolButton::toggled, this, [this](bool down) {
        m_autoSort->setToolTip(down ? QStringLiteral("Manual sort") : QStringLiteral("Auto sort"));
    });
    auto* families = new QGridLayout;
    families->addWidget(childLabel, 0, 0);
    families->addWidget(m_childOfLine, 0, 1, 1, 3);
    families->addWidget(marriagesLabel, 1, 0);
    families->addWidget(m_marriageCount, 1, 1);
    families->addWidget(m_autoSort, 1, 3);
    families->addWidget(m_marriages, 2, 0, 1, 4);
    families->setColumnStretch(2, 1);

    // Notes, layers and the record's other companions.
    TNotesPanel* notes = createNotesPanel();

    auto* layersBox = new QGroupBox(QStringLiteral("Layers"), this);
    m_layers = new QListWidget(layersBox);
    m_layers->setObjectName(QStringLiteral("LayerList"));
    m_layers->setMaximumHeight(60);
    m_layers->setContextMenuPolicy(Qt::CustomContextMenu);
    // A list widget reports context-menu positions relative to its viewport, so the position is
    // mapped from the viewport to global coordinates.
    connect(m_layers, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { openLayersMenu(m_layers->viewport()->mapToGlobal(at)); });
    m_layerCount = new QLabel(layersBox);
    auto* layersLayout = new QVBoxLayout(layersBox);
    layersLayout->addWidget(m_layerCount);
    layersLayout->addWidget(m_layers);

    auto* aliases = new QPushButton(QStringLiteral("Al&iases"), this);
    aliases->setObjectName(QStringLiteral("AliasesButton"));
    m_aliases = aliases;
    // Pending edits are saved first so the alias dialog sees the current record, and a failed save
    // cancels opening. The dialog runs modally, and the bold indicator is refreshed once it
    // closes.
    connect(aliases, &QPushButton::clicked, this, [this] {
        if (isEditing() && !save())
            return;
        TAliasForm form(m_context, code(), windowTitle(), this);
        form.exec();
        showAliasIndicator();
    });
    QWidget* buttons = createButtonRow(QStringLiteral("Delete person"), kHelpTopic,
                                       {aliases,
                                        createSourceButton(CitedField::General.toString(), QStringLiteral("&Sources"),
                                                           QStringLiteral("General sources")),
                                        createPicturesButton(false), createPicturesButton(true)});

    auto* lower = new QHBoxLayout;
    lower->addWidget(notes, 3);
    lower->addWidget(layersBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(sex);
    layout->addLayout(events);
    auto* userFields = new QHBoxLayout;
    userFields->addWidget(createUserGrid(), 1);
    userFields->addWidget(createSourceButton({}, QStringLiteral("Sources"), QStringLiteral("Sources")), 0,
                          Qt::AlignTop);
    layout->addLayout(userFields);
    layout->addLayout(families);
    layout->addLayout(lower);
    layout->addWidget(buttons);

    // Any change starts an edit.
    for (QLineEdit* box : {m_surname, m_firstnames})
        connect(box, &QLineEdit::textEdited, this, [this] { TDataForm::edited(); });
    for (PersonEvent e : AllPersonEvents) {
        // Edits to death or burial dates or places also run deathOrBurialChanged, which may tick
        // Deceased.
        const bool deathOrBurial = e == PersonEvent::Death || e == PersonEvent::Burial;
        for (QLineEdit* box : {m_dates[e], m_places[e]})
            connect(box, &QLineEdit::textEdited, this, [this, deathOrBurial] {
                TDataForm::edited();
                if (deathOrBurial)
                    deathOrBurialChanged();
            });
    }
    // clicked fires only on user action. The icon shows ♂ while Male is checked and ♀ otherwise,
    // and it is reset on Deceased clicks too.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_male, m_female, m_dead})
        connect(b, &QAbstractButton::clicked, this, [this] {
            TDataForm::edited();
            m_sexIcon->setText(m_male->isChecked() ? QStringLiteral("\u2642") : QStringLiteral("\u2640"));
        });
    // Rebuilds the entries from each item's UserRole text, which showFamilies stores as
    // LinkEntry::text(). LinkEntry::parse must therefore read back what text() writes.
    connect(m_marriages->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        // Dragged to a new place: the entries follow the list.
        QList<LinkEntry> entries;
        for (int i = 0; i < m_marriages->count(); ++i)
            entries << LinkEntry::parse(m_marriages->item(i)->data(Qt::UserRole).toString());
        m_marriageEntries = entries;
        TDataForm::edited();
    });
    connect(m_childOfLine, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { openFamilyMenu(false, m_childOfLine->mapToGlobal(at)); });
    connect(m_marriages, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { openFamilyMenu(true, m_marriages->viewport()->mapToGlobal(at)); });
    // Only a selected family inside the current layer filter is opened. Families of other layers
    // are shown highlighted but do not open on double-click.
    connect(m_marriages, &QListWidget::itemDoubleClicked, this, [this] {
        const int row = m_marriages->currentRow();
        if (row >= 0 && m_context.openFamily &&
            !familyLine(*m_context.db, m_marriageEntries[row].code, m_context.layerFilter ? m_context.layerFilter() : 0)
                 .otherLayer)
            m_context.openFamily(m_marriageEntries[row].code, {});
    });
    // The form's eventFilter catches F4 on these four widgets and on every place box.
    for (QWidget* w : {static_cast<QWidget*>(m_childOfLine), static_cast<QWidget*>(m_marriages),
                       static_cast<QWidget*>(m_surname), static_cast<QWidget*>(m_firstnames)})
        w->installEventFilter(this);
    for (QLineEdit* place : m_places)
        place->installEventFilter(this);
}

void TPersonForm::display(const PersonEdit& person)
{
    Loading loading(this);
    // m_stored becomes the base for current() and the old version that SavePerson compares
    // against.
    m_stored = person;
    m_surname->setText(person.surname);
    m_firstnames->setText(person.firstnames);
    (person.male ? m_male : m_female)->setChecked(true);
    m_sexIcon->setText(person.male ? QStringLiteral("\u2642") : QStringLiteral("\u2640"));
    m_dead->setChecked(person.dead);
    m_changed->setChecked(person.changed);
    m_lastUpdated->setText(QStringLiteral("Last updated ") + person.changeDate);
    for (PersonEvent e : AllPersonEvents) {
        m_dates[e]->setText(person.dates[e]);
        m_places[e]->setText(person.places[e]);
    }
    showUserFields(person.userFields);
    // The family links go into working copies, which the family menu commands change until the
    // next save or display.
    m_childOf = person.childOf;
    m_childDefinite = person.childDefinite;
    m_marriageEntries = person.marriages;
    showFamilies();
    showLayers();
    setWindowTitle(person.description);
    showAliasIndicator();
    refreshCompanions();
    // Ends out of edit mode, so a freshly shown record counts as unchanged.
    setEditing(false);
}

void TPersonForm::showAliasIndicator()
{
    // Bold when the person has aliases.
    QFont f = m_aliases->font();
    // hasAliases asks the database on each call, so the indicator reflects aliases saved from the
    // dialog.
    f.setBold(hasAliases(*m_context.db, code()));
    m_aliases->setFont(f);
}

void TPersonForm::showLayers()
{
    m_layers->clear();
    // On a database error the list stays empty and the count below shows (0).
    if (const Result<QList<LayerRow>> layers = personLayers(*m_context.db, code()); layers) {
        for (const LayerRow& layer : *layers)
            (new QListWidgetItem(layer.name, m_layers))->setData(Qt::UserRole, layer.code);
    } else {
        showDatabaseError(layers.message());
    }
    m_layerCount->setText(QStringLiteral("(%1)").arg(m_layers->count()));
}

// A layer change alters which families count as belonging to another layer, so the family links
// are redrawn along with the layer list.
void TPersonForm::refreshLayers()
{
    showFamilies();
    showLayers();
}

void TPersonForm::openLayersMenu(const QPoint& at)
{
    // Switch to layer is enabled only for a selected layer that differs from the current filter,
    // and All layers only while a filter is set. Both also need a switchLayer callback.
    const int filter = m_context.layerFilter ? m_context.layerFilter() : AllLayers;
    const QListWidgetItem* item = m_layers->currentItem();
    const int layer = item ? item->data(Qt::UserRole).toInt() : AllLayers;
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Switch to layer"), this, [this, layer] { m_context.switchLayer(layer); })
        ->setEnabled(item && layer != filter && m_context.switchLayer);
    menu.addAction(QStringLiteral("&All layers"), this, [this] { m_context.switchLayer(AllLayers); })
        ->setEnabled(filter != AllLayers && m_context.switchLayer);
    menu.exec(at);
}

// Italic marks a link that is not definite, and the highlight colour marks a family outside the
// current layer filter.
void TPersonForm::showFamilies()
{
    const int filter = m_context.layerFilter ? m_context.layerFilter() : 0;
    QFont probable = font();
    probable.setItalic(true);
    // A childOf of zero means no parent family; the empty RecordLine then clears the line.
    const RecordLine child = m_childOf > 0 ? familyLine(*m_context.db, m_childOf, filter) : RecordLine{};
    m_childOfLine->setText(child.text);
    m_childOfLine->setFont(m_childDefinite ? font() : probable);
    QPalette p = m_childOfLine->palette();
    p.setColor(QPalette::Text,
               child.otherLayer ? palette().color(QPalette::Highlight) : palette().color(QPalette::Text));
    m_childOfLine->setPalette(p);
    // The selected row is kept across the rebuild and clamped to the new last row. With rows 0 to
    // 2, row 2 selected and one entry removed, min(2, 1) selects row 1. An empty list gives -1,
    // which means no selection.
    const int row = m_marriages->currentRow();
    {
        m_marriages->clear();
        for (const LinkEntry& m : m_marriageEntries) {
            const RecordLine line = familyLine(*m_context.db, m.code, filter);
            auto* item = new QListWidgetItem(line.text, m_marriages);
            item->setData(Qt::UserRole, m.text());
            if (!m.definite)
                item->setFont(probable);
            if (line.otherLayer)
                item->setForeground(palette().color(QPalette::Highlight));
        }
    }
    m_marriages->setCurrentRow(std::min(row, m_marriages->count() - 1));
    // The count comes from the entries, which always match the list rows one for one.
    m_marriageCount->setText(QStringLiteral("(%1)").arg(m_marriageEntries.size()));
}

PersonEdit TPersonForm::current() const
{
    // Starting from m_stored keeps the values of fields that have no control here, then the
    // controls and working copies are laid over it.
    PersonEdit p = m_stored;
    p.surname = m_surname->text();
    p.firstnames = m_firstnames->text();
    p.male = m_male->isChecked();
    p.dead = m_dead->isChecked();
    for (PersonEvent e : AllPersonEvents) {
        p.dates[e] = m_dates[e]->text();
        p.places[e] = m_places[e]->text();
    }
    p.userFields = userFieldsShown();
    p.childOf = m_childOf;
    p.childDefinite = m_childDefinite;
    p.marriages = m_marriageEntries;
    return p;
}

void TPersonForm::deathOrBurialChanged()
{
    // This can only tick Deceased, never clear it. It does so when the events as currently edited
    // imply death under the options.
    if (deceasedByEvents(current(), options()))
        m_dead->setChecked(true);
}

bool TPersonForm::save()
{
    SaveFailure failure;
    // Both the edited and the stored version are sent, along with the link sorting chosen by the
    // Auto sort button.
    Result<PersonSaved> saved =
        SavePerson(*m_context.db, current(), m_stored, SaveOf::ExistingRecord,
                   m_autoSort->isChecked() ? LinkSorting::ByDate : LinkSorting::AsListed, options(), &failure);
    if (!saved) {
        QWidget* box = nullptr;
        // When the failure names an event's date field, that event's date box is passed to
        // showSaveFailure; any other field passes null.
        for (PersonEvent e : AllPersonEvents)
            if (failure.field == personEventDateField(e))
                box = m_dates[e];
        showSaveFailure(failure, box);
        return false;
    }
    offerToPickLists(saved->offers);
    // Redisplaying the saved record also refreshes m_stored and leaves edit mode.
    display(saved->person);
    emit recordSaved(saved->chart);
    return true;
}

bool TPersonForm::reload()
{
    // Returns false only when loading fails. While editing, the fresh data is fetched but not
    // shown, so the user's unsaved edits stay in place.
    Result<PersonEdit> person = LoadPerson(*m_context.db, code(), options().rules.dates);
    if (!person)
        return false;
    if (!isEditing())
        display(*person);
    return true;
}

void TPersonForm::deleteRecord()
{
    // Short-circuiting means a pending note is posted only after the user confirms, and nothing is
    // deleted if either step fails.
    if (!confirmRecordDeletion(this, QStringLiteral("person"), m_context.prefs) || !postPendingNote())
        return;
    finishDeletion(DeleteRecord(*m_context.db, code(), RecordKind::Person, options().rules, chartObserver()));
}

void TPersonForm::identifyFamily(bool marriage, qint64 family)
{
    if (marriage) {
        const int row = m_marriages->currentRow();
        // The new marriage goes before the selected row, or is appended when nothing is selected.
        // With 3 marriages and row 1 selected, it becomes index 1. New links start as definite.
        m_marriageEntries.insert(row >= 0 ? row : m_marriageEntries.size(), LinkEntry{true, family});
    } else {
        // A person has at most one parent family. Identifying another while one is linked does
        // nothing and does not mark an edit.
        if (m_childOf > 0)
            return;
        m_childOf = family;
        m_childDefinite = true;
    }
    TDataForm::edited();
    showFamilies();
}

void TPersonForm::removeFamily(bool marriage)
{
    if (marriage) {
        const int row = m_marriages->currentRow();
        if (row < 0)
            return;
        m_marriageEntries.removeAt(row);
    } else {
        // Removing the parent family resets its flag to definite, the same state a fresh link
        // starts with.
        m_childOf = 0;
        m_childDefinite = true;
    }
    TDataForm::edited();
    showFamilies();
}

void TPersonForm::toggleDefinite(bool marriage)
{
    if (marriage) {
        const int row = m_marriages->currentRow();
        if (row < 0)
            return;
        m_marriageEntries[row].definite = !m_marriageEntries[row].definite;
    } else if (m_childOf > 0) {
        m_childDefinite = !m_childDefinite;
    }
    TDataForm::edited();
    showFamilies();
}

void TPersonForm::addFamily(bool marriage)
{
    // Needs an openFamily callback. Adding a parent family also needs the slot to be free.
    if (!m_context.openFamily || (!marriage && m_childOf > 0))
        return;
    if (isEditing() && !save())
        return;
    Result<qint64> family = NextCode(*m_context.db, CodeKind::Families, options().rules.reuseCodes);
    // If no family code can be reserved, the add is dropped without a message.
    if (!family)
        return;
    FamilyPresets presets;
    const int filter = m_context.layerFilter ? m_context.layerFilter() : 0;
    // Only a positive filter becomes the new family's layer; otherwise the preset layer stays 0.
    presets.layer = filter > 0 ? filter : 0;
    if (marriage) {
        (m_male->isChecked() ? presets.father : presets.mother) = code();
        // After the last marriage, or half-way before the selected one.
        const Result<qint64> order =
            newLinkOrder(*m_context.db, LinkKind::Marriages, code(), m_marriages->currentRow());
        if (!order) {
            showDatabaseError(order.message());
            return;
        }
        presets.parentOrder = *order;
    } else {
        presets.child = code();
    }
    m_context.openFamily(*family, presets);
}

// Serves both the marriage list and the parent-family line. Add and Identify need a free slot, the
// per-family actions need a linked family, and every action except Switch to layer is disabled for
// families outside the layer filter.
void TPersonForm::openFamilyMenu(bool marriage, const QPoint& at)
{
    const int row = m_marriages->currentRow();
    const qint64 family = marriage ? (row >= 0 ? m_marriageEntries.value(row).code : 0) : m_childOf;
    const int filter = m_context.layerFilter ? m_context.layerFilter() : 0;
    const bool otherLayer = family > 0 && familyLine(*m_context.db, family, filter).otherLayer;
    // Marriages can always be added, but a parent family only when none is linked.
    const bool canAdd = marriage || m_childOf == 0;
    QMenu menu(this);
    QAction* add = menu.addAction(QStringLiteral("Add"), this, [this, marriage] { addFamily(marriage); });
    QAction* identify = menu.addAction(QStringLiteral("Identify"), this, [this, marriage] {
        TFamilySelForm picker(*m_context.db, *m_context.prefs, m_context.prompts,
                              m_context.layerFilter ? m_context.layerFilter() : 0, this);
        if (const std::optional<qint64> chosen = picker.choose())
            identifyFamily(marriage, *chosen);
    });
    QAction* edit = menu.addAction(QStringLiteral("Edit"), this, [this, family] {
        if (m_context.openFamily)
            m_context.openFamily(family, {});
    });
    QAction* remove = menu.addAction(QStringLiteral("Remove"), this, [this, marriage] { removeFamily(marriage); });
    QAction* definite =
        menu.addAction(QStringLiteral("Definite"), this, [this, marriage] { toggleDefinite(marriage); });
    definite->setCheckable(true);
    definite->setChecked(marriage ? m_marriageEntries.value(row).definite : m_childDefinite);
    QAction* goTo = menu.addAction(QStringLiteral("Go to"), this, [this, family] {
        if (m_context.goToFamily)
            m_context.goToFamily(family);
    });
    QAction* switchLayer = menu.addAction(QStringLiteral("Switch to layer"), this, [this, family] {
        // Looks the family up with AllLayers to find its own layer. A layer of zero or less
        // switches to BackgroundLayer.
        const qint64 layer = familyLine(*m_context.db, family, AllLayers).layer;
        m_context.switchLayer(layer > 0 ? int(layer) : BackgroundLayer);
    });
    add->setEnabled(canAdd && !otherLayer);
    // Identify also needs preferences, because the picker dereferences them.
    identify->setEnabled(canAdd && !otherLayer && m_context.prefs);
    for (QAction* a : {edit, remove, definite, goTo})
        a->setEnabled(family > 0 && !otherLayer);
    switchLayer->setEnabled(otherLayer && m_context.switchLayer);
    menu.exec(at);
}

void TPersonForm::openPickList(QLineEdit* box, PickListKind kind)
{
    if (!m_context.prefs)
        return;
    // The pick list deletes itself when closed. It pops up just below the box's left edge, and
    // choosing an entry fills the box and marks the form edited.
    auto* list = new TPickListForm(*m_context.prefs, this);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->popup(kind, box, box->mapToGlobal(QPoint(0, box->height())), [this, box](const QString& text) {
        box->setText(text);
        TDataForm::edited();
    });
}

bool TPersonForm::eventFilter(QObject* watched, QEvent* event)
{
    // F4 on the family line or the marriage list opens the family menu at the widget's left edge,
    // half its height down. On a name box or a place box, F4 opens the matching pick list instead.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        if (watched == m_childOfLine || watched == m_marriages) {
            auto* w = static_cast<QWidget*>(watched);
            openFamilyMenu(watched == m_marriages, w->mapToGlobal(QPoint(0, w->height() / 2)));
            return true;
        }
        if (watched == m_surname)
            openPickList(m_surname, PickListKind::Surnames);
        else if (watched == m_firstnames)
            openPickList(m_firstnames, PickListKind::Firstnames);
        else
            for (QLineEdit* place : m_places)
                if (watched == place)
                    openPickList(place, PickListKind::Places);
        // F4 is consumed for any watched object, even one with no handler here. Every other event
        // goes on to the base filter.
        return true;
    }
    return TDataForm::eventFilter(watched, event);
}

}  // namespace tw
