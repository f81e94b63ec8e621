/*
 * Builds the push buttons that dialogs use, each with an object name and the Enter behaviour its
 * ButtonRole sets, plus the standard right-aligned OK, Cancel and Help row connected to the
 * dialog's accept and reject.
 */
#include "widgets/ui/NamedButton.h"

#include <QDialog>
#include <QHBoxLayout>

namespace tw {

QPushButton* namedButton(const QString& text, const QString& name, QWidget* parent, ButtonRole role)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Normal keeps Qt's own behaviour, in which a button in a dialog acts as the default while it
    // has the focus.
    if (role == ButtonRole::Default)
        button->setDefault(true);
    else if (role == ButtonRole::NeverDefault)
        button->setAutoDefault(false);
    return button;
}

QHBoxLayout* acceptCancelHelpRow(QDialog* dialog, std::function<void()> help, const QString& acceptText,
                                 const QString& acceptName)
{
    auto* accept = namedButton(acceptText, acceptName, dialog, ButtonRole::Default);
    auto* cancel = namedButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), dialog);
    auto* helpButton =
        namedButton(QStringLiteral("&Help"), QStringLiteral("HelpButton"), dialog, ButtonRole::NeverDefault);
    // accept() is virtual: a dialog that checks its entries first gets its own.
    QObject::connect(accept, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The help callback is moved into the connection and checked on each click, so an empty
    // function makes Help do nothing.
    QObject::connect(helpButton, &QPushButton::clicked, dialog, [help = std::move(help)] {
        if (help)
            help();
    });
    auto* row = new QHBoxLayout;
    // The stretch in front pushes the three buttons to the right edge.
    row->addStretch(1);
    row->addWidget(accept);
    row->addWidget(cancel);
    row->addWidget(helpButton);
    return row;
}

}  // namespace tw
