/*
 * The family window: two parent lines, marriage and divorce events, user fields, an ordered child
 * list, layer and status lines, and notes. The constructor loads the family, or creates it with
 * the presets when it cannot be loaded. Edits are held in the member fields and m_childEntries,
 * drawn by showMembers, and gathered by current() for SaveFamily. Context menus, F4 and
 * double-clicks on the member controls let the user add, identify, edit, remove or mark people,
 * and each change enters edit mode through edited().
 */
#include "records/ui/TFamilyForm.h"

#include "core/RecordLinks.h"
#include "core/SchemaFields.h"
#include "core/UserPrompts.h"
#include "notes/ui/TNotesPanel.h"
#include "records/FamilyDeletion.h"
#include "records/ui/FormHelpers.h"
#include "records/ui/TDelFamForm.h"
#include "records/ui/TRecordPickers.h"
#include "settings/Preferences.h"
#include "sources/Citations.h"
#include "tree/Layers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// The help topic for the family window's Help button.
constexpr int kHelpTopic = 7;

// Member lines are read-only; people are changed only through the menu that their custom context
// policy opens.
QLineEdit* memberLine(QWidget* parent, const QString& name)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    line->setReadOnly(true);
    line->setContextMenuPolicy(Qt::CustomContextMenu);
    return line;
}

}  // namespace

TFamilyForm::TFamilyForm(const DataFormContext& context, qint64 code, const FamilyPresets& presets, QWidget* parent)
    : TDataForm(context, RecordKind::Family, code, parent)
{
    setObjectName(QStringLiteral("FamilyForm"));
    buildControls();
    // A family that cannot be loaded is created here with the presets.
    Result<FamilyEdit> family = LoadFamily(*m_context.db, code, options().rules.dates);
    if (!family) {
        Result<FamilySaved> created = CreateFamily(*m_context.db, code, presets, options());
        if (!created) {
            // Creation failed: only Close stays usable.
            showCreationFailure(created.error().message);
            return;
        }
        display(created->family);
        // Remembers what named the new family, so closing without a save removes it again.
        recordCreated(created->chart);
        return;
    }
    display(*family);
}

