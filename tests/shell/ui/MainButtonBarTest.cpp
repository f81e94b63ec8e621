#include "shell/ui/MainButtonBar.h"

#include "shell/ButtonBarLayout.h"
#include "widgets/ui/ProgramIcons.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tw {
namespace {

const QString kIcons = QStringLiteral(TARWELL_ICON_DIR);

// A shipped file of the icon at a size for the bar's 19-pixel pictures.
bool shippedSmall(const QString& iconName)
{
    for (const QString& size : {u"16x16"_s, u"24x24"_s}) {
        const QDir folder(kIcons + u"/hicolor/"_s + size);
        for (const QString& context : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo::exists(folder.filePath(context + u'/' + iconName + u".png"_s)))
                return true;
    }
    return false;
}

// Asked of the desktop's theme only; without one these keep their tiles.
const QStringList kThemeOnly{u"zoom-in"_s, u"zoom-out"_s, u"zoom-original"_s};

// With no desktop theme (the tests run offscreen) every icon a button asks
// for comes from the set shipped with the program, and every other button
// keeps its letters.
TEST(ButtonIcons, ComeFromTheShippedSetOrAreLetterTiles)
{
    useShippedIcons({kIcons});
    int shipped = 0;
    for (const ButtonDefinition& b : buttonDefinitions()) {
        const QString name = QString::fromUtf16(b.name);
        const QString themeName = buttonThemeIcon(name);
        const QIcon icon = buttonIcon(name);
        EXPECT_FALSE(icon.pixmap(19, 19).isNull()) << name.toStdString();
        if (themeName.isEmpty() || kThemeOnly.contains(themeName)) {
            EXPECT_TRUE(icon.name().isEmpty()) << name.toStdString();
            continue;
        }
        ++shipped;
        EXPECT_EQ(icon.name(), themeName) << name.toStdString();
        EXPECT_TRUE(shippedSmall(themeName)) << themeName.toStdString() << " has no 16 or 24 pixel file";
    }
    EXPECT_GE(shipped, 20);
    EXPECT_FALSE(programIcon().isNull());
    EXPECT_TRUE(programIcon().availableSizes().contains(QSize(32, 32)));
}

}  // namespace
}  // namespace tw
