#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;

namespace tw {

// "Additional LDS information": the temple and the family file name that a
// submission to TempleReady may need.
class TLdsInfoForm : public QDialog {
    Q_OBJECT
public:
    // `temples`: the choices as `ldsTempleChoices` gives them, "(none)" first.
    explicit TLdsInfoForm(const QStringList& temples, QWidget* parent = nullptr);

    QString templeEntry() const;
    QString familyFile() const;
    void setHelp(std::function<void()> help) { m_help = std::move(help); }

private:
    std::function<void()> m_help;
    QComboBox* m_temple = nullptr;
    QLineEdit* m_familyFile = nullptr;
};

}  // namespace tw
