/*
 * Drives the search window against a seeded report database through its host callbacks. It checks
 * the people page search, the SQL page query builder and its history, refusal of a query with a
 * second statement, in-grid editing with its warning and write-back, and the refresh of picture
 * results. Each test builds a FormFixture, whose host() lends the form the database, preferences
 * and scripted prompts, and records the person codes the form asks to open. The scripted prompts
 * answer in order and log every message asked, so tests check both the effect of an answer and the
 * exact text shown.
 */
#include "search/ui/TSearchForm.h"

#include "core/db/Query.h"
#include "ReportFixture.h"
#include "ScriptedPrompts.h"
#include "settings/Preferences.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// Owns everything the form borrows through its host; each test declares it before the form so it
// outlives the form, since the host lambdas capture this fixture by pointer.
struct FormFixture {
    test::ReportFixture data;
    Preferences prefs;
    test::ScriptedPrompts prompts;
    // Codes passed to the host's openPerson callback, in call order.
    QList<qint64> openedPeople;

    // The database is handed over as a callback that returns data.db when called, so the form
    // always reaches the fixture's current database.
    SearchFormHost host()
    {
        SearchFormHost h;
        h.database = [this] {
            return data.db.get();
        };
        h.prefs = &prefs;
        h.prompts = &prompts;
        h.openPerson = [this](qint64 code) {
            openedPeople << code;
        };
        return h;
    }
};

// Reads column c of every row as display text, in model order; callers sort it when the order is
// not what they check.
QStringList column(const SearchResultModel& model, int c)
{
    QStringList cells;
    for (int r = 0; r < model.rowCount(); ++r)
        cells << model.index(r, c).data().toString();
    return cells;
}

// The assertion fails the test unless exactly one table list entry matches the name exactly.
void chooseTable(TSearchForm& form, const QString& table)
{
    const QList<QListWidgetItem*> items = form.tableList()->findItems(table, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    form.tableList()->setCurrentItem(items.first());
}

// Matches on a space plus the field name at the end of the entry, so a leading marker added when a
// field is toggled does not hide it; returns -1 when no entry matches.
int fieldRow(TSearchForm& form, const QString& field)
{
    for (int i = 0; i < form.fieldList()->count(); ++i)
        if (form.fieldList()->item(i)->text().endsWith(u' ' + field))
            return i;
    return -1;
}

}  // namespace

TEST(TSearchFormTest, PersonPageFindsBySurnameAndOpensTheRow)
{
    FormFixture f;
    TSearchForm form(f.host());
    form.show();
    // The person grid is filled from the database when the form is shown, and search() later reads
    // its criteria from it.
    ASSERT_GT(form.personGrid()->rowCount(), 0);  // the People fields, from the database

    form.surnameBox()->setText(u"Smith"_s);
    // A valid surname search asks nothing and shows one visible Description column, with the
    // hidden key column kept out of the headers.
    ASSERT_TRUE(form.search());
    EXPECT_TRUE(f.prompts.asked.isEmpty());
    EXPECT_EQ(form.recordsLabel()->text(), u"4 records found"_s);
    const SearchResultModel& model = *form.resultModel();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"Description"_s);
    QStringList names = column(model, 0);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Emily Smith"_s, u"John Smith"_s, u"Thomas Smith"_s, u"William Smith"_s}));
    // The hidden key is not shown, and the built query is in the editor.
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_FALSE(model.headerData(c, Qt::Horizontal).toString().contains(u'~'));
    // The criterion is expected in upper case in the built SQL.
    EXPECT_TRUE(form.sqlEditor()->toPlainText().contains(u"SMITH"_s));
    EXPECT_EQ(form.resultView()->columnWidth(0), 400);

    // openRow takes a model row, so the row is located by name rather than assumed; John Smith
    // must map to person code 1.
    form.openRow(int(column(model, 0).indexOf(u"John Smith"_s)));
    EXPECT_EQ(f.openedPeople, QList<qint64>{1});

    // A criterion that is not of its field's type stops the search.
    form.surnameBox()->clear();
    // Column 0 holds field names and column 1 the criteria; text that does not fit the Code
    // field's type must fail validation.
    for (int r = 0; r < form.personGrid()->rowCount(); ++r)
        if (form.personGrid()->item(r, 0)->text() == u"Code")
            form.personGrid()->item(r, 1)->setText(u"abc"_s);
    EXPECT_FALSE(form.search());
    ASSERT_EQ(f.prompts.asked.size(), 1);
    EXPECT_TRUE(f.prompts.asked[0].text.startsWith(u"Invalid search string for field Code."_s));
    // The refused search leaves the earlier four rows in the model.
    EXPECT_EQ(model.rowCount(), 4);
}

