#pragma once

#include <QStringView>

#include <span>

namespace tw {

// The settings files of the program.
enum class SettingsFile : quint8 {
    Program,   // "TarwellP.ini" in the settings folder
    Window,    // "FNPre.ini" in the settings folder: the main window's placement
    Database,  // "DB.ini" in each database folder
    Regional,  // a "*.rgn" regional settings file
};

enum class SettingType : quint8 {
    Bool,     // "Y" / "N"
    Integer,  // decimal, optionally limited to a range
    Float,    // one decimal, either separator on reading
    String,
    Char,    // exactly one character, else the default
    Colour,  // "r,g,b"
    Font,    // a whole section: Name, Size, Colour, Style, Script
};

// A default that depends on the machine (SettingsEnvironment).
enum class MachineDefault : quint8 {
    None,
    PastelOrBasic,  // colour: the table's pastel value, or `basic` on an 8-bit screen
    DocumentsFolder,
    WindowTextColour,  // font colour
    GreyTextColour,    // font colour
    NavigatorLeft,     // work area right - the Tree Area Control's width
    NavigatorTop,      // work area bottom - its height
    PaperSize,
    PaperWidth,
    PaperLength,
};

// Every fixed key of every settings file, grouped by file. Numbered keys
// whose count varies (recent databases, buttons, pick lists, queries,
// text lines, report phrases) are typed lists of their owners instead.
enum class SettingKey : int {
    // TarwellP.ini [Page]
    PageInches,
    PageLeftMargin,
    PageTopMargin,
    PageRightMargin,
    PageBottomMargin,
    PageFooterDist,
    PageFooterText,
    PageFooter,
    PageUseDate,
    PageFooterAlign,
    PageNumber,
    PageNumberText,
    PageNumberAlign,
    PagePrtSize,
    PagePrtWidth,
    PagePrtLength,
    PagePrtOrient,
    // Font sections
    FontTreeArea,
    FontFamSummary,
    FontFamSummaryGrey,
    FontTimelineNormal,
    FontTimelineHighlight,
    FontTimelineEvent,
    FontNotes,
    FontList,
    FontListGrey,
    PrintFont0,
    PrintFont1,
    PrintFont2,
    PrintFont3,
    PrintFont4,
    PrintFont5,
    PrintFont6,
    PrintFont7,
    PrintFont8,
    PrintFont9,
    PrintFont10,
    PrintFont11,
    PrintFont12,
    PrintFont13,
    PrintFont14,
    PrintFont15,
    // [Windows]
    NavLeft,
    NavTop,
    TimelineWndLeft,
    TimelineWndTop,
    TimelineWndWidth,
    TimelineWndHeight,
    AgeWndLeft,
    AgeWndTop,
    LayerWndLeft,
    LayerWndTop,
    LayerWndHeight,
    NotesWndLeft,
    NotesWndTop,
    NotesWndWidth,
    NotesWndHeight,
    GridOn,
    ShowTreeArea,
    ShowNavigator,
    ShowButtonBar,
    ShowStatusBar,
    // [Buttons]
    ButtonBarPosition,
    // [Colours]
    ColourTreeArea,
    ColourFamRect,
    ColourFamHiLite,
    ColourFamRectLine,
    ColourMale,
    ColourFemale,
    ColourEditing,
    ColourTimeline,
    ColourFamSummary,
    ColourButtonHover,
    // [Prefs]
    UseTab,
    Delimiter,
    BackupFolder,
    SortChildren,
    WifeAlias,
    PersonDateDesc,
    FamilyDateDesc,
    FamilyDateBirths,
    GridSpacing,
    Hints,
    UppercaseSurnames,
    ConfirmDeletions,
    ConfirmPictureDeletions,
    FlagDead,
    NewDead,
    WarnQuery,
    WarnWeb,
    WarnNotes,
    ScrollLayer,
    FamRectFullNames,
    FamRectMarriageYear,
    ReuseCodes,
    CheckUpdates,
    LayerContrast,
    ErrorSound,
    PictureFileType,
    JpegQuality,
    PngInterlaced,
    ShrinkPictures,
    CopyPictures,
    RegionalFile,
    TimelineFileEvents,
    TimelineEvents,
    OnThisDayEvents,
    TimelineId,
    TimelineFolder,
    // [DtErrs]
    DtErrChrBeforeBirth,
    DtErrDeathBeforeBirth,
    DtErrOverAge,
    DtErrOverAgeValue,
    DtErrDeadFlag,
    DtErrMarriageBeforeBirth,
    DtErrDeathBeforeMarriage,
    DtErrDivorceBeforeMarriage,
    DtErrYoungMother,
    DtErrYoungMotherValue,
    DtErrChildAfterMotherDeath,
    DtErrBirthAfterFatherDeath,
    DtErrBirthAfterFatherDeathValue,
    // [GEDCOM]
    GedDisplayStats,
    GedAddSource,
    GedAddNotes,
    GedAddErrFile,
    GedInvalidDates,
    GedSpaceConcs,
    GedCaps,
    GedDupTagsFirst,
    GedCodePage,
    GedAliases,
    GedSources,
    GedNotes,
    GedRefs,
    GedCopyright,
    GedSubmitterName,
    GedPhone,
    GedNotesLevel,
    GedPrivateBirths,
    GedArrangeByGeneration,
    GedCharacterSet,
    GedReceiver,
    // [Reports]
    ReportWordWrap,
    ReportPrivLevel,
    ReportPrivateBirths,
    ReportOddEven,
    ReportMirror,
    // [PDF]
    PdfSaveDir,
    PdfSubject,
    PdfKeywords,
    PdfAuthor,
    PdfCompression,
    PdfEncode,
    PdfPageMode,
    PdfFontMode,
    PdfThumbs,
    PdfLaunch,
    PdfEncrypt,
    PdfSec128,
    PdfEnablePrinting,
    PdfEnableCopying,
    PdfEnableChange,
    // [WWW]
    WebTitle,
    WebOutputFolder,
    WebClearOutputFolder,
    WebIndexHtm,
    WebEMail,
    WebCodes,
    WebDates,
    WebPlaces,
    WebUserFields,
    WebSex,
    WebAliases,
    WebNotes,
    WebSources,
    WebChildSources,
    WebDetailsOnIndex,
    WebTimeline,
    WebPdf,
    WebUrl,
    WebProbable,
    WebNotesLevel,
    WebPrivateBirths,
    WebHideLiving,
    WebPictures,
    WebFullSized,
    WebGallery,
    WebGalleryWidth,
    WebThumbnailSize,
    WebIconReturn,
    WebGlobalsOnStart,
    WebGlobalHeader,
    WebGlobalFooter,
    WebBigSize,
    WebJpegQuality,
    // [Death]
    DeathUpdateWho,
    DeathDead,
    DeathMarriageYears,
    DeathAge,
    // [Selection]
    PersonPickerWidth,
    PersonPickerHeight,
    PersonPickerIndex,
    FamilyPickerWidth,
    FamilyPickerHeight,
    FamilyPickerIndex,
    // [Info]
    InfoVersion,

