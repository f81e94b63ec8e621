/*
 * Holds the rules every record window shares: the editing background colour, the keep-changes
 * question and the deletion confirmation. Each one accepts a null Preferences or UserPrompts.
 */
#include "core/ui/RecordWindowRules.h"

#include "core/ui/TQueryWithSquashForm.h"
#include "core/UserPrompts.h"
#include "settings/Preferences.h"

#include <QPalette>
#include <QWidget>

namespace tw {

QColor editingBackground(const Preferences* prefs, bool editing)
{
    // When not editing, or without preferences, the palette's default Window colour is used.
    if (!editing || !prefs)
        return QPalette().color(QPalette::Window);
    const Rgb c = prefs->colour(SettingKey::ColourEditing);
    return QColor(c.r, c.g, c.b);
}

void showEditing(QWidget* widget, const Preferences* prefs, bool editing)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, editingBackground(prefs, editing));
    widget->setPalette(p);
}

PendingEdit askKeepChanges(UserPrompts* prompts, const QString& what)
{
    if (!prompts)
        return PendingEdit::Drop;
    const MessageResult answer = prompts->ask({QStringLiteral("Do you want to keep the changes to this %1?").arg(what),
                                               {},
                                               {},
                                               0,
                                               YesButton | NoButton | CancelButton,
                                               MessageKind::Confirm});
    if (answer == MessageResult::Yes)
        return PendingEdit::Keep;
    // Cancel, or any other answer such as closing the box, keeps the window open.
    return answer == MessageResult::No ? PendingEdit::Drop : PendingEdit::Stay;
}

bool confirmRecordDeletion(QWidget* parent, const QString& what, Preferences* prefs)
{
    // Without preferences the box is always shown. Its check box may clear confirm, and that value
    // is stored back only after a Yes.
    bool confirm = !prefs || prefs->flag(SettingKey::ConfirmDeletions);
    const BoxSound sound = prefs && prefs->flag(SettingKey::ErrorSound) ? BoxSound::Beep : BoxSound::Silent;
    if (!ConfirmDelete(parent, what, confirm, sound))
        return false;
    if (prefs)
        prefs->setFlag(SettingKey::ConfirmDeletions, confirm);
    return true;
}

}  // namespace tw