void TFamilyForm::buildControls()
{
    m_father = memberLine(this, QStringLiteral("FatherLine"));
    m_mother = memberLine(this, QStringLiteral("MotherLine"));
    auto* fatherLabel = new QLabel(QStringLiteral("&Father"), this);
    fatherLabel->setBuddy(m_father);
    auto* motherLabel = new QLabel(QStringLiteral("&Mother"), this);
    motherLabel->setBuddy(m_mother);
    // The word between the parents comes from the editing rules' phrases.
    auto* join = new QLabel(options().rules.phrases.phrase(phrase::SpouseJoin), this);
    auto* parents = new QGridLayout;
    parents->addWidget(fatherLabel, 0, 0);
    parents->addWidget(m_father, 0, 1);
    parents->addWidget(join, 0, 2);
    parents->addWidget(motherLabel, 0, 3);
    parents->addWidget(m_mother, 0, 4);

    auto dateBox = [this](const QString& name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setToolTip(QStringLiteral("Date"));
        // textEdited fires only on typing, not on setText, so display() filling the box is not an
        // edit.
        connect(box, &QLineEdit::textEdited, this, [this] { edited(); });
        // Date boxes also pass their clicked text on through the clickedValue callback.
        reportClicks(box, m_context.clickedValue);
        return box;
    };
    auto placeBox = [this](const QString& name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setToolTip(QStringLiteral("Place"));
        connect(box, &QLineEdit::textEdited, this, [this] { edited(); });
        return box;
    };
    m_marriageDate = dateBox(QStringLiteral("MarriageDateEdit"));
    m_marriagePlace = placeBox(QStringLiteral("MarriagePlaceEdit"));
    m_divorceDate = dateBox(QStringLiteral("DivorceDateEdit"));
    m_divorcePlace = placeBox(QStringLiteral("DivorcePlaceEdit"));
    auto* events = new QGridLayout;
    // Each row holds its caption, date box, place box and cited field name; the field also names
    // its source button, e.g. "Marriage" gives "MarriageSourcesButton" with the tip "Marriage
    // sources".
    const std::tuple<QString, QLineEdit*, QLineEdit*, QString> rows[] = {
        {QStringLiteral("M&arriage"), m_marriageDate, m_marriagePlace, QStringLiteral("Marriage")},
        {QStringLiteral("D&ivorce"), m_divorceDate, m_divorcePlace, QStringLiteral("Divorce")}};
    int r = 0;
    for (const auto& [label, date, place, field] : rows) {
        auto* l = new QLabel(label, this);
        l->setBuddy(date);
        events->addWidget(l, r, 0);
        events->addWidget(date, r, 1);
        events->addWidget(place, r, 2);
        events->addWidget(createSourceButton(field, {}, field + QStringLiteral(" sources")), r, 3);
        ++r;
    }
    // Only the place column takes spare width.
    events->setColumnStretch(2, 1);

    m_children = new QListWidget(this);
    m_children->setObjectName(QStringLiteral("ChildList"));
    // Children can be dragged into a new order; rowsMoved below turns that order into
    // m_childEntries.
    m_children->setDragDropMode(QAbstractItemView::InternalMove);
    m_children->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* childrenLabel = new QLabel(QStringLiteral("Childre&n"), this);
    childrenLabel->setBuddy(m_children);
    m_childCount = new QLabel(this);
    m_autoSort = new QToolButton(this);
    m_autoSort->setObjectName(QStringLiteral("AutoSortButton"));
    m_autoSort->setText(QStringLiteral("Auto sort"));
    m_autoSort->setCheckable(true);
    connect(m_autoSort, &QToolButton::toggled, this, [this](bool down) {
        m_autoSort->setToolTip(down ? QStringLiteral("Manual sort") : QStringLiteral("Auto sort"));
    });
    // Auto sort is on unless preferences exist with the SortChildren flag off; save() reads it to
    // choose the link sorting.
    m_autoSort->setChecked(!m_context.prefs || m_context.prefs->flag(SettingKey::SortChildren));
    auto* childHeader = new QHBoxLayout;
    childHeader->addWidget(childrenLabel);
    childHeader->addWidget(m_childCount);
    childHeader->addStretch(1);
    childHeader->addWidget(m_autoSort);

    m_changed = new QCheckBox(QStringLiteral("Record changed?"), this);
    // Shows the stored changed flag only; the user cannot toggle it.
    m_changed->setEnabled(false);
    m_lastUpdated = new QLabel(this);
    m_layer = new QLineEdit(this);
    m_layer->setObjectName(QStringLiteral("LayerLine"));
    m_layer->setReadOnly(true);
    m_layer->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicking the layer opens the switch menu at the pointer.
    connect(m_layer, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { openLayerMenu(m_layer->mapToGlobal(at)); });
    auto* status = new QHBoxLayout;
    status->addWidget(m_changed);
    status->addWidget(m_lastUpdated);
    status->addStretch(1);
    status->addWidget(new QLabel(QStringLiteral("Layer"), this));
    status->addWidget(m_layer);

    TNotesPanel* notes = createNotesPanel();

    auto* goTo = new QPushButton(QStringLiteral("&Go to"), this);
    goTo->setObjectName(QStringLiteral("GoToButton"));
    goTo->setToolTip(QStringLiteral("Scroll Tree Area"));
    goTo->setEnabled(bool(m_context.goToFamily));
    connect(goTo, &QPushButton::clicked, this, [this] {
        if (m_context.goToFamily)
            m_context.goToFamily(code());
    });
    // Leading, left of Delete: general sources, pictures, objects and Go to.
    QWidget* buttons = createButtonRow(QStringLiteral("Delete family"), kHelpTopic,
                                       {createSourceButton(CitedField::General.toString(), QStringLiteral("&Sources"),
                                                           QStringLiteral("General sources")),
                                        createPicturesButton(false), createPicturesButton(true), goTo});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(parents);
    layout->addLayout(events);
    auto* userFields = new QHBoxLayout;
    userFields->addWidget(createUserGrid(), 1);
    // The empty field makes this the user-field button, which follows the grid's current row.
    userFields->addWidget(createSourceButton({}, QStringLiteral("Sources"), QStringLiteral("Sources")), 0,
                          Qt::AlignTop);
    layout->addLayout(userFields);
    layout->addLayout(childHeader);
    layout->addWidget(m_children, 1);
    layout->addLayout(status);
    layout->addWidget(notes);
    layout->addWidget(buttons);

    // After a drag, each item's stored entry text is parsed back in the new order, so
    // m_childEntries matches the list.
    connect(m_children->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        QList<LinkEntry> entries;
        for (int i = 0; i < m_children->count(); ++i)
            entries << LinkEntry::parse(m_children->item(i)->data(Qt::UserRole).toString());
        m_childEntries = entries;
        edited();
    });
    // Father and mother lines get the person menu, plus the event filter for F4 and double-click.
    const std::pair<QWidget*, Member> menus[] = {{m_father, Member::Father}, {m_mother, Member::Mother}};
    for (const auto& [line, member] : menus) {
        connect(
            line, &QWidget::customContextMenuRequested, this,
            [this, line = line, member = member](const QPoint& at) { openPersonMenu(member, line->mapToGlobal(at)); });
        line->installEventFilter(this);
    }
    connect(m_children, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { openPersonMenu(Member::Child, m_children->viewport()->mapToGlobal(at)); });
    connect(m_children, &QListWidget::itemDoubleClicked, this, [this] {
        // Opens the current child's window; nothing happens without a current child or an
        // openPerson callback.
        if (const qint64 child = memberCode(Member::Child); child > 0 && m_context.openPerson)
            m_context.openPerson(child, {});
    });
    // F4 in the child list opens the child menu through eventFilter.
    m_children->installEventFilter(this);
}