    // FNPre.ini [Window]
    WindowMaximized,
    WindowLeft,
    WindowTop,
    WindowWidth,
    WindowHeight,

    // DB.ini
    StartFamily,
    StartRandom,
    OldOriginX,
    OldOriginY,
    JustConverted,
    PicturesFolder,

    // Regional file
    LocaleId,
    InputSeparator,
    OutputSeparator,
    InputFormat,
    OutputFormat,
    InputZeros,
    OutputZeros,
    Month1,
    Month2,
    Month3,
    Month4,
    Month5,
    Month6,
    Month7,
    Month8,
    Month9,
    Month10,
    Month11,
    Month12,
    Day1,
    Day2,
    Day3,
    Day4,
    Day5,
    Day6,
    Day7,
    Qualifier0,
    Qualifier1,
    Qualifier2,
    Qualifier3,
    FirstGregorianDay,
    LastJulianDay,
    WebAlphabet,

    Count
};

constexpr int kSettingKeyCount = static_cast<int>(SettingKey::Count);

struct SettingDef {
    SettingKey key;
    SettingsFile file;
    QStringView section;
    QStringView name;  // empty for a font: the section is the font
    SettingType type;
    QStringView fallback;    // the default in the file's own format; a font as
                             // "Name|Size|Style|r,g,b"
    QStringView basic = {};  // colours: the default on an 8-bit screen
                             // (empty: the system's button face)
    MachineDefault machine = MachineDefault::None;
    int minimum = 0;   // integers: values outside [minimum, maximum]
    int maximum = -1;  // give the default; maximum < minimum: no limit
};

const SettingDef& settingDef(SettingKey key);
// The keys of one file, in table order (the order in which they are written).
std::span<const SettingDef> settingDefs(SettingsFile file);

inline SettingKey operator+(SettingKey key, int offset)
{
    return static_cast<SettingKey>(static_cast<int>(key) + offset);
}

}  // namespace tw
