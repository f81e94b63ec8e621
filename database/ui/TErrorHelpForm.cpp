/*
 * Builds one reusable modal message box and fills it from each Message. setMessage sets the
 * caption, picture and text height, the extra texts behind the More info toggle, which of the five
 * buttons show and which one is default. showMessage runs the box and returns the result that
 * finish stores; every button and reject go through finish. The beep switch and the help handler
 * are statics shared by all boxes. ShowErrorHelp reuses a box a widget already owns or makes one,
 * and deletes ownerless boxes afterwards; MessageBoxPrompts sends UserPrompts questions through
 * it.
 */
#include "database/ui/TErrorHelpForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// Shared by every box; showEvent reads it and setBeepEnabled sets it.
bool g_beep = true;
std::function<void(int)>& helpHandler()
{
    // Built on first use; it stays empty until setHelpHandler, and while it is empty the Help
    // button does nothing.
    static std::function<void(int)> handler;
    return handler;
}

QString captionOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Error:
        return QStringLiteral("ERROR");
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Confirm:
        return QStringLiteral("Confirm");
    default:
        // Kinds not listed, Plain among them, get an empty caption.
        return {};
    }
}

QIcon pictureOf(MessageKind kind, const QStyle* style)
{
    switch (kind) {
    case MessageKind::Warning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case MessageKind::Error:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case MessageKind::Confirm:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case MessageKind::Information:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    default:
        // Unlisted kinds get a null icon, which setMessage turns into an empty picture.
        return {};
    }
}

// The toggle's animation: a chevron that nudges downwards, frames 3, 2, 1,
// 0, 1, 2, 3, 4 of five.
QIcon chevronFrame(int frame)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 70, 160), 2));
    // The frame moves the whole chevron down by one pixel per step. For example, frame 4 gives y =
    // 6 and a tip at 11, which stays inside the 16-pixel image.
    const int y = 2 + frame;
    painter.drawPolyline(QPolygon({QPoint(3, y), QPoint(8, y + 5), QPoint(13, y)}));
    return QIcon(pixmap);
}
// At the timer's 200 ms per step, one pass through the eight entries takes 1.6 seconds.
constexpr int AnimationFrames[] = {3, 2, 1, 0, 1, 2, 3, 4};

}  // namespace

TErrorHelpForm::TErrorHelpForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ErrorHelpForm"));
    setModal(true);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("KindPicture"));
    m_picture->setFixedSize(64, 64);
    m_picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("MessageMemo"));
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The memo is drawn without a background and takes no focus, so Enter reaches the default
    // button.
    m_text->viewport()->setAutoFillBackground(false);
    m_text->setFocusPolicy(Qt::NoFocus);
    // The wrap and height calculation in setMessage depends on this fixed width.
    m_text->setFixedWidth(380);

    m_moreInfo = new QToolButton(this);
    m_moreInfo->setObjectName(QStringLiteral("MoreInfoButton"));
    m_moreInfo->setText(QStringLiteral("More info"));
    m_moreInfo->setCheckable(true);
    m_moreInfo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("HelpButton"));
    m_help->setAutoDefault(false);

    m_moreInfoGroup = new QGroupBox(QStringLiteral("More information"), this);
    m_moreInfoGroup->setObjectName(QStringLiteral("MoreInfoGroup"));
    m_moreInfoText = new QLabel(m_moreInfoGroup);
    m_moreInfoText->setWordWrap(true);
    m_moreInfoText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(m_moreInfoGroup))->addWidget(m_moreInfoText);
    m_whatToDoGroup = new QGroupBox(QStringLiteral("What you should do"), this);
    m_whatToDoGroup->setObjectName(QStringLiteral("WhatToDoGroup"));
    m_whatToDoText = new QLabel(m_whatToDoGroup);
    m_whatToDoText->setWordWrap(true);
    m_whatToDoText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(m_whatToDoGroup))->addWidget(m_whatToDoText);

    auto* top = new QHBoxLayout;
    top->addWidget(m_picture, 0, Qt::AlignTop);
    top->addWidget(m_text, 1);
    auto* tools = new QHBoxLayout;
    tools->addWidget(m_moreInfo);
    tools->addStretch(1);
    tools->addWidget(m_help);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(16);
    buttonRow->addStretch(1);
    struct ButtonDef {
        const char16_t* text;
        const char16_t* name;
        MessageResult result;
    };
    // In the order they stand in the row.
    for (const ButtonDef& def :
         {ButtonDef{u"&Yes", u"YesButton", MessageResult::Yes}, ButtonDef{u"&No", u"NoButton", MessageResult::No},
          ButtonDef{u"OK", u"OKButton", MessageResult::Ok},
          ButtonDef{u"Cancel", u"CancelButton", MessageResult::Cancel},
          ButtonDef{u"Action", u"ActionButton", MessageResult::Action}}) {
        // The buttons are made once; each message only shows or hides them.
        auto* button = new QPushButton(QString::fromUtf16(def.text), this);
        button->setObjectName(QString::fromUtf16(def.name));
        const MessageResult result = def.result;
        // result is captured by value, so each button reports its own answer.
        connect(button, &QPushButton::clicked, this, [this, result] { finish(result); });
        buttonRow->addWidget(button);
        // Pairs are kept in row order; setMessage and reject search this list by result.
        m_buttons.append({button, result});
    }
    buttonRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(tools);
    layout->addWidget(m_moreInfoGroup);
    layout->addWidget(m_whatToDoGroup);
    layout->addLayout(buttonRow);
    // The dialog's minimum size follows the layout, so adjustSize shrinks or grows it as the
    // groups appear and disappear.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    m_animation = new QTimer(this);
    m_animation->setInterval(200);
    connect(m_animation, &QTimer::timeout, this, &TErrorHelpForm::animateToggle);
    connect(m_moreInfo, &QToolButton::toggled, this, &TErrorHelpForm::setMoreInfoShown);
    connect(m_help, &QPushButton::clicked, this, [this] {
        if (helpHandler())
            helpHandler()(m_helpContext);
    });
    resize(460, 200);
}

