#pragma once

#include "core/db/Database.h"
#include "core/GenDate.h"
#include "print/PrintJob.h"
#include "records/RecordEditing.h"
#include "search/QueryHistory.h"
#include "search/SearchConditions.h"
#include "search/SearchRunner.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTreeWidget;

namespace tw {

class Preferences;
class UserPrompts;

// What the search window needs from the program: the open database, and
// the windows a found record opens in.
struct SearchFormHost {
    std::function<db::Database*()> database;
    Preferences* prefs = nullptr;
    UserPrompts* prompts = nullptr;
    std::function<void(int topic)> help;
    std::function<DateConfig()> dates;
    std::function<void(qint64 code)> openPerson;
    std::function<void(qint64 code)> openFamily;
    std::function<void(qint64 code)> openDocument;
    std::function<void(qint64 code)> openRepository;
    // The citation of a record's field: record type letter, record code,
    // field name, and the citation's order.
    std::function<void(const QString& recordType, qint64 code, const QString& field, qint64 order)> openCitation;
    std::function<void(qint64 personCode, qint64 order)> openAlias;
    // The record a note belongs to.
    std::function<void(const QString& recordType, qint64 code)> openOwner;
    // The pictures (objects) window of a record, showing the row with the code.
    std::function<void(bool objects, const QString& recordType, qint64 recordCode, qint64 code)> openPicture;
    // How the data forms save, for edits made in the grid; and what the
    // chart must draw again after one.
    std::function<EditingOptions()> editingOptions;
    std::function<void(const ChartChanges&)> chartChanged;
};

// Reads and writes the cells of a result while it is being edited (by
// result row and result column).
struct ResultCellAccess {
    std::function<QString(int row, int column)> editText;
    // The value the cell shows after the write; none when it was refused
    // (and the reason shown).
    std::function<std::optional<db::DbValue>(int row, int column, const QString& text)> write;
};

// The rows of a search result, its shown columns only.
class SearchResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setResult(SearchResult result);
    const SearchResult& result() const { return m_result; }
    // The result's column behind a shown one.
    int sourceColumn(int shown) const { return m_columns.value(shown, -1); }
    // Editing on: the result columns that may be written, and how.
    void setEditing(QList<bool> editable, ResultCellAccess access);
    void stopEditing();
    bool isEditing() const { return !m_editable.isEmpty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    SearchResult m_result;
    QList<int> m_columns;
    QList<bool> m_editable;  // per result column; empty when not editing
    ResultCellAccess m_access;
};

// "Search": the Person, Family, Source and SQL Query pages, the shared
// options, and the grid of what the last search found.
class TSearchForm : public QDialog {
    Q_OBJECT
public:
    enum Page {
        PersonPage,
        FamilyPage,
        SourcePage,
        SqlPage
    };

    explicit TSearchForm(SearchFormHost host, QWidget* parent = nullptr);
    ~TSearchForm() override;

    // The field lists of the grids and the tree, from the open database.
    void reloadFields();
    // Lets go of everything read from the database about to close: the
    // result, editing, the query connection.
    void databaseClosing();
    // Runs the last query again when its rows are pictures or objects (one
    // was stored or deleted).
    void refreshPictureResults();
    // Builds the current page's query, shows it in the editor and runs it;
    // false when a check or the database refused it (the message was shown
    // and the previous result stays).
    bool search();
    // Opens the data form of a result row.
    void openRow(int row);
    void print(PrintTarget target);
    bool exportTo(const QString& path);
    bool loadQuery(const QString& path);
    bool saveQuery(const QString& path);
    void showHistory(int index);
    void deleteQuery();
    // Puts a field of the SQL page's list in its criteria grid (as dropping it there does).
    void addSqlCriterion(const QString& field);
    // Marks or unmarks a field of the SQL page's list (as double-clicking it does).
    void toggleSqlField(int row);
    void clearSqlPage();

