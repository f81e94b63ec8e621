/*
 * Builds a reusable message box with either OK or Yes and No, plus a check box that lets the user
 * silence it. QueryWithSquash skips the box when the caller's flag is off. Otherwise it shows the
 * box modally and clears the flag if the check box was ticked. ConfirmDelete builds the deletion
 * question on top of it.
 */
#include "core/ui/TQueryWithSquashForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

TQueryWithSquashForm::TQueryWithSquashForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("QueryWithSquashForm"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("MessageLabel"));
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(320);
    m_squash = new QCheckBox(this);
    m_squash->setObjectName(QStringLiteral("SquashCheck"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_yes = new QPushButton(QStringLiteral("&Yes"), this);
    m_yes->setObjectName(QStringLiteral("YesButton"));
    m_no = new QPushButton(QStringLiteral("&No"), this);
    m_no->setObjectName(QStringLiteral("NoButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_ok, m_yes, m_no})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_squash);
    layout->addLayout(buttons);
    // Each button stores its answer in m_result and ends the modal loop with that value.
    auto finish = [this](MessageResult r) {
        m_result = r;
        done(int(r));
    };
    connect(m_ok, &QPushButton::clicked, this, [finish] { finish(MessageResult::Ok); });
    connect(m_yes, &QPushButton::clicked, this, [finish] { finish(MessageResult::Yes); });
    connect(m_no, &QPushButton::clicked, this, [finish] { finish(MessageResult::No); });
}

void TQueryWithSquashForm::prepare(const QString& message, Kind kind)
{
    const bool warning = kind == Kind::Warning;
    // Closing the box without a button leaves this value: Ok for a warning, No for a question.
    m_result = warning ? MessageResult::Ok : MessageResult::No;  // closing the box
    setWindowTitle(warning ? QStringLiteral("Warning") : QStringLiteral("Confirm"));
    m_message->setText(message);
    m_squash->setText(warning ? QStringLiteral("Don't warn me about this again")
                              : QStringLiteral("Don't ask again - always do this anyway"));
    // The check box is cleared on each prepare, so a form shown again starts unticked.
    m_squash->setChecked(false);
    m_ok->setVisible(warning);
    m_yes->setVisible(!warning);
    m_no->setVisible(!warning);
    (warning ? m_ok : m_yes)->setDefault(true);
}

bool TQueryWithSquashForm::dontAskAgain() const
{
    return m_squash->isChecked();
}

MessageResult QueryWithSquash(QWidget* parent, const QString& message, TQueryWithSquashForm::Kind kind, bool& enabled,
                              BoxSound sound)
{
    // A silenced box answers as if accepted: Ok for a warning, Yes for a question, so a silenced
    // deletion confirmation deletes.
    if (!enabled)
        return kind == TQueryWithSquashForm::Kind::Warning ? MessageResult::Ok : MessageResult::Yes;
    TQueryWithSquashForm form(parent);
    form.prepare(message, kind);
    if (sound == BoxSound::Beep)
        QApplication::beep();
    form.exec();
    // The flag is cleared whatever the answer was, even No, so a ticked box silences later prompts
    // either way.
    if (form.dontAskAgain())
        enabled = false;
    return form.result();
}

bool ConfirmDelete(QWidget* parent, const QString& name, bool& confirmDeletions, BoxSound sound)
{
    return QueryWithSquash(parent, QStringLiteral("Delete ") + name + u'?', TQueryWithSquashForm::Kind::Question,
                           confirmDeletions, sound) == MessageResult::Yes;
}

}  // namespace tw