TEST(TSearchFormTest, SqlPageBuildsTheQueryAndKeepsAHistory)
{
    FormFixture f;
    // The single scripted Yes is for the delete confirmation later; no other prompt is expected
    // before it.
    f.prompts = test::ScriptedPrompts({MessageResult::Yes});
    TSearchForm form(f.host());
    form.show();
    form.tabs()->setCurrentIndex(TSearchForm::SqlPage);

    chooseTable(form, u"People"_s);
    const int surname = fieldRow(form, u"Surname"_s);
    ASSERT_GE(surname, 0);
    // Toggling a field marks its list entry with a leading character and rewrites the editor's
    // query to select that field from the chosen table.
    form.toggleSqlField(surname);
    EXPECT_TRUE(form.fieldList()->item(surname)->text().startsWith(QChar(0xBB)));
    const QString peopleQuery = form.sqlEditor()->toPlainText();
    EXPECT_TRUE(peopleQuery.contains(u"Surname"_s));
    EXPECT_TRUE(peopleQuery.contains(u"FROM People"_s));
    form.descriptionBox()->setText(u"Surnames"_s);
    ASSERT_TRUE(form.search());
    EXPECT_EQ(form.resultModel()->rowCount(), 7);
    // Each successful search adds a history entry, and the position label counts from the newest,
    // so the first run reads 1 of 1.
    EXPECT_EQ(form.positionLabel()->text(), u"1 of 1"_s);

    chooseTable(form, u"Families"_s);
    form.descriptionBox()->setText(u"Families"_s);
    ASSERT_TRUE(form.search());
    EXPECT_EQ(form.resultModel()->rowCount(), 3);
    // After the Families search that search is entry 1, and the People query moves to 2 of 2.
    EXPECT_EQ(form.positionLabel()->text(), u"1 of 2"_s);

    // Previous steps to an older entry, restoring its SQL and description, and is disabled once
    // the oldest is shown.
    form.findChild<QPushButton*>(u"PreviousButton"_s)->click();
    EXPECT_EQ(form.positionLabel()->text(), u"2 of 2"_s);
    EXPECT_EQ(form.sqlEditor()->toPlainText(), peopleQuery);
    EXPECT_EQ(form.descriptionBox()->text(), u"Surnames"_s);
    EXPECT_FALSE(form.findChild<QPushButton*>(u"PreviousButton"_s)->isEnabled());
    form.findChild<QPushButton*>(u"NextButton"_s)->click();
    EXPECT_EQ(form.positionLabel()->text(), u"1 of 2"_s);
    EXPECT_EQ(form.descriptionBox()->text(), u"Families"_s);

    // The same query run again moves to the front instead of repeating.
    form.showHistory(1);
    ASSERT_TRUE(form.search());
    EXPECT_EQ(form.history().entries().size(), 2);
    EXPECT_EQ(form.history().entries()[0].description, u"Surnames"_s);

    // The confirmation takes the scripted Yes and removes the shown Surnames entry, leaving
    // Families as 1 of 1.
    form.deleteQuery();
    ASSERT_EQ(f.prompts.asked.size(), 1);
    EXPECT_EQ(f.prompts.asked[0].text, u"Are you sure you want to delete this SQL query from the history list?"_s);
    EXPECT_EQ(form.history().entries().size(), 1);
    EXPECT_EQ(form.positionLabel()->text(), u"1 of 1"_s);
    EXPECT_EQ(form.descriptionBox()->text(), u"Families"_s);

    // A query file round trip.
    const QString file = f.data.folder.filePath(u"q.sql"_s);
    // Saving and loading round-trips both the description and the SQL, whose text equals the
    // history entry's lines joined by newlines.
    ASSERT_TRUE(form.saveQuery(file));
    form.descriptionBox()->clear();
    form.sqlEditor()->clear();
    ASSERT_TRUE(form.loadQuery(file));
    EXPECT_EQ(form.descriptionBox()->text(), u"Families"_s);
    EXPECT_EQ(form.sqlEditor()->toPlainText(), form.history().entries()[0].lines.join(u'\n'));
}

