/*
 * Shows a dialog for arranging the button bar: two drag-and-drop lists, the side the bar docks on
 * and the hover colour. The first list holds buttons that are not on the bar; the second holds the
 * bar's entries in order, with spaces for gaps. Each list item keeps its button name under
 * Qt::UserRole, and its text and picture come from the button's definition. A drop in either list
 * is handed back to the dialog, which moves the selected entries itself, so the list that started
 * the drag removes nothing. Only accept writes to the preferences, turning the bar list into
 * placements for the chosen side.
 */
#include "shell/ui/TCustomButtonForm.h"

#include "shell/ButtonBarLayout.h"
#include "shell/ui/MainButtonBar.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tw {

namespace {

// Every picture in a box as large as on the bar, whatever size the theme
// gives it, so that names line up and rows are of one height.
class PictureBoxDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, which otherwise takes the size from the icon.
        option->decorationSize = QSize(19, 19);
    }
};

}  // namespace

ButtonEntryList::ButtonEntryList(MoveHandler onDrop, QWidget* parent)
    : QListWidget(parent)
    , m_onDrop(std::move(onDrop))
{
    // Extended selection lets several entries move in one drop, and moveSelected keeps them in
    // list order.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // With a copy as the drop action, the source view does not delete the dragged rows itself;
    // moveSelected does the removal.
    setDefaultDropAction(Qt::CopyAction);
    setIconSize(QSize(19, 19));
    setItemDelegate(new PictureBoxDelegate(this));
}

void ButtonEntryList::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags from one of these lists are accepted, so text or files from elsewhere cannot be
    // dropped.
    if (qobject_cast<ButtonEntryList*>(event->source()))
        event->acceptProposedAction();
}

void ButtonEntryList::dragMoveEvent(QDragMoveEvent* event)
{
    if (qobject_cast<ButtonEntryList*>(event->source()))
        event->acceptProposedAction();
}

void ButtonEntryList::dropEvent(QDropEvent* event)
{
    auto* from = qobject_cast<ButtonEntryList*>(event->source());
    if (!from)
        return;
    // Dropping below the last item finds no index and appends; for example, in a bar list of 5
    // entries the row is 5.
    const QModelIndex at = indexAt(event->position().toPoint());
    m_onDrop(from, this, at.isValid() ? at.row() : count());
    // The window did the move; the list that started the drag removes nothing.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// When colourChooser is empty, the Change colour button opens QColorDialog instead; a chooser that
// returns nothing keeps the current colour.
TCustomButtonForm::TCustomButtonForm(Preferences& prefs,
                                     std::function<std::optional<QColor>(const QColor&)> colourChooser, QWidget* parent)
    : QDialog(parent)
    , m_prefs(prefs)
    , m_chooseColour(std::move(colourChooser))
{
    setObjectName(QStringLiteral("CustomButtonForm"));
    setWindowTitle(QStringLiteral("Customise button bar"));
    auto move = [this](ButtonEntryList* from, ButtonEntryList* to, int row) {
        moveSelected(from, to, row);
    };
    m_available = new ButtonEntryList(move, this);
    m_available->setObjectName(QStringLiteral("AvailableList"));
    m_bar = new ButtonEntryList(move, this);
    m_bar->setObjectName(QStringLiteral("BarList"));
    auto* availableLabel = new QLabel(QStringLiteral("&Available buttons"), this);
    availableLabel->setBuddy(m_available);
    auto* barLabel = new QLabel(QStringLiteral("B&utton bar buttons"), this);
    barLabel->setBuddy(m_bar);

    auto* sides = new QGroupBox(QStringLiteral("Button bar position"), this);
    auto* sidesLayout = new QHBoxLayout(sides);
    const QString sideNames[] = {QStringLiteral("&Top"), QStringLiteral("&Bottom"), QStringLiteral("&Left"),
                                 QStringLiteral("&Right")};
    // The position in m_sides is the integer value of ButtonBarDock, both here and in store.
    for (int i = 0; i < 4; ++i) {
        m_sides[i] = new QRadioButton(sideNames[i], sides);
        sidesLayout->addWidget(m_sides[i]);
    }
    // Assumes the stored dock is one of the four sides.
    m_sides[int(prefs.buttonBarDock())]->setChecked(true);

    const Rgb hover = prefs.colour(SettingKey::ColourButtonHover);
    // A working copy of the colour; only store writes it back to the preferences.
    m_hover = QColor(hover.r, hover.g, hover.b);
    m_colourSample = new QFrame(this);
    m_colourSample->setFixedSize(40, 20);
    m_colourSample->setFrameShape(QFrame::Box);
    m_colourSample->setAutoFillBackground(true);
    auto showColour = [this] {
        // The sample shows m_hover through its Window colour, which auto-fill paints as the
        // background.
        QPalette p = m_colourSample->palette();
        p.setColor(QPalette::Window, m_hover);
        m_colourSample->setPalette(p);
    };
    showColour();
    auto* change = new QPushButton(QStringLiteral("Change colour"), this);
    connect(change, &QPushButton::clicked, this, [this, showColour] {
        const std::optional<QColor> chosen =
            m_chooseColour ? m_chooseColour(m_hover) : [this]() -> std::optional<QColor> {
            const QColor c = QColorDialog::getColor(m_hover, this);
            // QColorDialog returns an invalid colour on cancel, which maps to nullopt, so m_hover
            // stays unchanged on either path.
            return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
        }();
        if (chosen)
            m_hover = *chosen;
        showColour();
    });
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("Mouse hover colour"), this));
    colourRow->addWidget(m_colourSample);
    colourRow->addWidget(change);
    colourRow->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TCustomButtonForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TCustomButtonForm::reject);

    auto* lists = new QGridLayout;
    lists->addWidget(availableLabel, 0, 0);
    lists->addWidget(barLabel, 0, 1);
    lists->addWidget(m_available, 1, 0);
    lists->addWidget(m_bar, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sides);
    layout->addLayout(lists, 1);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    resize(520, 480);

    // The available list: a space, then every hidden button; the bar list:
    // the shown buttons in order, with spaces where the gaps are.
    const QList<PlacedButton> placed = placedButtons(prefs.buttonPlacements(), prefs.buttonBarDock());
    QStringList shown;
    for (const PlacedButton& b : placed)
        shown << b.name;
    // The space entry always stays first in the available list, since moveSelected never takes it
    // out of that list.
    m_available->addItem(entry(SpaceEntry.toString()));
    for (const ButtonDefinition& b : buttonDefinitions())
        if (!shown.contains(QString::fromUtf16(b.name)))
            m_available->addItem(entry(QString::fromUtf16(b.name)));
    for (const QString& name : layoutEntries(placed))
        m_bar->addItem(entry(name));
}

