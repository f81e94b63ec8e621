/*
 * A borderless tool window that lists a family summary read through the host's callbacks. showFor
 * reads the family into m_summary and fills a list whose delegate paints each row from that
 * summary. It then sizes and places the window on the screen under the point. A click passes a
 * line's value to the age calculator, and a double-click opens its data form; both go through
 * callbacks the host may leave empty. While shown, the window closes on deactivation, Escape or a
 * press in another window, and hiding clears the list and summary.
 */
#include "tree/ui/TFamSummary.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace {

// Draws each line itself: possible (not definite) members in the grey
// font, the selected line in the highlight colours.
class SummaryLineDelegate : public QStyledItemDelegate {
public:
    // Holds pointers to the window and its m_itemHeight, so a later setLook changes row height
    // without a new delegate.
    SummaryLineDelegate(const TFamSummary* summary, const int* itemHeight, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_summary(summary)
        , m_itemHeight(itemHeight)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const FamSummaryLook& look = m_summary->look();
        const QList<SummaryLine>& lines = m_summary->summary().lines;
        const int row = index.row();
        // Rows beyond the summary's lines paint blank instead of reading out of range.
        const SummaryLine* line = row >= 0 && row < lines.size() ? &lines[row] : nullptr;
        const bool selected = option.state & QStyle::State_Selected;
        // Grey applies only to unselected lines with a record whose link is not definite; lines
        // without a record use the normal font.
        const bool grey = !selected && line && line->record && !line->record->definite;
        // Save and restore keep this row's font and pen from leaking into later painting.
        painter->save();
        painter->fillRect(option.rect,
                          selected ? option.palette.brush(QPalette::Active, QPalette::Highlight) : look.background);
        painter->setFont(grey ? look.greyFont : look.font);
        painter->setPen(selected ? option.palette.color(QPalette::Active, QPalette::HighlightedText)
                        : grey   ? look.greyColour
                                 : look.fontColour);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          line ? line->text : QString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Every row has the same height, which the uniform item sizes set on the list rely on.
        return QSize(option.rect.width(), *m_itemHeight);
    }

private:
    const TFamSummary* m_summary;
    const int* m_itemHeight;
};

}  // namespace

TFamSummary::TFamSummary(FamSummaryHost host, QWidget* parent)
    // Not a Qt::Popup: that would swallow the click that closes it, and a
    // click on the age calculator or the chart must still act there.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("FamSummary"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("MembersList"));
    m_list->setToolTip(QStringLiteral("Double-click for data form"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setItemDelegate(new SummaryLineDelegate(this, &m_itemHeight, m_list));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_list);
    setAutoFillBackground(true);
    connect(m_list, &QListWidget::clicked, this, &TFamSummary::MembersListClick);
    connect(m_list, &QListWidget::doubleClicked, this, &TFamSummary::MembersListDblClick);
    // The default look sets the palette and m_itemHeight before the first showing.
    setLook(FamSummaryLook());
}

void TFamSummary::setLook(const FamSummaryLook& look)
{
    m_look = look;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, look.background);
    // Base colours the list's area as well as the window around it.
    palette.setColor(QPalette::Base, look.background);
    setPalette(palette);
    m_list->setFont(look.font);
    // The designed 14 pixels, unless the chosen fonts need more.
    m_itemHeight =
        std::max({kSummaryItemHeight, QFontMetrics(look.font).height(), QFontMetrics(look.greyFont).height()});
}

void TFamSummary::showFor(qint64 family, const QPoint& at)
{
    m_family = family;
    // Nothing is shown when there is no database or the read fails.
    if (!SetMembersList())
        return;
    // The size comes from the lines and row height. The rectangle is kept on the screen under the
    // point, or on the primary screen, or within a 1024x768 area when neither exists.
    const QRect kept = summaryKeptOnScreen(QRect(at, summaryClientSize(m_summary, m_itemHeight)), [&at] {
        const QScreen* screen = QGuiApplication::screenAt(at);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    }());
    setFixedSize(kept.size());
    move(kept.topLeft());
    show();
    raise();
    // Activation matters: losing it is what closes the window in event().
    activateWindow();
    m_list->setFocus();
}

