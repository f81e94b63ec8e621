#include "gedcom/GedcomActionTable.h"

#include "gedcom/GedcomGrammar.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tw;

namespace {

void collectActions(const TGmrNode& node, QSet<int>& actions)
{
    if (node.action != 0)
        actions.insert(node.action);
    for (const auto& child : node.children)
        collectActions(*child, actions);
}

// The shipped grammar names no action the table does not know: a number
// without a row would make its lines "not imported" without anyone noticing.
TEST(GedcomActionTable, EveryActionOfTheShippedGrammarHasARow)
{
    auto grammar = LoadGrammar(QStringLiteral(TARWELL_GRAMMAR_FILE));
    ASSERT_TRUE(grammar.ok()) << grammar.error().message.toStdString();
    QSet<int> actions;
    collectActions(*grammar->root, actions);
    QStringList missing;
    for (int number : actions)
        if (gedcomAction(quint16(number)).number != number)
            missing << QString::number(number);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();

    EXPECT_EQ(gedcomAction(0).effect, GedcomEffect::NotImported);
    EXPECT_EQ(gedcomAction(9999).effect, GedcomEffect::NotImported);
    EXPECT_EQ(gedcomAction(10000).effect, GedcomEffect::Trailer);
}

}  // namespace
