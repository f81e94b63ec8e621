#pragma once

#include "print/PageSetup.h"

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace tw {

// "Page setup": the printer's paper and orientation, the margins and the
// footer of every printed page. OK checks the entries and stays open with
// a message on the first fault; Cancel leaves the printer and the values
// as they were at opening.
class TPageSetupForm : public QDialog {
    Q_OBJECT
public:
    TPageSetupForm(QPrinter& printer, const PageSetupValues& values, QWidget* parent = nullptr);

    // The values as accepted (the paper and orientation are the printer's).
    const PageSetupValues& values() const { return m_values; }

    // Where a refusal is shown; a message box unless replaced.
    void setMessageSink(std::function<void(const QString&)> sink) { m_sink = std::move(sink); }

    QLabel* printerLabel() const { return m_printerLabel; }
    QPushButton* setupButton() const { return m_setup; }
    QComboBox* paperBox() const { return m_paper; }
    QLineEdit* widthEdit() const { return m_width; }
    QLineEdit* heightEdit() const { return m_height; }
    QRadioButton* portraitButton() const { return m_portrait; }
    QRadioButton* landscapeButton() const { return m_landscape; }
    QRadioButton* inchesButton() const { return m_inches; }
    QRadioButton* millimetresButton() const { return m_millimetres; }
    QLineEdit* marginEdit(PageSetupField field) const;
    QCheckBox* revisionBox() const { return m_revision; }
    QLineEdit* footerTextEdit() const { return m_footerText; }
    QCheckBox* withDateBox() const { return m_withDate; }
    QCheckBox* pageNumbersBox() const { return m_pageNumbers; }
    QLineEdit* numberPrefixEdit() const { return m_numberPrefix; }
    // Left, centre and right of the footer text and of the page number.
    QRadioButton* footerAlignButton(PrintAlignment alignment) const;
    QRadioButton* numberAlignButton(PrintAlignment alignment) const;

signals:
    // The margin unit was switched; the picture window measures in it too.
    void unitChanged(tw::MarginUnit unit);

public slots:
    void accept() override;
    void reject() override;

private:
    void loadFields(const PageSetupValues& values);
    void loadPrinter();
    void fillPaperList();
    void paperChosen();
    void showPaperSize();
    void orientationChosen();
    void sizeTyped();
    void switchUnit(MarginUnit unit);
    void alignmentsChanged();
    void openPrinterSetup();
    MarginUnit unit() const;
    bool customChosen() const;
    PageSetupEntry entry() const;
    // Gives the printer the chosen paper and orientation, as far as the
    // typed size can be read.
    void applyChoiceToPrinter();
    PaperInfo printerPaper() const;

    QPrinter& m_printer;
    PageSetupValues m_values;
    QPageLayout m_openingLayout;
    MarginUnit m_shownUnit = MarginUnit::Inches;
    bool m_customAllowed = true;
    std::function<void(const QString&)> m_sink;

    QLabel* m_printerLabel;
    QPushButton* m_setup;
    QComboBox* m_paper;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QLabel* m_picture;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QRadioButton* m_inches;
    QRadioButton* m_millimetres;
    QLineEdit* m_left;
    QLineEdit* m_top;
    QLineEdit* m_right;
    QLineEdit* m_bottom;
    QLineEdit* m_footerDistance;
    QCheckBox* m_revision;
    QLineEdit* m_footerText;
    QCheckBox* m_withDate;
    QCheckBox* m_pageNumbers;
    QLineEdit* m_numberPrefix;
    QButtonGroup* m_orientations;
    QButtonGroup* m_footerAlign;
    QButtonGroup* m_numberAlign;
};

// What the printer can take as a custom paper, in tenths of a millimetre
// (0: no limit), added to what its page layout tells.
PaperInfo printerPaperInfo(const QPrinter& printer);

// "Printer:  name" and "Paper source:  bin", as the printing windows show them.
QString printerDescription(const QPrinter& printer);

}  // namespace tw
