#pragma once

#include "core/db/Database.h"
#include "core/GenDate.h"
#include "settings/ReportPhrases.h"
#include "tree/FamilySummary.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>

class QListWidget;
class QModelIndex;

namespace tw {

// The settings' fonts and colours the summary is drawn in.
struct FamSummaryLook {
    QFont font;  // "FamSummaryFon": definite members and lines without a record
    QColor fontColour{0, 0, 0};
    QFont greyFont;  // "FamSummaryGFon": members whose link is not definite
    QColor greyColour{128, 128, 128};
    QColor background{237, 238, 204};  // "FamSummary"
};

// What the summary needs from the main window.
struct FamSummaryHost {
    std::function<db::Database*()> database;  // the open database, or none
    std::function<ReportPhrases()> phrases;
    std::function<DateConfig()> dates;
    // Shows what could not be read, as the program shows errors.
    std::function<void(const QString& message)> showError;
    // The data forms, brought forward when already open.
    std::function<void(qint64 code)> openPerson;
    std::function<void(qint64 code)> openFamily;
    // The age calculator: whether it is visible, whether its "Click event"
    // toggle is down, and its entry for a clicked value.
    std::function<bool()> ageCalcVisible;
    std::function<bool()> ageCalcClickEvent;
    std::function<void(const QString& text)> ageCalcTake;
};

// The family summary: a borderless pop-up at the pointer listing a
// family's code, parents, marriage and children. A double-click opens the
// line's data form, a click hands the line's date or code to the age
// calculator. It closes as soon as it loses activation; a click anywhere
// else closes it and still does what it does there.
class TFamSummary : public QWidget {
    Q_OBJECT
public:
    explicit TFamSummary(FamSummaryHost host, QWidget* parent = nullptr);

    void setLook(const FamSummaryLook& look);
    const FamSummaryLook& look() const { return m_look; }
    // Fills the list for the family and shows it with its top-left at the
    // screen point `at`, kept on the screen.
    void showFor(qint64 family, const QPoint& at);
    qint64 family() const { return m_family; }
    const FamilySummary& summary() const { return m_summary; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool SetMembersList();
    void MembersListClick(const QModelIndex& index);
    void MembersListDblClick(const QModelIndex& index);
    const SummaryLine* lineAt(const QModelIndex& index) const;
    void showError(const QString& message);

    FamSummaryHost m_host;
    FamSummaryLook m_look;
    QListWidget* m_list;
    qint64 m_family = 0;
    FamilySummary m_summary;
    int m_itemHeight = kSummaryItemHeight;
};

}  // namespace tw