void TFamilyForm::display(const FamilyEdit& family)
{
    // The guard keeps the setText calls and the grid fill from entering edit mode.
    Loading loading(this);
    m_stored = family;
    m_fatherCode = family.father;
    m_motherCode = family.mother;
    m_fatherDefinite = family.fatherDefinite;
    m_motherDefinite = family.motherDefinite;
    m_childEntries = family.children;
    // A removal from another family confirmed earlier is dropped with the edit it belonged to.
    m_removal = {};
    m_marriageDate->setText(family.marriageDate);
    m_marriagePlace->setText(family.marriagePlace);
    m_divorceDate->setText(family.divorceDate);
    m_divorcePlace->setText(family.divorcePlace);
    showUserFields(family.userFields);
    m_changed->setChecked(family.changed);
    m_lastUpdated->setText(QStringLiteral("Last updated ") + family.changeDate);
    m_layer->setText(layerName(*m_context.db, family.layer));
    showMembers();
    setWindowTitle(family.description);
    // Citations, pictures and notes are refreshed after the window title is set.
    refreshCompanions();
    // Displaying always leaves edit mode, after a load or after a save.
    setEditing(false);
}

void TFamilyForm::refreshLayers()
{
    // Only the layer: the rest of an edit in progress stays as typed.
    m_stored.layer = familyLine(*m_context.db, code(), AllLayers).layer;
    // Reads the layer from the database for all layers, so the family is found whatever the
    // current filter.
    m_layer->setText(layerName(*m_context.db, m_stored.layer));
}

void TFamilyForm::openLayerMenu(const QPoint& at)
{
    const int filter = m_context.layerFilter ? m_context.layerFilter() : AllLayers;
    // A family without a positive layer is treated as on the background layer.
    const int layer = m_stored.layer > 0 ? int(m_stored.layer) : BackgroundLayer;
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Switch to layer"), this, [this, layer] { m_context.switchLayer(layer); })
        ->setEnabled(layer != filter && m_context.switchLayer);
    menu.addAction(QStringLiteral("&All layers"), this, [this] { m_context.switchLayer(AllLayers); })
        ->setEnabled(filter != AllLayers && m_context.switchLayer);
    menu.exec(at);
}

void TFamilyForm::showMembers()
{
    QFont probable = font();
    // Italics mark parents and children whose link is not definite.
    probable.setItalic(true);
    const std::tuple<QLineEdit*, qint64, bool> parents[] = {{m_father, m_fatherCode, m_fatherDefinite},
                                                            {m_mother, m_motherCode, m_motherDefinite}};
    for (const auto& [line, person, definite] : parents) {
        line->setText(person > 0 ? personLine(*m_context.db, person).text : QString());
        line->setFont(definite ? font() : probable);
    }
    // The current row is kept across the rebuild, clamped to the new count: row 4 with 3 children
    // becomes 2; with no children it becomes -1.
    const int row = m_children->currentRow();
    {
        m_children->clear();
        for (const LinkEntry& c : m_childEntries) {
            auto* item = new QListWidgetItem(personLine(*m_context.db, c.code).text, m_children);
            // The entry's text is stored on the item so that a drag can rebuild the entry.
            item->setData(Qt::UserRole, c.text());
            if (!c.definite)
                item->setFont(probable);
        }
    }
    m_children->setCurrentRow(std::min(row, m_children->count() - 1));
    m_childCount->setText(QStringLiteral("(%1)").arg(m_childEntries.size()));
}

FamilyEdit TFamilyForm::current() const
{
    // Starting from m_stored keeps the fields this window does not edit, such as layer and
    // description.
    FamilyEdit f = m_stored;
    f.father = m_fatherCode;
    f.mother = m_motherCode;
    f.fatherDefinite = m_fatherDefinite;
    f.motherDefinite = m_motherDefinite;
    f.marriageDate = m_marriageDate->text();
    f.marriagePlace = m_marriagePlace->text();
    f.divorceDate = m_divorceDate->text();
    f.divorcePlace = m_divorcePlace->text();
    f.userFields = userFieldsShown();
    f.children = m_childEntries;
    return f;
}