    QTabWidget* tabs() const { return m_tabs; }
    QLineEdit* surnameBox() const { return m_surname; }
    QLineEdit* firstnamesBox() const { return m_firstnames; }
    QTableWidget* personGrid() const { return m_personGrid; }
    QTableWidget* familyGrid() const { return m_familyGrid; }
    QComboBox* qualityBox() const { return m_quality; }
    QListWidget* tableList() const { return m_tables; }
    QListWidget* fieldList() const { return m_fields; }
    QTableWidget* sqlCriteria() const { return m_sqlCriteria; }
    QPlainTextEdit* sqlEditor() const { return m_editor; }
    QLineEdit* descriptionBox() const { return m_description; }
    QLabel* positionLabel() const { return m_position; }
    QLabel* recordsLabel() const { return m_records; }
    QTableView* resultView() const { return m_resultView; }
    SearchResultModel* resultModel() const { return m_model; }
    QPushButton* editingButton() const { return m_editing; }
    const QueryHistory& history() const { return m_history; }
    // Turns editing of the result on (after the warning, when the
    // preferences ask for it) or off.
    void setEditing(bool on);
    int historyIndex() const { return m_historyIndex; }

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* personPage();
    QWidget* familyPage();
    QWidget* sourcePage();
    QWidget* sqlPage();
    QWidget* nameBox(const QString& title, const QString& prefix, QLineEdit*& surname, QLineEdit*& firstnames,
                     QCheckBox*& aliases, QCheckBox*& metaphone, QCheckBox*& soundex);
    void fillGrid(QTableWidget* grid, db::Database& db, const QString& table, bool withNotes);
    Result<QList<Criterion>> gridCriteria(const QTableWidget* grid, QString* notes) const;
    Result<QStringList> pageQuery(db::Database& db);
    SearchOptions options() const;
    DateConfig dates() const;
    void tableChosen();
    void rebuildSqlText();
    void updateHistoryLabel();
    void showResultMenu(const QPoint& pos);
    void warn(const QString& message, bool error = false);
    void showResult(SearchResult found);
    // The connection user queries run on: the open database, read-only.
    db::Database* queryDatabase(db::Database& db);

    SearchFormHost m_host;
    QTabWidget* m_tabs;
    // Person
    QLineEdit* m_surname = nullptr;
    QLineEdit* m_firstnames = nullptr;
    QCheckBox* m_aliases = nullptr;
    QCheckBox* m_metaphone = nullptr;
    QCheckBox* m_soundex = nullptr;
    QTableWidget* m_personGrid = nullptr;
    // Family
    QLineEdit* m_fatherSurname = nullptr;
    QLineEdit* m_fatherFirstnames = nullptr;
    QCheckBox* m_fatherAliases = nullptr;
    QCheckBox* m_fatherMetaphone = nullptr;
    QCheckBox* m_fatherSoundex = nullptr;
    QLineEdit* m_motherSurname = nullptr;
    QLineEdit* m_motherFirstnames = nullptr;
    QCheckBox* m_motherAliases = nullptr;
    QCheckBox* m_motherMetaphone = nullptr;
    QCheckBox* m_motherSoundex = nullptr;
    QTableWidget* m_familyGrid = nullptr;
    // Source
    QLineEdit* m_page = nullptr;
    QComboBox* m_quality = nullptr;
    QLineEdit* m_notes = nullptr;
    QCheckBox* m_inPeople = nullptr;
    QCheckBox* m_inFamilies = nullptr;
    QTreeWidget* m_fieldTree = nullptr;
    QTableWidget* m_documentGrid = nullptr;
    QTableWidget* m_repositoryGrid = nullptr;
    // SQL Query
    QListWidget* m_tables = nullptr;
    QListWidget* m_fields = nullptr;
    QTableWidget* m_sqlCriteria = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QLineEdit* m_description = nullptr;
    QLabel* m_position = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_delete = nullptr;
    // Shared
    QCheckBox* m_partial = nullptr;
    QCheckBox* m_caseSensitive = nullptr;
    QRadioButton* m_matchAll = nullptr;
    QRadioButton* m_matchAny = nullptr;
    QLabel* m_records = nullptr;
    QTableView* m_resultView = nullptr;
    SearchResultModel* m_model = nullptr;
    QPushButton* m_editing = nullptr;

    QueryHistory m_history;
    QString m_lastQuery;  // the text of the query the grid shows
    int m_historyIndex = -1;
    bool m_building = false;                   // the SQL page's controls are being filled
    const db::Database* m_fieldsOf = nullptr;  // the database the field lists were read from
    std::unique_ptr<db::Database> m_reader;
    const db::Database* m_readerOf = nullptr;
};

}  // namespace tw
