#pragma once

#include "core/GenDate.h"
#include "print/PrintJob.h"
#include "print/ui/PrintDestination.h"
#include "reports/ReportRequest.h"
#include "settings/ReportPhrases.h"

#include <QDialog>
#include <QMap>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace tw {

namespace db {
class Database;
}
class Preferences;
class UserPrompts;

// What the report window needs from the program.
struct ReportFormHost {
    std::function<db::Database*()> database;
    std::function<QString()> databaseFolder;
    Preferences* prefs = nullptr;
    UserPrompts* prompts = nullptr;
    std::function<void(int topic)> help;
    std::function<QList<qint64>()> selectedFamilies;  // the chart's selection, in its order
    // One person, document or repository picked for a report; nothing on Cancel.
    std::function<std::optional<qint64>(ReportKind kind)> pickRecord;
    std::function<DateConfig()> dates;
    std::function<ReportPhrases()> phrases;
    std::function<void()> printerSetup;  // the system printer setup
    std::function<void()> pageSetup;     // the page setup window
    std::function<void()> fonts;         // the preferences' printer fonts
    PdfOptionsAsk pdfOptions;
};

// "Report control": the report kinds as tabs with their options, the
// records to print, the shared options, and the four targets.
class TReportForm : public QDialog {
    Q_OBJECT
public:
    explicit TReportForm(ReportFormHost host, QWidget* parent = nullptr);
    ~TReportForm() override;

    ReportKind currentKind() const;
    void setCurrentKind(ReportKind kind);
    // The request the window's controls describe, after the checks; nothing
    // when a check failed (its message was shown, the field has the focus)
    // or a picker was cancelled.
    std::optional<ReportRequest> request();
    // Runs the current report to the target.
    void print(PrintTarget target);
    // The printer and page labels and the selection choice, anew.
    void refresh();
    // Writes the controls to the settings.
    void storeControls() const;

    QTabWidget* tabs() const { return m_tabs; }
    QRadioButton* allButton() const { return m_all; }
    QRadioButton* selectionButton() const { return m_selection; }
    QRadioButton* rangeButton() const { return m_range; }
    QLineEdit* fromBox() const { return m_from; }
    QLineEdit* toBox() const { return m_to; }
    QLineEdit* censusDateBox() const { return m_censusDate; }
    QLineEdit* titleBox() const { return m_title; }
    QGroupBox* selectionGroup() const { return m_selectionGroup; }
    QLabel* pageLabel() const { return m_pageLabel; }
    // A check box of a tab by its control name.
    QCheckBox* option(const QString& name) const;

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* detailPage(ReportKind kind, const QString& prefix);
    QWidget* sourcePage(ReportKind kind, const QString& prefix);
    QWidget* laterPage(ReportKind kind);
    QCheckBox* check(QWidget* page, const QString& name, const QString& caption, bool designed);
    void kindChanged();
    void loadControls();
    DetailOptions detailOptions(ReportKind kind) const;
    bool warn(const QString& message, QWidget* field);

    ReportFormHost m_host;
    QTabWidget* m_tabs;
    QMap<int, QWidget*> m_pages;  // by tag
    QMap<QString, QCheckBox*> m_checks;
    QMap<QString, QRadioButton*> m_radios;
    QGroupBox* m_selectionGroup;
    QRadioButton* m_all;
    QRadioButton* m_selection;
    QRadioButton* m_range;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QLineEdit* m_censusDate = nullptr;
    QLabel* m_titleLabel;
    QLineEdit* m_title;
    QCheckBox* m_wrap;
    QCheckBox* m_birthsPrivate;
    QSpinBox* m_privacy;
    QRadioButton* m_odd;
    QRadioButton* m_even;
    QRadioButton* m_oddEven;
    QCheckBox* m_mirror;
    QLabel* m_printerLabel;
    QLabel* m_pageLabel;
    bool m_running = false;
};

// The page box of the report window: paper, orientation, margins and the
// footer, in the page setup's unit.
QString pageSummary(const Preferences& prefs, const QString& paperName);

}  // namespace tw
