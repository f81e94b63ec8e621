#include "sources/ui/TRepoSelForm.h"

#include "sources/ui/SourceWindowHelpers.h"
#include "widgets/ui/NamedButton.h"

#include <QTableWidget>
#include <QVBoxLayout>

namespace tw {

TRepoSelForm::TRepoSelForm(const RecordWindowContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("RepoSelForm"));
    setWindowTitle(QStringLiteral("Select Source Repository"));
    setSizeGripEnabled(true);
    m_grid = makeSourceGrid(this, QStringLiteral("RepositoryGrid"), {QStringLiteral("Code"), QStringLiteral("Name")},
                            {60, 300});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(acceptCancelHelpRow(this, [this] { showHelp(m_context, RepositoriesHelpTopic); }));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    resize(420, 360);
}

bool TRepoSelForm::load(qint64 positionOn)
{
    Result<QList<SourceListEntry>> repositories = listRepositories(*m_context.db);
    if (!repositories)
        tellDatabaseError(m_context, repositories.error());
    return fillSourceGrid(m_grid, repositories ? *repositories : QList<SourceListEntry>(), positionOn) >= 0;
}

std::optional<qint64> TRepoSelForm::currentCode() const
{
    const QTableWidgetItem* code = m_grid->item(m_grid->currentRow(), 0);
    if (!code)
        return std::nullopt;
    return code->text().toLongLong();
}

std::optional<qint64> TRepoSelForm::choose(qint64 positionOn)
{
    if (!load(positionOn))
        return std::nullopt;
    m_grid->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return currentCode();
}

}  // namespace tw
