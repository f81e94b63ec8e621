/*
 * Drives TPictureForm, the grid of picture rows for one owner, against a database in a temporary
 * folder whose Pictures subfolder receives new files. The fixture sets preferences so deletions
 * ask nothing, sizes show in millimetres and new images are saved as PNG. context() bundles the
 * record context with the picture places. Each test follows the form's edit cycle: a new row or a
 * field change starts an edit, linked, pasted or dropped images fill it, and acceptEdit or
 * cancelEdit ends it.
 */
#include "pictures/ui/TPictureForm.h"

#include "core/DatabaseFolder.h"
#include "core/db/Database.h"
#include "ScriptedPrompts.h"
#include "settings/Preferences.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    test::TempFolder folder;
    std::unique_ptr<db::Database> db;
    Preferences prefs;
    test::ScriptedPrompts prompts;

    Fixture()
    {
        EXPECT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        prefs.setFlag(SettingKey::ConfirmPictureDeletions, false);
        prefs.setFlag(SettingKey::ConfirmDeletions, false);
        // With inches off, the size boxes show millimetres, which the 25.4 check relies on.
        prefs.setFlag(SettingKey::PageInches, false);
        // PNG as the file type gives pasted images a .png name.
        prefs.setText(SettingKey::PictureFileType, u"PNG"_s);
    }

    PictureFormContext context()
    {
        PictureFormContext c;
        c.records = {db.get(), &prefs, &prompts, {}, {}};
        c.places = {folder.path(), u"Pictures"_s};
        return c;
    }

    // A 300 × 200 image file outside the database folder.
    QString imageFile(const QString& name)
    {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // Outside the Pictures folder, so linking copies the file in.
        const QString path = folder.filePath(u"outside/"_s + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Sorted by name so whole lists can be compared.
    QStringList pictureFiles() const { return QDir(folder.filePath(u"Pictures"_s)).entryList(QDir::Files, QDir::Name); }
};

QStringList descriptions(const TPictureForm& form)
{
    QStringList list;
    for (const PictureRow& r : form.rows())
        list << r.description;
    return list;
}

}  // namespace

TEST(TPictureFormTest, LinksPastesAndDropsImagesIntoRows)
{
    Fixture f;
    TPictureForm form(f.context(), PictureTable::Pictures, {RecordKind::Person, 1}, u"Pictures of John"_s);
    form.show();
    EXPECT_EQ(form.grid()->rowCount(), 0);

    // Linking a file from outside: a new row with the copy, its thumbnail and
    // its printed size at the printer's 300 dots per inch.
    form.addRow();
    form.descriptionBox()->setText(u"Farm"_s);
    // The 300 × 200 file gives a 100 × 67 thumbnail. Its 300 pixels at 300 dpi fill the width box
    // with 25.4 mm.
    ASSERT_TRUE(form.linkFile(f.imageFile(u"farm.png"_s)));
    EXPECT_EQ(form.fileNameLabel()->text(), u"farm.png"_s);
    EXPECT_EQ(form.thumbnail()->pixmap().size(), QSize(100, 67));
    EXPECT_NEAR(form.widthBox()->value(), 25.4, 0.01);  // 300 px at 300 dpi, in mm
    ASSERT_TRUE(form.acceptEdit());
    ASSERT_EQ(form.rows().size(), 1);
    // Stored in tenths of a millimetre: 254 wide, and 200 / 300 × 254 = 169.3, so 169 high.
    EXPECT_EQ(form.rows()[0].width, 254);
    EXPECT_EQ(form.rows()[0].height, 169);

    // A pasted image is written under the row's code, through a temporary
    // file that a cancelled row leaves behind nowhere.
    QImage pasted(40, 80, QImage::Format_RGB32);
    pasted.fill(Qt::blue);
    form.addRow();
    // takeImage writes a temporary file into Pictures at once; cancelEdit deletes it.
    ASSERT_TRUE(form.takeImage(pasted));
    EXPECT_EQ(f.pictureFiles().size(), 2);  // farm.png and the temporary file
    form.cancelEdit();
    EXPECT_EQ(f.pictureFiles(), QStringList{u"farm.png"_s});
    form.addRow();
    ASSERT_TRUE(form.takeImage(pasted));
    form.descriptionBox()->setText(u"Portrait"_s);
    ASSERT_TRUE(form.acceptEdit());
    ASSERT_EQ(form.rows().size(), 2);
    const QString pastedName = QString::number(form.rows()[1].code) + u".png"_s;
    EXPECT_EQ(form.rows()[1].filename, pastedName);
    // The accepted file is named by the row's code. Digits sort before "f", so it comes first.
    EXPECT_EQ(f.pictureFiles(), (QStringList{pastedName, u"farm.png"_s}));

    // Files dropped from the file manager each become a row; a file that
    // is no image stops there.
    f.folder.write(u"outside/notes.txt"_s, "words");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(f.imageFile(u"church.png"_s)),
                   QUrl::fromLocalFile(f.folder.filePath(u"outside/notes.txt"_s))});
    QWidget* lower = form.findChild<QWidget*>(u"PictureGroup"_s);
    ASSERT_TRUE(lower);
    // The drag enter has to be accepted before the drop is delivered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(lower, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(lower, &drop);
    // The image becomes a row described by its base name. The text file adds no row, leaves no
    // edit open and is reported.
    EXPECT_EQ(descriptions(form), (QStringList{u"Farm"_s, u"Portrait"_s, u"church"_s}));
    EXPECT_FALSE(form.isEditing());
    EXPECT_TRUE(f.prompts.asked.last().text.startsWith(u"Unable to drop image file "_s));
}

