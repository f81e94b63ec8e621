#include "TMainForm.h"

#include "AppPaths.h"
#include "DatabaseFolder.h"
#include "TPhoneticsForm.h"

#include <QDir>
#include <QLabel>
#include <QMenuBar>

namespace tw {

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("DatabaseStatusLabel"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    setCentralWidget(m_status);
    m_phonetics = new TPhoneticsForm(this);
    createMenus();
    resize(1024, 700);
    updateMainCaption();
}

TMainForm::~TMainForm() = default;

bool TMainForm::openDatabaseByFolder(const QString& folder)
{
    closeDatabase();
    auto opened = openDatabaseFolder(folder);
    if (!opened) {
        m_status->setText(QStringLiteral("Error opening Tarwell Pro V3 database in \"%1\"\n%2")
                              .arg(QDir::toNativeSeparators(folder), opened.message()));
        updateMainCaption();
        return false;
    }
    m_database = std::move(opened).value();
    m_folder = QDir::cleanPath(folder);
    if (const Status s = AppPaths::setDatabasePath(m_folder); !s)
        m_status->setText(s.message());
    else
        m_status->setText(QDir::toNativeSeparators(m_folder));
    updateMainCaption();
    return true;
}

void TMainForm::closeDatabase()
{
    m_database.reset();
    m_folder.clear();
}

void TMainForm::createMenus()
{
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("ToolsMenu"));
    QAction* phonetics = tools->addAction(QStringLiteral("Phonetics &calculator..."));
    phonetics->setObjectName(QStringLiteral("PhoneticsCalculatorAction"));
    connect(phonetics, &QAction::triggered, m_phonetics, &QDialog::exec);
}

void TMainForm::updateMainCaption()
{
    const QString name = m_folder.isEmpty() ? QString() : AppPaths::nameOf(m_folder);
    setWindowTitle(name.isEmpty() ? QStringLiteral("Tarwell Pro V3") : QStringLiteral("Tarwell Pro V3 - ") + name);
}

}  // namespace tw
