/*
 * Builds the dialog that edits the user-defined fields of one record kind: a list of fields,
 * editors for a field's properties and a tree of GEDCOM tags. The constructor lays out the
 * widgets, wires their signals, repairs the field table with RepairUFields and then calls fill,
 * which reloads the list from the table definition, clears every editor and turns the three action
 * buttons off. Choosing a row runs chooseField, which loads name, size and type from the column
 * definition and privacy and tags from readUFieldRow. Add, Change and Delete gather their inputs
 * and hand a closure to run, which asks first, reports a failed Status and then calls fill again
 * so the list follows the rebuilt table.
 */
#include "records/ui/TUDFForm.h"

#include "core/Schema.h"
#include "core/UserPrompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tw {

namespace {

constexpr int kHelpTopic = 53;

// Mirrors a TagNode forest into the tree recursively: a null parent adds top-level items,
// otherwise children of parent, in the nodes' own order, so the index paths used by selectTagPath
// and chosenTagPath address the same positions.
void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const QList<TagNode>& nodes)
{
    for (const TagNode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, node.text);
        addNodes(item, tree, node.children);
    }
}

}  // namespace

TUDFForm::TUDFForm(db::Database& db, RecordKind kind, const DateConfig& dates, UserPrompts* prompts, Progress* progress,
                   QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_kind(kind)
    , m_dates(dates)
    , m_prompts(prompts)
    , m_progress(progress)
{
    setObjectName(QStringLiteral("UDFForm"));
    setWindowTitle(QStringLiteral("User defined %1 fields")
                       .arg(kind == RecordKind::Family ? QStringLiteral("Family") : QStringLiteral("Person")));

    m_fields = new QListWidget(this);
    m_fields->setObjectName(QStringLiteral("FieldList"));
    auto* fieldsLabel = new QLabel(QStringLiteral("&User fields"), this);
    fieldsLabel->setBuddy(m_fields);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("NameEdit"));
    m_name->setMaxLength(MaxUserFieldNameLength);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("TypeCombo"));
    for (UserFieldType type : userFieldTypes())
        m_type->addItem(userFieldTypeName(type), int(type));
    m_size = new QLineEdit(this);
    m_size->setObjectName(QStringLiteral("SizeEdit"));
    // The validator still lets the box be empty while editing; properties() then reads 0 from
    // toInt().
    m_size->setValidator(new QIntValidator(0, 999, m_size));
    m_privacy = new QLineEdit(this);
    m_privacy->setObjectName(QStringLiteral("PrivacyEdit"));
    // properties() clamps this value to 0..255 again, so text that does not parse ends up as 0.
    m_privacy->setValidator(new QIntValidator(0, 255, m_privacy));

    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("TagPathEdit"));
    // Shows only the path of the tree's current item; it is rewritten by the tree's
    // currentItemChanged handler and by selectTagPath.
    m_path->setReadOnly(true);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TagTree"));
    m_tree->setHeaderHidden(true);
    // The tree is built once here; fill only clears its selection and never rebuilds it.
    addNodes(nullptr, m_tree, gedcomTagTree(kind));
    auto* tagLabel = new QLabel(QStringLiteral("&GEDCOM tag"), this);
    tagLabel->setBuddy(m_tree);

    // Turning off autoDefault keeps these buttons from becoming the dialog's default button, so
    // Enter in an edit box does not press Add, Delete or Change.
    auto button = [this](const QString& text, const QString& name, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    m_add = button(QStringLiteral("&Add"), QStringLiteral("AddButton"), QStringLiteral("Add new field"));
    m_delete = button(QStringLiteral("&Delete"), QStringLiteral("DeleteButton"), QStringLiteral("Delete field"));
    m_change = button(QStringLiteral("Chang&e"), QStringLiteral("ChangeButton"), QStringLiteral("Change properties"));
    QPushButton* help = button(QStringLiteral("&Help"), QStringLiteral("HelpButton"), {});
    QPushButton* close = button(QStringLiteral("&Close"), QStringLiteral("CloseButton"), {});

    auto* properties = new QFormLayout;
    properties->addRow(QStringLiteral("Field &name"), m_name);
    properties->addRow(QStringLiteral("Field &type"), m_type);
    properties->addRow(QStringLiteral("&String size"), m_size);
    properties->addRow(QStringLiteral("&Privacy level"), m_privacy);
    auto* left = new QVBoxLayout;
    left->addWidget(fieldsLabel);
    left->addWidget(m_fields, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(properties);
    right->addWidget(tagLabel);
    right->addWidget(m_path);
    right->addWidget(m_tree, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_delete, m_change})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(640, 460);

    // fill blocks this signal while it clears and refills the list, so chooseField runs only for
    // the user's choices.
    connect(m_fields, &QListWidget::currentRowChanged, this, &TUDFForm::chooseField);
    // textEdited fires only for the user's typing, not for setText in chooseField; chooseField
    // refreshes the buttons itself through showTypeRules.
    connect(m_name, &QLineEdit::textEdited, this, &TUDFForm::updateButtons);
    connect(m_size, &QLineEdit::textEdited, this, &TUDFForm::updateButtons);
    // currentIndexChanged also fires for programmatic changes, so fill's setCurrentIndex(-1) and
    // chooseField's type lookup both reach showTypeRules.
    connect(m_type, &QComboBox::currentIndexChanged, this, &TUDFForm::showTypeRules);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this] { m_path->setText(tagPathLine(m_kind, tagsOfNode(m_kind, chosenTagPath()))); });
    connect(m_add, &QPushButton::clicked, this, &TUDFForm::addField);
    connect(m_change, &QPushButton::clicked, this, &TUDFForm::changeField);
    connect(m_delete, &QPushButton::clicked, this, &TUDFForm::deleteField);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    connect(close, &QPushButton::clicked, this, &TUDFForm::accept);

    // Repairing before fill means the list is read from the repaired table; a failure is only told
    // to the user and the dialog still opens.
    if (Status s = RepairUFields(db, kind); !s && m_prompts)
        m_prompts->tell(s.message(), MessageKind::Error);
    fill();
}

