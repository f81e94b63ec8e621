/*
 * Builds the three-tab PDF export dialog, fills it from saved PdfExportOptions and the chosen file
 * path, and reads it back into options. The constructor creates each widget as a member and lays
 * them out on the Info, Options and Security pages before setting their starting states. options()
 * turns those widget states back into a PdfExportOptions, pinning the settings the writer cannot
 * vary. The encrypt box enables or disables the permission and password widgets through
 * encryptionToggled. accept() refuses encryption without an owner password and reports this
 * through the replaceable message sink.
 */
#include "print/ui/TPdfOptionsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tw {

namespace {

// Setting the buddy makes the caption's & mnemonic move focus to the field beside it.
QLabel* buddyLabel(const QString& caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

// Password echo hides what is typed; text() still returns the plain entry, which options() copies
// out.
QLineEdit* passwordEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

TPdfOptionsForm::TPdfOptionsForm(const PdfExportOptions& options, const QString& filePath, QWidget* parent)
    : QDialog(parent)
    , m_folderPath(QFileInfo(filePath).absolutePath())
    , m_pages(new QTabWidget(this))
    , m_folder(new QLabel(QDir::toNativeSeparators(m_folderPath), this))
    , m_file(new QLabel(QFileInfo(filePath).fileName(), this))
    , m_title(new QLineEdit(options.title, this))
    , m_subject(new QLineEdit(options.subject, this))
    , m_keywords(new QLineEdit(options.keywords, this))
    , m_author(new QLineEdit(options.author, this))
    , m_compression{new QRadioButton(QStringLiteral("&None"), this),
                    new QRadioButton(QStringLiteral("&Deflate text"), this),
                    new QRadioButton(QStringLiteral("&Run length"), this),
                    new QRadioButton(QStringLiteral("F&ast deflate text"), this)}
    , m_encoding{new QRadioButton(QStringLiteral("N&o encoding"), this),
                 new QRadioButton(QStringLiteral("ASC&II85"), this), new QRadioButton(QStringLiteral("H&ex"), this)}
    , m_pageMode(new QComboBox(this))
    , m_fontMode(new QComboBox(this))
    , m_thumbnails(new QCheckBox(QStringLiteral("Create page &thumbnails"), this))
    , m_launch(new QCheckBox(QStringLiteral("O&pen the PDF file after export"), this))
    , m_encrypt(new QCheckBox(QStringLiteral("&Encrypt PDF File"), this))
    , m_printing(new QCheckBox(QStringLiteral("Enable &printing"), this))
    , m_copying(new QCheckBox(QStringLiteral("Enable &copying"), this))
    , m_change(new QCheckBox(QStringLiteral("Enable cha&nge"), this))
    , m_ownerPassword(passwordEdit(this))
    , m_userPassword(passwordEdit(this))
    , m_strong(new QCheckBox(QStringLiteral("Use &128 bit security"), this))
{
    setWindowTitle(QStringLiteral("Export PDF file"));
    // The default sink is a warning box titled like the dialog; setMessageSink replaces it, for
    // instance so the refusal in accept() can be checked without a modal box.
    m_sink = [this](const QString& text) {
        QMessageBox::warning(this, windowTitle(), text);
    };
    // Object names let the two otherwise identical password fields be told apart by findChild.
    m_ownerPassword->setObjectName(QStringLiteral("OwnerPasswordEdit"));
    m_userPassword->setObjectName(QStringLiteral("UserPasswordEdit"));

    // Info
    auto* info = new QWidget(m_pages);
    auto* infoForm = new QFormLayout(info);
    // The folder and file name are shown for selection and copying only; they cannot be edited
    // here, and options() takes the folder from m_folderPath, not from this label.
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    infoForm->addRow(QStringLiteral("Save in"), m_folder);
    infoForm->addRow(QStringLiteral("File name"), m_file);
    infoForm->addRow(buddyLabel(QStringLiteral("&Title"), m_title, info), m_title);
    infoForm->addRow(buddyLabel(QStringLiteral("&Subject"), m_subject, info), m_subject);
    infoForm->addRow(buddyLabel(QStringLiteral("&Keywords"), m_keywords, info), m_keywords);
    infoForm->addRow(buddyLabel(QStringLiteral("&Author"), m_author, info), m_author);
    m_pages->addTab(info, QStringLiteral("Info"));

    // Options
    auto* settings = new QWidget(m_pages);
    auto* compressionGroup = new QGroupBox(QStringLiteral("Compression"), settings);
    auto* compressionColumn = new QVBoxLayout(compressionGroup);
    // One QButtonGroup per box keeps the compression and encoding radios exclusive of each other
    // separately, since all of them share this dialog as parent.
    auto* compressions = new QButtonGroup(this);
    for (PdfCompressionChoice choice : {PdfCompressionChoice::None, PdfCompressionChoice::RunLength,
                                        PdfCompressionChoice::Deflate, PdfCompressionChoice::FastDeflate}) {
        compressions->addButton(compressionButton(choice));
        compressionColumn->addWidget(compressionButton(choice));
    }
    // Run length stays visible but can never be picked, so a loaded run-length value has to be
    // remapped below or no enabled button would carry the choice.
    QRadioButton* runLength = compressionButton(PdfCompressionChoice::RunLength);
    runLength->setEnabled(false);
    runLength->setToolTip(QStringLiteral("Run-length compression cannot be written here. "
                                         "\"Deflate text\" gives a smaller file."));
    // A run-length choice of an older version reads as deflate text.
    PdfCompressionChoice compression = options.compression;
    if (compression == PdfCompressionChoice::RunLength)
        compression = PdfCompressionChoice::Deflate;
    // Exactly one compression button is checked from here on, so options() always finds a choice.
    compressionButton(compression)->setChecked(true);

    auto* encodingGroup = new QGroupBox(QStringLiteral("Encode binary"), settings);
    auto* encodingColumn = new QVBoxLayout(encodingGroup);
    auto* encodings = new QButtonGroup(this);
    for (QRadioButton* button : m_encoding) {
        encodings->addButton(button);
        encodingColumn->addWidget(button);
    }
    encodingColumn->addStretch();
    const QString binaryHint = QStringLiteral("The file is written binary, as every PDF reader expects; "
                                              "a text encoding would only make it larger.");
    // Only "no encoding" stays selectable; options() writes None whatever these buttons show.
    for (PdfBinaryEncoding text : {PdfBinaryEncoding::Ascii85, PdfBinaryEncoding::Hex}) {
        encodingButton(text)->setEnabled(false);
        encodingButton(text)->setToolTip(binaryHint);
    }
    encodingButton(PdfBinaryEncoding::None)->setChecked(true);

    m_pageMode->addItems({QStringLiteral("Use None"), QStringLiteral("Use Outlines"), QStringLiteral("Use Thumbs"),
                          QStringLiteral("Full Screen")});
    // The combo items are listed in the order of PdfPageMode, so the enum's integer value is used
    // directly as the row index and cast back in options().
    m_pageMode->setCurrentIndex(int(options.pageMode));
    m_fontMode->addItems({QStringLiteral("Use TrueType Fonts"), QStringLiteral("Embed TrueType Fonts"),
                          QStringLiteral("Embed only Symbol TrueType Fonts"), QStringLiteral("Use 14 Base Type1 Fonts"),
                          QStringLiteral("TTF Subsets: only used codepages"),
                          QStringLiteral("TTF Subsets: only used chars")});
    // The font mode is pinned to subsetting of used characters and disabled, so the saved fontMode
    // is ignored on load and options() always returns this value.
    m_fontMode->setCurrentIndex(int(PdfFontMode::SubsetUsedChars));
    m_fontMode->setEnabled(false);
    m_fontMode->setToolTip(QStringLiteral("Every font is embedded with the characters the pages use, "
                                          "so the file looks the same on every computer."));
    // Thumbnails cannot be ticked; options() writes false regardless.
    m_thumbnails->setEnabled(false);
    m_thumbnails->setToolTip(QStringLiteral("PDF readers draw their own page thumbnails."));
    m_launch->setChecked(options.launch);

    auto* groups = new QHBoxLayout;
    groups->addWidget(compressionGroup);
    groups->addWidget(encodingGroup);
    auto* lists = new QFormLayout;
    lists->addRow(buddyLabel(QStringLiteral("&Show mode"), m_pageMode, settings), m_pageMode);
    lists->addRow(buddyLabel(QStringLiteral("&Fonts mode"), m_fontMode, settings), m_fontMode);
    auto* optionsColumn = new QVBoxLayout(settings);
    optionsColumn->addLayout(groups);
    optionsColumn->addLayout(lists);
    optionsColumn->addWidget(m_thumbnails);
    optionsColumn->addWidget(m_launch);
    optionsColumn->addStretch();
    m_pages->addTab(settings, QStringLiteral("Options"));

    // Security
    auto* security = new QWidget(m_pages);
    auto* permissions = new QGroupBox(QStringLiteral("Permissions"), security);
    auto* permissionColumn = new QVBoxLayout(permissions);
    for (QCheckBox* box : {m_printing, m_copying, m_change})
        permissionColumn->addWidget(box);
    auto* passwords = new QFormLayout;
    passwords->addRow(buddyLabel(QStringLiteral("&Owner password"), m_ownerPassword, security), m_ownerPassword);
    passwords->addRow(buddyLabel(QStringLiteral("&User password"), m_userPassword, security), m_userPassword);
    m_strong->setToolTip(QStringLiteral("The file is encrypted with AES: 128-bit, or 256-bit when this is ticked. "
                                        "The old 40-bit encryption is not offered: it is easily broken."));
    auto* securityColumn = new QVBoxLayout(security);
    securityColumn->addWidget(m_encrypt);
    securityColumn->addWidget(permissions);
    securityColumn->addLayout(passwords);
    securityColumn->addWidget(m_strong);
    securityColumn->addStretch();
    m_pages->addTab(security, QStringLiteral("Security"));

    const PdfSecurity& s = options.security;
    m_printing->setChecked(s.allowPrinting);
    m_copying->setChecked(s.allowCopying);
    m_change->setChecked(s.allowChanges);
    m_strong->setChecked(s.strong);
    m_encrypt->setChecked(s.encrypt);
    // setChecked ran before the connect below, so no toggled signal reached the slot; this direct
    // call gives the dependent widgets the enabled state of the loaded value.
    encryptionToggled(s.encrypt);
    connect(m_encrypt, &QCheckBox::toggled, this, &TPdfOptionsForm::encryptionToggled);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPdfOptionsForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPdfOptionsForm::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
}

QRadioButton* TPdfOptionsForm::compressionButton(PdfCompressionChoice choice) const
{
    // The array holds one button per PdfCompressionChoice, indexed by the enum's integer value; a
    // value outside the four slots would read past the array.
    return m_compression[int(choice)];
}

QRadioButton* TPdfOptionsForm::encodingButton(PdfBinaryEncoding encoding) const
{
    // Same indexing as compressionButton, over the three encoding buttons.
    return m_encoding[int(encoding)];
}

void TPdfOptionsForm::encryptionToggled(bool on)
{
    // Permissions, passwords and key strength mean nothing without encryption, so they follow the
    // encrypt box; their values are kept and still copied by options() when it is off.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_printing, m_copying, m_change, m_ownerPassword, m_userPassword, m_strong})
        w->setEnabled(on);
}

PdfExportOptions TPdfOptionsForm::options() const
{
    PdfExportOptions o;
    o.title = m_title->text();
    o.subject = m_subject->text();
    o.keywords = m_keywords->text();
    o.author = m_author->text();
    // The save folder comes from the path given at construction, not from anything the user can
    // edit here.
    o.saveFolder = m_folderPath;
    // The buttons share one exclusive group, so at most one is checked and the loop leaves that
    // choice in o.compression.
    for (PdfCompressionChoice choice : {PdfCompressionChoice::None, PdfCompressionChoice::Deflate,
                                        PdfCompressionChoice::RunLength, PdfCompressionChoice::FastDeflate})
        if (compressionButton(choice)->isChecked())
            o.compression = choice;
    // Encoding, font mode and thumbnails are read back as the fixed values the disabled widgets
    // hold, so a caller always gets settings the writer supports.
    o.encoding = PdfBinaryEncoding::None;
    o.pageMode = PdfPageMode(m_pageMode->currentIndex());
    o.fontMode = PdfFontMode(m_fontMode->currentIndex());
    o.thumbnails = false;
    o.launch = m_launch->isChecked();
    o.security.encrypt = m_encrypt->isChecked();
    o.security.allowPrinting = m_printing->isChecked();
    o.security.allowCopying = m_copying->isChecked();
    o.security.allowChanges = m_change->isChecked();
    o.security.ownerPassword = m_ownerPassword->text();
    o.security.userPassword = m_userPassword->text();
    o.security.strong = m_strong->isChecked();
    return o;
}

void TPdfOptionsForm::accept()
{
    // Without an owner password anyone could lift the permissions: the
    // file would look protected and not be.
    if (m_encrypt->isChecked() && m_ownerPassword->text().isEmpty()) {
        // The layout reparented the owner password field into the Security page, so its parent
        // widget is that tab; switching to it shows the field before the message.
        m_pages->setCurrentWidget(m_ownerPassword->parentWidget());
        m_sink(QStringLiteral("Please enter an owner password: without one anyone can remove the file's "
                              "protection."));
        m_ownerPassword->setFocus();
        return;
    }
    // Only a passing check closes the dialog with Accepted; the early return leaves it open for
    // correction.
    QDialog::accept();
}

}  // namespace tw