// moveSelected and store read the name stored under Qt::UserRole; the text is only for display. A
// name that is neither the space nor a defined button gives an item with no text or icon.
QListWidgetItem* TCustomButtonForm::entry(const QString& name) const
{
    auto* item = new QListWidgetItem;
    item->setData(Qt::UserRole, name);
    if (name == SpaceEntry) {
        item->setText(name);
    } else if (const ButtonDefinition* b = buttonDefinition(name)) {
        item->setText(QString::fromUtf16(b->hint));
        item->setIcon(buttonIcon(name));
    }
    return item;
}

void TCustomButtonForm::moveSelected(ButtonEntryList* from, ButtonEntryList* to, int row)
{
    // selectedItems has no set order, so sorting by row keeps the moved entries in their list
    // order at the target.
    QList<QListWidgetItem*> selected = from->selectedItems();
    std::sort(selected.begin(), selected.end(),
              [from](QListWidgetItem* a, QListWidgetItem* b) { return from->row(a) < from->row(b); });
    // Names are collected first because the items themselves are deleted below.
    QStringList names;
    for (QListWidgetItem* item : std::as_const(selected))
        names << item->data(Qt::UserRole).toString();
    for (QListWidgetItem* item : std::as_const(selected)) {
        const bool space = item->data(Qt::UserRole).toString() == SpaceEntry;
        // A space is an endless supply in the available list.
        if (space && from == m_available && to != from)
            continue;
        // Moving within one list shifts the drop row up once for each removed item above it. For
        // example, with A B C D E and B, C dropped on E (row 4), the row falls to 2, and the
        // result is A D B C E.
        if (from->row(item) < row && from == to)
            --row;
        delete from->takeItem(from->row(item));
    }
    // Keeps the row within the list as it stands after the removals.
    row = std::clamp(row, 0, to->count());
    for (const QString& name : names) {
        if (name == SpaceEntry && from == m_bar && to == m_available)
            continue;  // a space taken off the bar just goes
        // row++ inserts the names one after another in their sorted order.
        to->insertItem(row++, entry(name));
    }
}

void TCustomButtonForm::store()
{
    ButtonBarDock dock = ButtonBarDock::Top;
    // Top is used when no side is checked; the radio buttons share one group box, so at most one
    // of them is checked.
    for (int i = 0; i < 4; ++i)
        if (m_sides[i]->isChecked())
            dock = ButtonBarDock(i);
    QStringList entries;
    // The names in on-screen order, spaces included.
    for (int i = 0; i < m_bar->count(); ++i)
        entries << m_bar->item(i)->data(Qt::UserRole).toString();
    m_prefs.setButtonBarDock(dock);
    m_prefs.setButtonPlacements(placementsOf(layOut(entries), dock));
    m_prefs.setColour(SettingKey::ColourButtonHover,
                      Rgb{quint8(m_hover.red()), quint8(m_hover.green()), quint8(m_hover.blue())});
}

void TCustomButtonForm::accept()
{
    // Only OK writes the preferences; Cancel goes through reject and stores nothing.
    store();
    QDialog::accept();
}

}  // namespace tw
