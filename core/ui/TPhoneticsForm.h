#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tw {

// "Phonetics calculator": the Metaphone and Soundex keys of a typed surname.
class TPhoneticsForm : public QDialog {
    Q_OBJECT
public:
    explicit TPhoneticsForm(QWidget* parent = nullptr);

signals:
    void helpRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void calculate();

    QLineEdit* m_surname;
    QLineEdit* m_metaphone;
    QLineEdit* m_soundex;
};

}  // namespace tw
