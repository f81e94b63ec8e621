#pragma once

#include "core/db/Database.h"
#include "core/PickerList.h"
#include "settings/SettingKeys.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QTableView;

namespace tw {

class Preferences;
class PickerTableModel;
class UserPrompts;

// What a chooser of people or families lists and remembers.
struct PickerKind {
    QString defaultCaption;
    QStringList headings;     // also the sort orders, in column order
    QList<int> columnWidths;  // until the user sets them
    std::function<PickerQuery(int layerFilter, int column)> query;
    std::function<bool(int column)> quickSearch;
    bool searchNeedsPrefix = true;  // else it goes to the nearest key
    SettingKey widthKey, heightKey, sortKey;
    int firstColumnNumber = 0;  // where its column widths are kept
    int helpTopic = 0;
    qint64* lastCode = nullptr;  // the current record at the last close
};

// Choosing a record by code, by a quick search in the sort order, or by
// browsing the sortable list. OK leaves the chosen record's code.
class TRecordPickerForm : public QDialog {
    Q_OBJECT
public:
    TRecordPickerForm(const PickerKind& kind, db::Database& db, Preferences& prefs, UserPrompts* prompts,
                      int layerFilter, QWidget* parent = nullptr);
    ~TRecordPickerForm() override;

    // An empty caption gives the kind's default.
    void setCaption(const QString& caption);
    // Shows the window modally; the chosen code, or nothing on Cancel.
    std::optional<qint64> choose();

    qint64 currentCode() const;
    int sortColumn() const { return m_sortColumn; }
    void setSortColumn(int column);
    QLineEdit* codeBox() const { return m_code; }
    QLineEdit* quickSearchBox() const { return m_search; }
    QTableView* list() const { return m_list; }

    void accept() override;
    void done(int result) override;

signals:
    void helpRequested(int topic);

private:
    void goToRow(int row);
    void codeEdited(const QString& text);
    void searchEdited(const QString& text);
    void fitHeadings();

    PickerKind m_kind;
    db::Database& m_db;
    Preferences& m_prefs;
    UserPrompts* m_prompts;
    int m_layerFilter;
    QString m_layerSuffix;
    PickerList m_records;
    PickerTableModel* m_model;
    QTableView* m_list;
    QLineEdit* m_code;
    QLabel* m_searchLabel;
    QLineEdit* m_search;
    int m_sortColumn = 1;
    bool m_moving = false;  // the list moves because of the code box

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace tw
