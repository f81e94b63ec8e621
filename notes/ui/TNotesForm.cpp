#include "notes/ui/TNotesForm.h"

#include "core/ui/TQueryWithSquashForm.h"
#include "settings/Preferences.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tw {

TNotesForm::TNotesForm(const RecordWindowContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("NotesForm"));
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("NotesEditor"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_editor);
    layout->addWidget(buttons);
    resize(520, 400);
}

std::optional<QString> TNotesForm::editText(const RecordWindowContext& context, const QString& caption,
                                            const QString& text, QWidget* parent)
{
    TNotesForm form(context, parent);
    form.setWindowTitle(caption);
    form.m_editor->setPlainText(text);
    form.m_editor->document()->setModified(false);
    form.exec();
    if (!form.m_editor->document()->isModified())
        return std::nullopt;
    return form.m_editor->toPlainText();
}

void TNotesForm::showText(const RecordWindowContext& context, const QString& caption, const QString& text,
                          QWidget* parent)
{
    editText(context, caption, text, parent);
}

bool saveBeforeEditor(QWidget* parent, Preferences* prefs, bool pending, const std::function<bool()>& save)
{
    if (!pending)
        return true;
    bool warn = !prefs || prefs->flag(SettingKey::WarnNotes);
    const BoxSound sound = prefs && prefs->flag(SettingKey::ErrorSound) ? BoxSound::Beep : BoxSound::Silent;
    const MessageResult answer =
        QueryWithSquash(parent,
                        QStringLiteral("The changes you made must be saved to the database before opening the "
                                       "Notes Editor.\nOK to save changes?"),
                        TQueryWithSquashForm::Kind::Question, warn, sound);
    if (prefs)
        prefs->setFlag(SettingKey::WarnNotes, warn);
    return answer == MessageResult::Yes && save();
}

}  // namespace tw
