#pragma once

#include "print/PdfOptions.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace tw {

// "Export PDF file": the document's information, how the file is written
// and its protection, asked once the file's name is chosen. What the PDF
// writer cannot do is shown, disabled, with a hint saying why.
class TPdfOptionsForm : public QDialog {
    Q_OBJECT
public:
    TPdfOptionsForm(const PdfExportOptions& options, const QString& filePath, QWidget* parent = nullptr);

    // The options as entered, the passwords included; the save folder is
    // the chosen file's.
    PdfExportOptions options() const;

    // Where a refusal is shown; a message box unless replaced.
    void setMessageSink(std::function<void(const QString&)> sink) { m_sink = std::move(sink); }

    QTabWidget* pages() const { return m_pages; }
    QLabel* folderLabel() const { return m_folder; }
    QLabel* fileLabel() const { return m_file; }
    QLineEdit* titleEdit() const { return m_title; }
    QLineEdit* subjectEdit() const { return m_subject; }
    QLineEdit* keywordsEdit() const { return m_keywords; }
    QLineEdit* authorEdit() const { return m_author; }
    QRadioButton* compressionButton(PdfCompressionChoice choice) const;
    QRadioButton* encodingButton(PdfBinaryEncoding encoding) const;
    QComboBox* pageModeBox() const { return m_pageMode; }
    QComboBox* fontModeBox() const { return m_fontMode; }
    QCheckBox* thumbnailsBox() const { return m_thumbnails; }
    QCheckBox* launchBox() const { return m_launch; }
    QCheckBox* encryptBox() const { return m_encrypt; }
    QCheckBox* printingBox() const { return m_printing; }
    QCheckBox* copyingBox() const { return m_copying; }
    QCheckBox* changeBox() const { return m_change; }
    QLineEdit* ownerPasswordEdit() const { return m_ownerPassword; }
    QLineEdit* userPasswordEdit() const { return m_userPassword; }
    QCheckBox* strongBox() const { return m_strong; }

public slots:
    void accept() override;

private:
    void encryptionToggled(bool on);

    QString m_folderPath;
    std::function<void(const QString&)> m_sink;
    QTabWidget* m_pages;
    QLabel* m_folder;
    QLabel* m_file;
    QLineEdit* m_title;
    QLineEdit* m_subject;
    QLineEdit* m_keywords;
    QLineEdit* m_author;
    QRadioButton* m_compression[4];  // by PdfCompressionChoice
    QRadioButton* m_encoding[3];     // by PdfBinaryEncoding
    QComboBox* m_pageMode;
    QComboBox* m_fontMode;
    QCheckBox* m_thumbnails;
    QCheckBox* m_launch;
    QCheckBox* m_encrypt;
    QCheckBox* m_printing;
    QCheckBox* m_copying;
    QCheckBox* m_change;
    QLineEdit* m_ownerPassword;
    QLineEdit* m_userPassword;
    QCheckBox* m_strong;
};

}  // namespace tw
