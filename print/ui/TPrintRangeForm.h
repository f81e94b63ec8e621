#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tw {

// "Print": which pages of a preview go to the printer, all of them, a
// range, or the page on show. OK checks the range and stays open with a
// message when it is wrong.
class TPrintRangeForm : public QDialog {
    Q_OBJECT
public:
    TPrintRangeForm(int pageCount, int currentPage, const QString& printerDescription, QWidget* parent = nullptr);

    // The pages chosen, from 1, once accepted.
    int firstPage() const { return m_first; }
    int lastPage() const { return m_last; }

    // Where a refusal is shown; a message box unless replaced.
    void setMessageSink(std::function<void(const QString&)> sink) { m_sink = std::move(sink); }

    QLabel* printerLabel() const { return m_printer; }
    QRadioButton* allButton() const { return m_all; }
    QRadioButton* rangeButton() const { return m_range; }
    QRadioButton* currentButton() const { return m_current; }
    QLineEdit* fromEdit() const { return m_from; }
    QLineEdit* toEdit() const { return m_to; }

public slots:
    void accept() override;

private:
    int m_count;
    int m_currentPage;
    int m_first = 0;
    int m_last = 0;
    std::function<void(const QString&)> m_sink;
    QLabel* m_printer;
    QRadioButton* m_all;
    QRadioButton* m_range;
    QRadioButton* m_current;
    QLineEdit* m_from;
    QLineEdit* m_to;
};

}  // namespace tw