TEST(TPictureFormTest, OrderSizeChecksAndDeletion)
{
    Fixture f;
    const PictureOwner owner{RecordKind::Family, 3};
    for (const char16_t* d : {u"A", u"B", u"C"}) {
        PictureRow r;
        r.description = QString::fromUtf16(d);
        // Orders come from the rows stored so far. inPrints is off, so no printed size is needed.
        r.order = orderForNewRow(loadPictureRows(*f.db, PictureTable::Pictures, owner).value());
        r.inPrints = false;
        ASSERT_TRUE(savePictureRow(*f.db, PictureTable::Pictures, owner, r, PictureSave::NewRow, false).ok());
    }
    // The file only has to exist for deletion, not be a readable image.
    f.folder.write(u"Pictures/c.png"_s, "x");
    TPictureForm form(f.context(), PictureTable::Pictures, owner, u"Pictures of F3"_s);
    form.show();
    // Moving row 2 to 0 puts C first and keeps it current.
    ASSERT_TRUE(form.moveRow(2, 0));
    EXPECT_EQ(descriptions(form), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    EXPECT_EQ(form.grid()->currentRow(), 0);  // the moved row stays current

    // Printing needs a size.
    form.inPrintsBox()->setChecked(true);
    EXPECT_TRUE(form.isEditing());
    EXPECT_FALSE(form.acceptEdit());
    EXPECT_EQ(f.prompts.asked.last().text, u"This field must contain a number greater than 0"_s);
    form.widthBox()->setValue(20);
    form.heightBox()->setValue(10);
    ASSERT_TRUE(form.acceptEdit());
    EXPECT_TRUE(form.rows()[0].inPrints);

    // Deleting with the question switched off takes the file too; a name
    // that leads outside the Pictures folder is never deleted.
    PictureRow withFile = form.rows()[0];
    withFile.filename = u"c.png"_s;
    ASSERT_TRUE(savePictureRow(*f.db, PictureTable::Pictures, owner, withFile, PictureSave::StoredRow, false).ok());
    f.folder.write(u"keep.png"_s, "x");
    PictureRow outside = form.rows()[1];
    outside.filename = u"..\\keep.png"_s;
    ASSERT_TRUE(savePictureRow(*f.db, PictureTable::Pictures, owner, outside, PictureSave::StoredRow, false).ok());
    // The last argument makes row C current when the form opens. The first delete takes C and
    // c.png, and the second takes A but leaves keep.png.
    TPictureForm again(f.context(), PictureTable::Pictures, owner, u"Pictures of F3"_s, withFile.code);
    again.show();
    EXPECT_EQ(again.grid()->currentRow(), 0);
    again.deleteRow();
    again.deleteRow();
    EXPECT_EQ(descriptions(again), QStringList{u"B"_s});
    EXPECT_FALSE(QFile::exists(f.folder.filePath(u"Pictures/c.png"_s)));
    EXPECT_TRUE(QFile::exists(f.folder.filePath(u"keep.png"_s)));
}
