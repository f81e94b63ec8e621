#include "sources/ui/TSourceSelForm.h"

#include "sources/ui/SourceWindowHelpers.h"
#include "widgets/ui/NamedButton.h"

#include <QTableWidget>
#include <QVBoxLayout>

namespace tw {

TSourceSelForm::TSourceSelForm(const RecordWindowContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("SourceSelForm"));
    setWindowTitle(QStringLiteral("Select Source Document"));
    setSizeGripEnabled(true);
    m_grid =
        makeSourceGrid(this, QStringLiteral("DocumentGrid"),
                       {QStringLiteral("Code"), QStringLiteral("Title"), QStringLiteral("Author")}, {60, 300, 180});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(acceptCancelHelpRow(this, [this] { showHelp(m_context, DocumentsHelpTopic); }));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    resize(600, 360);
}

bool TSourceSelForm::load(qint64 positionOn)
{
    Result<QList<SourceListEntry>> documents = listDocuments(*m_context.db);
    if (!documents)
        tellDatabaseError(m_context, documents.error());
    return fillSourceGrid(m_grid, documents ? *documents : QList<SourceListEntry>(), positionOn) >= 0;
}

std::optional<qint64> TSourceSelForm::currentCode() const
{
    const QTableWidgetItem* code = m_grid->item(m_grid->currentRow(), 0);
    if (!code)
        return std::nullopt;
    return code->text().toLongLong();
}

std::optional<qint64> TSourceSelForm::choose(qint64 positionOn)
{
    if (!load(positionOn))
        return std::nullopt;
    m_grid->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return currentCode();
}

}  // namespace tw