bool TFamSummary::SetMembersList()
{
    m_list->clear();
    db::Database* db = m_host.database ? m_host.database() : nullptr;
    if (!db)
        return false;
    const QFontMetrics definite(m_look.font), grey(m_look.greyFont);
    // The grey font may be the wider one; every line fits in either.
    Result<FamilySummary> summary = familySummary(
        *db, m_family, m_host.phrases ? m_host.phrases() : ReportPhrases(), [&definite, &grey](const QString& text) {
            return std::max(definite.horizontalAdvance(text), grey.horizontalAdvance(text));
        });
    // A failed read closes the window first and reports through the host.
    if (!summary) {
        showError(summary.message());
        return false;
    }
    m_summary = std::move(*summary);
    for (const SummaryLine& line : std::as_const(m_summary.lines))
        m_list->addItem(line.text);
    // The first line starts selected.
    m_list->setCurrentRow(0);
    return true;
}

const SummaryLine* TFamSummary::lineAt(const QModelIndex& index) const
{
    const int row = index.row();
    // Rejects indexes that no longer match the summary, such as after a refill.
    if (!index.isValid() || row < 0 || row >= m_summary.lines.size())
        return nullptr;
    return &m_summary.lines[row];
}

void TFamSummary::MembersListClick(const QModelIndex& index)
{
    // A single click does nothing unless the host supplies the calculator callbacks and the
    // calculator is visible.
    if (!m_host.ageCalcVisible || !m_host.ageCalcVisible() || !m_host.ageCalcTake)
        return;
    const SummaryLine* line = lineAt(index);
    db::Database* db = m_host.database ? m_host.database() : nullptr;
    if (!line || !line->record || !db)
        return;
    // A missing toggle callback counts as Up.
    const ClickEvent clickEvent =
        m_host.ageCalcClickEvent && m_host.ageCalcClickEvent() ? ClickEvent::Down : ClickEvent::Up;
    const Result<std::optional<QString>> value =
        summaryClickValue(*db, *line->record, clickEvent, m_host.dates ? m_host.dates() : DateConfig());
    if (!value) {
        showError(value.message());
        return;
    }
    // An empty optional means the line has no value to hand over.
    if (*value)
        m_host.ageCalcTake(**value);
}

void TFamSummary::MembersListDblClick(const QModelIndex& index)
{
    const SummaryLine* line = lineAt(index);
    if (!line || !line->record)
        return;
    // Copied because close() runs hideEvent, which clears m_summary and would leave line dangling.
    const SummaryRecord record = *line->record;
    // The form takes the activation, which closes the summary anyway; closed
    // first, it cannot cover the form.
    close();
    if (record.kind == RecordKind::Family) {
        if (m_host.openFamily)
            m_host.openFamily(record.code);
    } else if (m_host.openPerson) {
        m_host.openPerson(record.code);
    }
}

void TFamSummary::showError(const QString& message)
{
    // A message box must not sit under the pop-up.
    close();
    if (m_host.showError)
        m_host.showError(message);
}

bool TFamSummary::event(QEvent* event)
{
    // Checked while visible, so a hidden window is not closed again.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}

bool TFamSummary::eventFilter(QObject* watched, QEvent* event)
{
    // A press in another of the program's windows closes the summary even
    // where the desktop never made it the active window.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::NonClientAreaMouseButtonPress)
        if (const auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() != this)
            close();
    return QWidget::eventFilter(watched, event);
}

void TFamSummary::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The application-wide filter exists only while shown; hideEvent removes it.
    qApp->installEventFilter(this);
}

void TFamSummary::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    qApp->removeEventFilter(this);
    // Every showing reads the family afresh.
    m_list->clear();
    m_summary = {};
}

void TFamSummary::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape closes without passing the key on.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tw
