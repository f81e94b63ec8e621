/*
 * Shows a pick list's saved texts in a frameless, always-on-top tool window, sorted without regard
 * to case, so the user can hand one to the control that opened it. popup stores the kind, control
 * and callback, fills and places the list, and takes the focus. Return, Enter or a left click on
 * an entry goes through useCurrent, which hides the window before calling the callback. Escape,
 * the menu's Close and loss of focus go through dismiss, which gives the focus back to the
 * control.
 */
#include "records/ui/TPickListForm.h"

#include "settings/Preferences.h"

#include <QApplication>
#include <QCollator>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

TPickListForm::TPickListForm(Preferences& prefs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_prefs(prefs)
{
    setObjectName(QStringLiteral("PickListForm"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PickList"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // Key presses and focus loss arrive at the list, but mouse releases arrive at its viewport, so
    // eventFilter needs to see both.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListWidget::customContextMenuRequested, this, &TPickListForm::showMenu);
}

int TPickListForm::listHeight(int entries, int entryHeight, int screenHeight, int captionHeight)
{
    // Example with 20-pixel entries: 4 entries give min(5, 10) * 20 + 3 = 103, none give 23 raised
    // to the 60 minimum, and 50 entries stop at 203; a 150-pixel screen with a 30-pixel caption
    // then caps any of these at 120.
    const int height = std::max(std::min(entries + 1, 10) * entryHeight + 3, 3 * entryHeight);
    return std::min(height, screenHeight - captionHeight);
}

void TPickListForm::popup(PickListKind kind, QWidget* control, const QPoint& at,
                          std::function<void(const QString&)> use)
{
    m_kind = kind;
    m_control = control;
    m_use = std::move(use);
    QStringList texts;
    for (const PickListEntry& e : m_prefs.pickList(int(kind)))
        texts << e.text;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Only the shown copy is sorted; the order stored in the preferences is left as it is.
    std::sort(texts.begin(), texts.end(), collator);
    m_list->clear();
    m_list->addItems(texts);
    // With the first row current, Return uses it without any move.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);

    const QRect screen =
        (control && control->screen() ? control->screen() : QApplication::primaryScreen())->availableGeometry();
    const int entry = m_list->fontMetrics().height() + 2;
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int width = control ? std::max(control->width(), 120) : 200;
    QRect place(at, QSize(width, listHeight(m_list->count(), entry, screen.height(), caption)));
    // Back onto the screen where it would cross an edge.
    place.moveRight(std::min(place.right(), screen.right()));
    place.moveBottom(std::min(place.bottom(), screen.bottom()));
    // Left and top are applied last, so a box larger than the screen keeps its top-left corner on
    // the screen and loses its far side instead.
    place.moveLeft(std::max(place.left(), screen.left()));
    place.moveTop(std::max(place.top(), screen.top()));
    setGeometry(place);
    show();
    raise();
    activateWindow();
    m_list->setFocus();
}

void TPickListForm::useCurrent()
{
    QListWidgetItem* item = m_list->currentItem();
    const QString text = item ? item->text() : QString();
    // The text and callback are taken before dismiss, and the callback is copied, so it stays
    // whole even if calling it reopens the list and replaces m_use.
    const auto use = m_use;
    dismiss();
    if (item && use)
        use(text);
}

void TPickListForm::deleteCurrent()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    QList<PickListEntry> entries = m_prefs.pickList(int(m_kind));
    // Every stored entry with this text goes, duplicates included.
    entries.removeIf([&](const PickListEntry& e) { return e.text == item->text(); });
    m_prefs.setPickList(int(m_kind), entries);
    delete item;
}

void TPickListForm::dismiss()
{
    hide();
    if (m_control)
        m_control->setFocus();
}

void TPickListForm::showMenu(const QPoint& at)
{
    // A right click on an entry makes it current first, so Use and Delete act on it; on empty
    // space they act on the row that was already current.
    if (QListWidgetItem* item = m_list->itemAt(at))
        m_list->setCurrentItem(item);
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Use"), this, &TPickListForm::useCurrent);
    menu.addAction(QStringLiteral("&Delete"), this, &TPickListForm::deleteCurrent);
    menu.addAction(QStringLiteral("&Close"), this, &TPickListForm::dismiss);
    // The request position is in viewport coordinates, hence the viewport's mapping.
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

bool TPickListForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true keeps the list from handling the key as well.
            useCurrent();
            return true;
        }
        if (key == Qt::Key_Escape) {
            dismiss();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // Only a left-button release over an entry chooses it; a release on empty space falls
        // through.
        if (watched == m_list->viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            m_list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            useCurrent();
            return true;
        }
        break;
    case QEvent::FocusOut:
        // Not while our own menu has the focus.
        if (watched == m_list && isVisible() && !QApplication::activePopupWidget())
            dismiss();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tw
