/*
 * Fills a list dialog with unused family and person codes and reports the one picked. prepare
 * rebuilds the list and tags each entry with its kind and code in item data roles. choice reads
 * those roles back from the current item. The constructor's handlers use choice to keep the hint
 * text up to date and to let OK close the dialog only when an entry is current.
 */
#include "core/ui/TReUseForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

TReUseForm::TReUseForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReUseForm"));
    setWindowTitle(QStringLiteral("Re-use a person or family code"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("CodeList"));
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("HintLabel"));
    m_hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_hint);
    layout->addWidget(buttons);
    connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString& entry) {
        // An empty text means there is no current entry any more, for example after the list is
        // cleared, so the hint is emptied instead of being read from a missing item.
        const std::optional<Choice> chosen = entry.isEmpty() ? std::nullopt : choice();
        if (!chosen) {
            m_hint->clear();
            return;
        }
        const QString kind = chosen->kind == RecordKind::Person ? QStringLiteral("person") : QStringLiteral("family");
        m_hint->setText(QStringLiteral("Clicking the OK button will add a new %1 with code %2").arg(kind, entry));
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // OK with no current entry leaves the dialog open, so an accepted OK always comes with a
        // choice.
        if (choice())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void TReUseForm::prepare(const QList<qint64>& unusedFamilies, const QList<qint64>& unusedPeople)
{
    m_list->clear();
    // The entry's text is for the eye; the kind and code ride along as data.
    auto add = [this](RecordKind kind, const QString& text, qint64 code) {
        // The code is put into the pattern, so "F%1" with 12 shows as "F12".
        auto* item = new QListWidgetItem(text.arg(code), m_list);
        item->setData(KindRole, int(kind));
        item->setData(CodeRole, code);
    };
    for (qint64 code : unusedFamilies)
        add(RecordKind::Family, QStringLiteral("F%1"), code);
    for (qint64 code : unusedPeople)
        add(RecordKind::Person, QStringLiteral("P%1"), code);
    m_hint->clear();
}

std::optional<TReUseForm::Choice> TReUseForm::choice() const
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return std::nullopt;
    // The kind is stored as an int and cast back here; prepare always sets both roles together on
    // each item.
    return Choice{RecordKind(item->data(KindRole).toInt()), item->data(CodeRole).toLongLong()};
}

}  // namespace tw