void TErrorHelpForm::setMessage(const Message& message)
{
    // Reset so a reused box never reports the previous answer.
    m_result = MessageResult::None;
    m_kind = message.kind;
    m_helpContext = message.helpContext;
    setWindowTitle(captionOf(message.kind));
    const QIcon picture = pictureOf(message.kind, style());
    m_picture->setPixmap(picture.isNull() ? QPixmap() : picture.pixmap(64, 64));

    m_text->setPlainText(message.text);
    // Eight lines or more get a scroll bar and show eight; fewer are shown
    // whole, wrapped to the memo's width.
    const int lines = int(message.text.count(u'\n')) + 1;
    const QFontMetrics metrics(m_text->font());
    // Both document margins plus a fixed 4 pixels; the same sum is subtracted from the width and
    // added back to the height.
    const int margins = int(2 * m_text->document()->documentMargin()) + 4;
    // A 9-line text has 8 newlines, so lines = 9 and the scroll bar's width is taken from the wrap
    // width; a 3-line text keeps the full width.
    const int width = m_text->width() - margins - (lines >= 8 ? m_text->verticalScrollBar()->sizeHint().width() : 0);
    // A tall rectangle leaves the height unbounded, and the width never goes below 100.
    const int wrapped =
        metrics.boundingRect(QRect(0, 0, std::max(width, 100), 100000), Qt::TextWordWrap, message.text).height();
    m_text->setVerticalScrollBarPolicy(lines >= 8 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The memo is as tall as the wrapped text, but no taller than eight lines.
    m_text->setFixedHeight(std::min(wrapped, 8 * metrics.lineSpacing()) + margins);

    QString whatToDo = message.whatToDo;
    // The hint is added only when there is a help topic and some extra text. For example, with
    // help context 12, More information set and What to do empty, What to do becomes the hint
    // alone.
    if (message.helpContext > 0 && (!message.moreInfo.isEmpty() || !message.whatToDo.isEmpty()))
        whatToDo += (whatToDo.isEmpty() ? QString() : QStringLiteral("\n")) +
                    QStringLiteral("Click on the Help button above for more details.");
    m_moreInfoText->setText(message.moreInfo);
    m_whatToDoText->setText(whatToDo);
    // Computed from the message's own texts, so the added hint alone never shows the toggle.
    const bool extra = !message.moreInfo.isEmpty() || !message.whatToDo.isEmpty();
    m_moreInfo->setVisible(extra);
    m_help->setVisible(message.helpContext > 0);

    QPushButton* focus = nullptr;
    for (auto& [button, result] : m_buttons) {
        // Maps each button to its flag in message.buttons; Action is what remains.
        const int bit = result == MessageResult::Yes      ? YesButton
                        : result == MessageResult::No     ? NoButton
                        : result == MessageResult::Ok     ? OkButton
                        : result == MessageResult::Cancel ? CancelButton
                                                          : ActionButton;
        button->setVisible((message.buttons & bit) != 0);
        // Defaults are cleared on every button because the box is reused for each message.
        button->setDefault(false);
        button->setAutoDefault(false);
    }
    // The default button: the first shown of OK, Yes, Cancel, No.
    for (MessageResult wanted : {MessageResult::Ok, MessageResult::Yes, MessageResult::Cancel, MessageResult::No}) {
        // The outer order sets priority and !focus keeps the first match. For example, Yes, No and
        // Cancel shown makes Yes the default.
        for (auto& [button, result] : m_buttons)
            if (result == wanted && !button->isHidden() && !focus)
                focus = button;
    }
    if (focus) {
        focus->setDefault(true);
        focus->setAutoDefault(true);
        focus->setFocus();
    }
    // Signals are blocked so that unchecking does not run setMoreInfoShown through toggled. The
    // call after this makes it run exactly once, even when the toggle was already unchecked and
    // toggled would not fire.
    m_moreInfo->blockSignals(true);
    m_moreInfo->setChecked(false);
    m_moreInfo->blockSignals(false);
    setMoreInfoShown(false);
}

void TErrorHelpForm::setMoreInfoShown(bool shown)
{
    // isHidden rather than isVisible, because before the dialog is shown no child counts as
    // visible.
    const bool extra = !m_moreInfo->isHidden();
    m_moreInfoGroup->setVisible(shown && extra && !m_moreInfoText->text().isEmpty());
    m_whatToDoGroup->setVisible(shown && extra && !m_whatToDoText->text().isEmpty());
    // Brings the toggle into line when this is called directly; signals are blocked so toggled
    // does not call back here.
    if (m_moreInfo->isChecked() != shown) {
        m_moreInfo->blockSignals(true);
        m_moreInfo->setChecked(shown);
        m_moreInfo->blockSignals(false);
    }
    // While folded with something to unfold, the toggle beckons.
    if (!shown && extra) {
        // Starts again from the first frame and shows it at once instead of waiting 200 ms.
        m_frame = 0;
        animateToggle();
        m_animation->start();
    } else {
        m_animation->stop();
        m_moreInfo->setIcon(chevronFrame(0));
    }
    adjustSize();
}

bool TErrorHelpForm::isMoreInfoShown() const
{
    return m_moreInfo->isChecked();
}

void TErrorHelpForm::animateToggle()
{
    m_moreInfo->setIcon(chevronFrame(AnimationFrames[m_frame]));
    // Wraps after the eighth entry back to the first.
    m_frame = (m_frame + 1) % int(std::size(AnimationFrames));
}

void TErrorHelpForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Plays only after the box is on screen, and for every kind except Information and Plain.
    if (g_beep && m_kind != MessageKind::Information && m_kind != MessageKind::Plain)
        QApplication::beep();
}