bool TFamilyForm::save()
{
    SaveFailure failure;
    // The stored version goes with the edit, along with any confirmed removal from another family;
    // the sorting follows the Auto sort button.
    Result<FamilySaved> saved = SaveFamily(*m_context.db, current(), m_stored, SaveOf::ExistingRecord,
                                           m_autoSort->isChecked() ? LinkSorting::ByDate : LinkSorting::AsListed,
                                           options(), m_removal, &failure);
    if (!saved) {
        // A date failure puts focus on its box; any other field failure selects a user field by
        // name.
        QWidget* box = failure.field == FamiliesField::MarriageDate  ? m_marriageDate
                       : failure.field == FamiliesField::DivorceDate ? m_divorceDate
                                                                     : nullptr;
        showSaveFailure(failure, box);
        return false;
    }
    offerToPickLists(saved->offers);
    // Display first, so the window is in browse mode before listeners of recordSaved react.
    display(saved->family);
    emit recordSaved(saved->chart);
    return true;
}

bool TFamilyForm::reload()
{
    Result<FamilyEdit> family = LoadFamily(*m_context.db, code(), options().rules.dates);
    // False when the family can no longer be loaded.
    if (!family)
        return false;
    // During an edit the typed values stay; only a browsing window shows the stored record.
    if (!isEditing())
        display(*family);
    return true;
}

void TFamilyForm::deleteRecord()
{
    TDelFamForm ask(this);
    ask.prepare(QStringLiteral("You are about to delete this family"));
    // Cancelling, or a note that cannot be written, leaves the family untouched.
    if (ask.exec() != QDialog::Accepted || !postPendingNote())
        return;
    finishDeletion(DeleteFamilies(*m_context.db, {code()}, {ask.withParents(), ask.withChildren()}, options().rules,
                                  chartObserver(), m_context.databaseSettings));
}

qint64 TFamilyForm::memberCode(Member member) const
{
    switch (member) {
    case Member::Father:
        return m_fatherCode;
    case Member::Mother:
        return m_motherCode;
    case Member::Child:
        // QList::value gives a default entry when no child row is current.
        return m_childEntries.value(m_children->currentRow()).code;
    }
    return 0;
}

void TFamilyForm::identifyPerson(Member member, qint64 person)
{
    if (member == Member::Child) {
        // A person already among the children is not added twice.
        for (const LinkEntry& c : m_childEntries)
            if (c.code == person)
                return;
        const qint64 other = ChildOfFamily(*m_context.db, person);
        if (other > 0 && other != code()) {
            // Taking a child from another family needs a Yes; without prompts the person is not
            // added.
            if (!m_context.prompts ||
                m_context.prompts->ask({QStringLiteral("This person is already a child in another family.\nDo you "
                                                       "want to continue, removing the person from the other family?"),
                                        {},
                                        {},
                                        0,
                                        YesNoButtons,
                                        MessageKind::Confirm}) != MessageResult::Yes)
                return;
            // Only the latest such removal is kept; save() passes it to SaveFamily.
            m_removal = {person, other};
        }
        const int row = m_children->currentRow();
        // The child goes before the current row, or at the end when no row is current.
        m_childEntries.insert(row >= 0 ? row : m_childEntries.size(), LinkEntry{true, person});
    } else {
        const QString wrong = wrongParentMessage(*m_context.db, person,
                                                 member == Member::Father ? ParentRole::Father : ParentRole::Mother);
        // A non-empty message means the person cannot be this parent; it is shown and nothing
        // changes.
        if (!wrong.isEmpty()) {
            if (m_context.prompts)
                m_context.prompts->tell(wrong, MessageKind::Warning);
            return;
        }
        (member == Member::Father ? m_fatherCode : m_motherCode) = person;
        (member == Member::Father ? m_fatherDefinite : m_motherDefinite) = true;
    }
    edited();
    showMembers();
}

void TFamilyForm::removePerson(Member member)
{
    if (member == Member::Child) {
        const int row = m_children->currentRow();
        if (row < 0)
            return;
        m_childEntries.removeAt(row);
    } else {
        (member == Member::Father ? m_fatherCode : m_motherCode) = 0;
        (member == Member::Father ? m_fatherDefinite : m_motherDefinite) = true;
    }
    edited();
    showMembers();
}

