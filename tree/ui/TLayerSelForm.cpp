/*
 * A modal dialog that lists All layers, Background layer and the database's layers. Each item
 * carries its filter value in Qt::UserRole. choose refills the list, runs the dialog and returns
 * the selected value, or nothing. OK stays disabled until an item is selected, and a double-click
 * accepts. Position and height are read from Preferences, when given, and written back in done
 * whatever the result.
 */
#include "tree/ui/TLayerSelForm.h"

#include "settings/Preferences.h"
#include "tree/Layers.h"
#include "widgets/ui/NamedButton.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tw {

namespace {

// Every entry one text line high ("Wy" + 2), the text 5 pixels in.
class LayerItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The bounding box of "Wy" spans ascent and descent; 2 pixels are added.
        size.setHeight(QFontMetrics(option.font).boundingRect(QStringLiteral("Wy")).height() + 2);
        return size;
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Shifting the rect moves everything the style draws for the item, not only the text.
        option->rect.adjust(5, 0, 0, 0);
    }
};

constexpr int kDesignWidth = 300, kDesignHeight = 200;

}  // namespace

TLayerSelForm::TLayerSelForm(db::Database& db, Preferences* prefs, std::function<void(int topic)> help, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prefs(prefs)
{
    setObjectName(QStringLiteral("LayerSelForm"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LayerList"));
    m_list->setItemDelegate(new LayerItemDelegate(m_list));
    m_list->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(m_list, 1);
    layout->addLayout(acceptCancelHelpRow(this, help ? std::function<void()>([help] { help(kHelpTopic); })
                                                     : std::function<void()>()));
    // The OK button is found by object name among the children acceptCancelHelpRow created.
    m_ok = findChild<QPushButton*>(QStringLiteral("OkButton"));
    m_ok->setEnabled(false);
    // A click or the arrow keys select an entry; only then is there a choice.
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_ok->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    // Designed at 96 pixels per inch; larger screens scale it.
    const qreal scale = std::max(1.0, logicalDpiX() / 96.0);
    // For example, 144 dpi gives scale 1.5 and a minimum of 450 by 300; below 96 dpi the scale
    // stays 1.
    setMinimumSize(int(kDesignWidth * scale), int(kDesignHeight * scale));
    // The width is always the minimum. Left, top and height come from preferences or default to
    // 150, 100 and 300, and the height is never below the minimum.
    QRect placed(m_prefs ? m_prefs->integer(SettingKey::LayerWndLeft) : 150,
                 m_prefs ? m_prefs->integer(SettingKey::LayerWndTop) : 100, minimumWidth(),
                 std::max(m_prefs ? m_prefs->integer(SettingKey::LayerWndHeight) : 300, minimumHeight()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        placed = keptOnWorkArea(placed, screen->availableGeometry());
    setGeometry(placed);
}

Status TLayerSelForm::fill()
{
    const Result<QList<LayerRow>> layers = loadLayers(m_db);
    if (!layers)
        return layers.error();
    // Cleared only after the read succeeds, so a failed read leaves the previous entries.
    m_list->clear();
    auto add = [this](const QString& text, int value) {
        // Names are cut to 60 characters.
        auto* item = new QListWidgetItem(text.left(60), m_list);
        item->setData(Qt::UserRole, value);
    };
    add(QStringLiteral("All layers"), AllLayers);
    add(QStringLiteral("Background layer"), BackgroundLayer);
    for (const LayerRow& layer : *layers)
        add(layer.name, int(layer.code));
    // No entry is preselected, so OK waits for the user's pick.
    m_list->clearSelection();
    m_ok->setEnabled(false);
    return {};
}

Result<std::optional<int>> TLayerSelForm::choose(const QString& caption)
{
    setWindowTitle(caption);
    if (Status s = fill(); !s)
        return s.error();
    const QList<QListWidgetItem*> chosen =
        exec() == QDialog::Accepted ? m_list->selectedItems() : QList<QListWidgetItem*>();
    if (chosen.isEmpty())
        return std::optional<int>();
    return std::optional<int>(chosen.first()->data(Qt::UserRole).toInt());
}

void TLayerSelForm::done(int result)
{
    if (m_prefs) {
        // Saved on every way out, accept or reject, before the base class ends the dialog.
        m_prefs->setInteger(SettingKey::LayerWndLeft, geometry().left());
        m_prefs->setInteger(SettingKey::LayerWndTop, geometry().top());
        m_prefs->setInteger(SettingKey::LayerWndHeight, geometry().height());
    }
    QDialog::done(result);
}

}  // namespace tw