void TErrorHelpForm::finish(MessageResult result)
{
    m_result = result;
    m_animation->stop();
    // The exec return value is the result cast to int; showMessage reads m_result instead.
    done(int(result));
}

void TErrorHelpForm::reject()
{
    // Closing the box answers with the most cautious button it shows.
    for (MessageResult wanted : {MessageResult::Cancel, MessageResult::No, MessageResult::Ok})
        for (auto& [button, result] : m_buttons)
            if (result == wanted && !button->isHidden()) {
                finish(result);
                return;
            }
    // Used when none of Cancel, No or OK is shown.
    finish(MessageResult::Ok);
}

MessageResult TErrorHelpForm::showMessage(const Message& message)
{
    setMessage(message);
    exec();
    return m_result;
}

void TErrorHelpForm::setBeepEnabled(bool enabled)
{
    g_beep = enabled;
}
bool TErrorHelpForm::beepEnabled()
{
    return g_beep;
}
void TErrorHelpForm::setHelpHandler(std::function<void(int)> handler)
{
    helpHandler() = std::move(handler);
}

MessageResult ShowErrorHelp(QWidget* owner, const Message& message)
{
    // Only a direct child with this object name is reused, so boxes owned by nested widgets are
    // not found.
    auto* form = owner ? owner->findChild<TErrorHelpForm*>(QStringLiteral("ErrorHelpForm"), Qt::FindDirectChildrenOnly)
                       : nullptr;
    if (!form)
        form = new TErrorHelpForm(owner);
    const MessageResult result = form->showMessage(message);
    // With no owner nothing else deletes the box, so it is deleted once control is back in the
    // event loop.
    if (!owner)
        form->deleteLater();
    return result;
}

MessageResult MessageBoxPrompts::ask(const Message& message)
{
    return ShowErrorHelp(m_owner, message);
}

}  // namespace tw