void TUDFForm::fill()
{
    // Without the blocker, clear() and addItem() would emit currentRowChanged and call chooseField
    // with rows of a half-filled list.
    const QSignalBlocker block(m_fields);
    m_fields->clear();
    // If the table definition cannot be read, the list simply stays empty.
    if (Result<db::TableDef> def = m_db.tableDef(userFieldTable(m_kind)))
        for (const UserField& f : userFields(*def, m_kind))
            m_fields->addItem(f.name);
    m_name->clear();
    m_size->clear();
    m_privacy->clear();
    // Index -1 leaves no type chosen; through showTypeRules this also disables the size box, since
    // chosenType() is then empty.
    m_type->setCurrentIndex(-1);
    m_tree->setCurrentItem(nullptr);
    m_tree->clearSelection();
    m_path->clear();
    // These come after the resets above, whose signals already ran updateButtons; setting them
    // last guarantees all three start disabled.
    m_add->setEnabled(false);
    m_change->setEnabled(false);
    m_delete->setEnabled(false);
}

// Row -1 or a name that is no longer a column of the table leaves the editors as they are.
void TUDFForm::chooseField(int row)
{
    QListWidgetItem* item = m_fields->item(row);
    if (!item)
        return;
    Result<db::TableDef> def = m_db.tableDef(userFieldTable(m_kind));
    if (!def)
        return;
    const db::FieldDef* column = def->field(item->text());
    if (!column)
        return;
    m_name->setText(column->name);
    m_size->setText(QString::number(column->size));
    const std::optional<UserFieldType> type = userFieldTypeOf(column->type);
    // The combo holds each type as item data, so findData maps the column's type to its row; a
    // column type with no UserFieldType leaves the combo empty.
    m_type->setCurrentIndex(type ? m_type->findData(int(*type)) : -1);
    // The outer Result fails on a read error and the inner optional is empty when the field has no
    // row; both cases clear privacy and the tag choice.
    const Result<std::optional<UFieldRow>> row_ = readUFieldRow(m_db, m_kind, column->name);
    if (row_ && *row_) {
        // A row without a privacy level shows an empty box, which properties() later reads as 0.
        m_privacy->setText((*row_)->hasPrivacy ? QString::number((*row_)->privacy) : QString());
        selectTagPath(findTagNode(m_kind, (*row_)->tags));
    } else {
        m_privacy->clear();
        selectTagPath({});
    }
    // Called directly because setCurrentIndex emits nothing when the index is unchanged, yet the
    // size box and buttons must follow the newly loaded name.
    showTypeRules();
    // Delete is enabled only once a field has been loaded; fill turns it off again.
    m_delete->setEnabled(true);
}