void TFamilyForm::toggleDefinite(Member member)
{
    if (member == Member::Child) {
        const int row = m_children->currentRow();
        if (row < 0)
            return;
        // Flips only the current child; with no row current nothing changes.
        m_childEntries[row].definite = !m_childEntries[row].definite;
    } else {
        bool& definite = member == Member::Father ? m_fatherDefinite : m_motherDefinite;
        definite = !definite;
    }
    edited();
    showMembers();
}

void TFamilyForm::addPerson(Member member)
{
    if (!m_context.openPerson)
        return;
    // An open edit is saved first; a failed save stops the add.
    if (isEditing() && !save())
        return;
    // Takes the next free person code, reusing codes when the rules allow.
    Result<qint64> person = NextCode(*m_context.db, CodeKind::People, options().rules.reuseCodes);
    if (!person)
        return;
    PersonPresets presets;
    presets.layer = m_stored.layer;
    presets.dead = m_context.prefs && m_context.prefs->flag(SettingKey::NewDead);
    auto surnameOf = [this](qint64 p) {
        return personSurname(*m_context.db, p);
    };
    switch (member) {
    case Member::Child: {
        presets.male = true;
        // A new child takes the father's surname, or none without a father.
        presets.surname = m_fatherCode > 0 ? surnameOf(m_fatherCode) : QString();
        presets.childOf = code();
        // The order places the new child at the current row of the list.
        const Result<qint64> order = newLinkOrder(*m_context.db, LinkKind::Children, code(), m_children->currentRow());
        if (!order) {
            showDatabaseError(order.message());
            return;
        }
        presets.childOrder = *order;
        break;
    }
    case Member::Father:
        presets.male = true;
        // A new father takes the first non-empty surname among the children.
        for (const LinkEntry& c : m_childEntries)
            if (const QString s = surnameOf(c.code); !s.isEmpty()) {
                presets.surname = s;
                break;
            }
        presets.marriage = code();
        break;
    case Member::Mother:
        presets.male = false;
        presets.marriage = code();
        break;
    }
    // The person window receives the new code with the presets that link it to this family.
    m_context.openPerson(*person, presets);
}

void TFamilyForm::openPersonMenu(Member member, const QPoint& at)
{
    const qint64 person = memberCode(member);
    const bool child = member == Member::Child;
    QMenu menu(this);
    QAction* add = menu.addAction(QStringLiteral("Add"), this, [this, member] { addPerson(member); });
    QAction* identify = menu.addAction(QStringLiteral("Identify"), this, [this, member] {
        // Dereferences the preferences; the action is enabled only when they exist.
        TPersonSelForm picker(*m_context.db, *m_context.prefs, m_context.prompts,
                              m_context.layerFilter ? m_context.layerFilter() : 0, this);
        if (const std::optional<qint64> chosen = picker.choose())
            identifyPerson(member, *chosen);
    });
    QAction* edit = menu.addAction(QStringLiteral("Edit"), this, [this, person] {
        if (m_context.openPerson)
            m_context.openPerson(person, {});
    });
    QAction* remove = menu.addAction(QStringLiteral("Remove"), this, [this, member] { removePerson(member); });
    QAction* definite = menu.addAction(QStringLiteral("Definite"), this, [this, member] { toggleDefinite(member); });
    definite->setCheckable(true);
    definite->setChecked(child ? m_childEntries.value(m_children->currentRow()).definite
                               : (member == Member::Father ? m_fatherDefinite : m_motherDefinite));
    // Add and Identify work for children always, but for a parent only when the slot is empty.
    add->setEnabled(child || person == 0);
    identify->setEnabled((child || person == 0) && m_context.prefs);
    // Edit, Remove and Definite need a person in the slot.
    for (QAction* a : {edit, remove, definite})
        a->setEnabled(person > 0);
    menu.exec(at);
}

bool TFamilyForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        auto* w = static_cast<QWidget*>(watched);
        // The father and mother lines map to their member; every other watched object is treated
        // as the child list.
        const Member member = watched == m_father   ? Member::Father
                              : watched == m_mother ? Member::Mother
                                                    : Member::Child;
        // The menu opens at the control's left edge, half way down, and the key is consumed.
        openPersonMenu(member, w->mapToGlobal(QPoint(0, w->height() / 2)));
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && (watched == m_father || watched == m_mother)) {
        const qint64 person = watched == m_father ? m_fatherCode : m_motherCode;
        if (person > 0 && m_context.openPerson)
            m_context.openPerson(person, {});
        // Double-clicks on a parent line are consumed even when the slot is empty.
        return true;
    }
    // Other events go to the base filter, which handles F4 in the user-field grid.
    return TDataForm::eventFilter(watched, event);
}

}  // namespace tw