TEST(TSearchFormTest, RefusedQueryKeepsThePreviousResultAndExportQuotes)
{
    FormFixture f;
    TSearchForm form(f.host());
    form.show();
    form.surnameBox()->setText(u"Green"_s);
    ASSERT_TRUE(form.search());
    ASSERT_EQ(form.resultModel()->rowCount(), 1);

    form.tabs()->setCurrentIndex(TSearchForm::SqlPage);
    // Two statements, the second a DELETE: the search must be refused with an error prompt.
    form.sqlEditor()->setPlainText(u"SELECT P.[Code] FROM People P WHERE 1 = 1; DELETE FROM People"_s);
    EXPECT_FALSE(form.search());
    ASSERT_EQ(f.prompts.asked.size(), 1);
    EXPECT_EQ(f.prompts.asked[0].kind, MessageKind::Error);
    // The refusal keeps the Green result and its label, adds nothing to history and leaves all
    // seven People rows in the database.
    EXPECT_EQ(form.resultModel()->rowCount(), 1);
    EXPECT_EQ(form.recordsLabel()->text(), u"1 record found"_s);
    EXPECT_TRUE(form.history().entries().isEmpty());
    EXPECT_EQ(*f.data.db->rowCount(u"People"_s), 7);

    const QString file = f.data.folder.filePath(u"found.txt"_s);
    // The export writes the header and every cell in double quotes, one row per line.
    ASSERT_TRUE(form.exportTo(file));
    const QStringList lines = QString::fromUtf8(f.data.folder.read(u"found.txt"_s)).split(u'\n');
    EXPECT_EQ(lines.value(0), u"\"Description\""_s);
    EXPECT_EQ(lines.value(1), u"\"Ann Green\""_s);
}

TEST(TSearchFormTest, EditingWarnsWritesTheRecordAndEndsWithTheWindow)
{
    FormFixture f;
    QList<ChartChanges> redrawn;
    SearchFormHost host = f.host();
    // The default editing options and a recorder of chart changes are added to the host; the
    // editing button stays disabled until a search returns rows.
    host.editingOptions = [] {
        return EditingOptions();
    };
    host.chartChanged = [&redrawn](const ChartChanges& changes) {
        redrawn << changes;
    };
    TSearchForm form(std::move(host));
    form.show();
    EXPECT_FALSE(form.editingButton()->isEnabled());
    form.tabs()->setCurrentIndex(TSearchForm::SqlPage);
    form.sqlEditor()->setPlainText(u"SELECT Code, Surname FROM People WHERE Code = 4"_s);
    ASSERT_TRUE(form.search());
    ASSERT_TRUE(form.editingButton()->isEnabled());
    SearchResultModel& model = *form.resultModel();
    const QModelIndex code = model.index(0, 0), surname = model.index(0, 1);
    // Results stay read-only until editing is switched on.
    EXPECT_FALSE(model.flags(surname) & Qt::ItemIsEditable);

    // The warning is asked first; "No" leaves the grid read-only.
    f.prompts = test::ScriptedPrompts({MessageResult::No, MessageResult::Yes});
    form.editingButton()->click();
    EXPECT_FALSE(form.editingButton()->isChecked());
    EXPECT_FALSE(model.flags(surname) & Qt::ItemIsEditable);
    form.editingButton()->click();
    ASSERT_TRUE(form.editingButton()->isChecked());
    ASSERT_EQ(f.prompts.asked.size(), 2);
    EXPECT_TRUE(f.prompts.asked[1].text.startsWith(u"Editing record codes"_s));
    EXPECT_EQ(form.editingButton()->toolTip(), u"Disable editing"_s);
    // With editing on, the Code column stays read-only while Surname becomes editable.
    EXPECT_FALSE(model.flags(code) & Qt::ItemIsEditable);
    ASSERT_TRUE(model.flags(surname) & Qt::ItemIsEditable);

    // An edit is written to the database at once: person 4's stored Description then holds the new
    // name, and one chart change naming family 2 is reported.
    EXPECT_TRUE(model.setData(surname, u"Greene"_s));
    EXPECT_EQ(surname.data().toString(), u"Greene"_s);
    EXPECT_TRUE(db::Query::scalar(*f.data.db, u"SELECT Description FROM People WHERE Code = 4"_s)
                    ->toString()
                    .contains(u"Ann Greene"_s));
    ASSERT_EQ(redrawn.size(), 1);
    EXPECT_TRUE(redrawn[0].familiesToSketch.contains(2));

    // Closing the window turns editing off and makes the grid read-only again.
    form.close();
    EXPECT_FALSE(form.editingButton()->isChecked());
    EXPECT_FALSE(model.flags(surname) & Qt::ItemIsEditable);
}

TEST(TSearchFormTest, PictureResultsFollowThePictureWindow)
{
    FormFixture f;
    TSearchForm form(f.host());
    form.show();
    form.tabs()->setCurrentIndex(TSearchForm::SqlPage);
    form.sqlEditor()->setPlainText(u"SELECT Description FROM Pictures"_s);
    ASSERT_TRUE(form.search());
    // No pictures yet; a row inserted straight into the table appears, with the count label
    // updated, only after refreshPictureResults.
    EXPECT_EQ(form.resultModel()->rowCount(), 0);
    f.data.sql({u"INSERT INTO Pictures (RecordType, RecordCode, Code, \"Order\", Description) "
                "VALUES ('P', 1, 1, 100, 'Farm')"_s});
    form.refreshPictureResults();
    EXPECT_EQ(form.resultModel()->rowCount(), 1);
    EXPECT_EQ(form.recordsLabel()->text(), u"1 record found"_s);
}