// Walks the index path from the top level down, e.g. {2, 0} picks top-level item 2 and then its
// child 0; an index out of range or an empty path leaves no current item and nothing selected.
void TUDFForm::selectTagPath(const TagPath& path)
{
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < int(path.size()); ++i) {
        item = i == 0 ? m_tree->topLevelItem(path[i]) : (item ? item->child(path[i]) : nullptr);
        if (!item)
            break;
    }
    m_tree->clearSelection();
    m_tree->setCurrentItem(item);
    if (item) {
        item->setSelected(true);
        m_tree->scrollToItem(item);
    }
    // The path line is rebuilt from the tree, not from the argument, so it shows the node actually
    // found.
    m_path->setText(tagPathLine(m_kind, tagsOfNode(m_kind, chosenTagPath())));
}

// Climbs from the current item to its root, prepending each item's index among its siblings: child
// 1 of top-level item 3 gives {3, 1}; with no current item the path is empty.
TagPath TUDFForm::chosenTagPath() const
{
    TagPath path;
    for (QTreeWidgetItem* item = m_tree->currentItem(); item; item = item->parent())
        path.prepend(item->parent() ? item->parent()->indexOfChild(item) : m_tree->indexOfTopLevelItem(item));
    return path;
}

std::optional<UserFieldType> TUDFForm::chosenType() const
{
    if (m_type->currentIndex() < 0)
        return std::nullopt;
    return UserFieldType(m_type->currentData().toInt());
}

void TUDFForm::showTypeRules()
{
    // An empty optional compares unequal to String, so with no type chosen the size box is
    // disabled too.
    m_size->setEnabled(chosenType() == UserFieldType::String);
    updateButtons();
}

// Both buttons are judged by the UserFields rules against the current table definition; if it
// cannot be read the buttons keep their state. Change also needs a field chosen in the list.
void TUDFForm::updateButtons()
{
    Result<db::TableDef> def = m_db.tableDef(userFieldTable(m_kind));
    if (!def)
        return;
    QListWidgetItem* chosen = m_fields->currentItem();
    m_add->setEnabled(canAddUserField(*def, m_name->text(), chosenType(), m_size->text()));
    m_change->setEnabled(chosen &&
                         canChangeUserField(*def, chosen->text(), m_name->text(), chosenType(), m_size->text()));
}

// Collects the editors into one field description: no type falls back to String, the size is kept
// only for String and is 0 otherwise, privacy is clamped to 0..255 and the tags come from the
// chosen tree node.
UserFieldProperties TUDFForm::properties() const
{
    UserFieldProperties p;
    p.name = m_name->text();
    p.type = chosenType().value_or(UserFieldType::String);
    p.size = p.type == UserFieldType::String ? m_size->text().toInt() : 0;
    p.privacy = std::clamp(m_privacy->text().toInt(), 0, 255);
    p.tags = tagsOfNode(m_kind, chosenTagPath());
    return p;
}

void TUDFForm::run(UserFieldAction action, const QString& name, const std::function<Status()>& work)
{
    // With prompts, any answer but Yes cancels; with no prompts the work runs unasked and a
    // failure goes unreported.
    if (m_prompts && m_prompts->ask(userFieldQuestion(action, name)) != MessageResult::Yes)
        return;
    const Status s = work();
    if (!s && m_prompts)
        m_prompts->tell(s.message(), MessageKind::Error);
    // fill runs after a failure too, so the list always shows the table as it now is and the
    // editors are reset.
    fill();
}

void TUDFForm::addField()
{
    const UserFieldProperties field = properties();
    // Capturing by reference works because run calls the closure before returning.
    run(UserFieldAction::Add, field.name, [&] { return AddUserField(m_db, m_kind, field, m_progress); });
}

void TUDFForm::changeField()
{
    QListWidgetItem* chosen = m_fields->currentItem();
    if (!chosen)
        return;
    // The text is copied because fill, called at the end of run, clears the list and deletes this
    // item.
    const QString oldName = chosen->text();
    const UserFieldProperties field = properties();
    run(UserFieldAction::Change, oldName,
        [&] { return ChangeUserField(m_db, m_kind, oldName, field, m_dates, m_progress); });
}

void TUDFForm::deleteField()
{
    QListWidgetItem* chosen = m_fields->currentItem();
    if (!chosen)
        return;
    const QString name = chosen->text();
    run(UserFieldAction::Delete, name, [&] { return DeleteUserField(m_db, m_kind, name, m_progress); });
}

}  // namespace tw
