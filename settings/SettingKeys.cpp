/*
 * Defines every setting once, in a constexpr table whose rows give the key, owning file, section,
 * entry name, type and default text. Some rows add an alternative default text, a MachineDefault
 * and an integer range, such as 1 to 1 << 30 for values the program divides by. Font rows carry
 * only a section name and no entry name. A compile-time check forces row i to describe key i and
 * each SettingsFile's rows to form one unbroken run. Because of that, settingDef finds a key's row
 * by plain indexing, and settingDefs returns a file's rows as one span into the table.
 */
#include "settings/SettingKeys.h"

#include <array>

namespace tw {

namespace {

using K = SettingKey;
using F = SettingsFile;
using T = SettingType;
using M = MachineDefault;

// The one list of settings: reading, writing and defaults all come from it.
// The positions of the tool windows are their designed places.
constexpr std::array<SettingDef, kSettingKeyCount> kSettings{{
    // ---- TarwellP.ini
    {K::PageInches, F::Program, u"Page", u"Inches", T::Bool, u"Y"},
    {K::PageLeftMargin, F::Program, u"Page", u"LeftMargin", T::Float, u"0.5"},
    {K::PageTopMargin, F::Program, u"Page", u"TopMargin", T::Float, u"1"},
    {K::PageRightMargin, F::Program, u"Page", u"RightMargin", T::Float, u"0.5"},
    {K::PageBottomMargin, F::Program, u"Page", u"BottomMargin", T::Float, u"1"},
    {K::PageFooterDist, F::Program, u"Page", u"FooterDist", T::Float, u"0.5"},
    {K::PageFooterText, F::Program, u"Page", u"FooterText", T::String, u"Rev:"},
    {K::PageFooter, F::Program, u"Page", u"Footer", T::Bool, u"Y"},
    {K::PageUseDate, F::Program, u"Page", u"UseDate", T::Bool, u"Y"},
    {K::PageFooterAlign, F::Program, u"Page", u"FooterAlign", T::Integer, u"2", {}, M::None, 0, 2},
    {K::PageNumber, F::Program, u"Page", u"Number", T::Bool, u"Y"},
    {K::PageNumberText, F::Program, u"Page", u"NumberText", T::String, u"Page"},
    {K::PageNumberAlign, F::Program, u"Page", u"NumberAlign", T::Integer, u"0", {}, M::None, 0, 2},
    {K::PagePrtSize, F::Program, u"Page", u"PrtSize", T::Integer, u"0", {}, M::PaperSize},
    {K::PagePrtWidth, F::Program, u"Page", u"PrtWidth", T::Integer, u"0", {}, M::PaperWidth},
    {K::PagePrtLength, F::Program, u"Page", u"PrtLength", T::Integer, u"0", {}, M::PaperLength},
    {K::PagePrtOrient, F::Program, u"Page", u"PrtOrient", T::Bool, u"Y"},

    {K::FontTreeArea, F::Program, u"TreeAreaFon", {}, T::Font, u"Arial|8|Bold|0,0,0"},
    {K::FontFamSummary, F::Program, u"FamSummaryFon", {}, T::Font, u"Arial|8||0,0,0"},
    {K::FontFamSummaryGrey, F::Program, u"FamSummaryGFon", {}, T::Font, u"Arial|8||128,128,128"},
    {K::FontTimelineNormal, F::Program, u"TL_NormalFon", {}, T::Font, u"Arial|8||0,0,0"},
    {K::FontTimelineHighlight, F::Program, u"TL_HighlightFon", {}, T::Font, u"Arial|8||255,0,0"},
    {K::FontTimelineEvent, F::Program, u"TL_EventFon", {}, T::Font, u"Arial|8||128,128,128"},
    {K::FontNotes, F::Program, u"NotesFon", {}, T::Font, u"Arial|8||0,0,0"},
    {K::FontList, F::Program, u"ListFon", {}, T::Font, u"MS Sans Serif|8||0,0,0", {}, M::WindowTextColour},
    {K::FontListGrey, F::Program, u"ListGrayFon", {}, T::Font, u"MS Sans Serif|8||128,128,128", {}, M::GreyTextColour},
    {K::PrintFont0, F::Program, u"PrintFon0", {}, T::Font, u"Arial|18|Bold|0,0,0"},
    {K::PrintFont1, F::Program, u"PrintFon1", {}, T::Font, u"Arial|18|Bold|0,0,0"},
    {K::PrintFont2, F::Program, u"PrintFon2", {}, T::Font, u"Arial|14|Bold|0,0,0"},
    {K::PrintFont3, F::Program, u"PrintFon3", {}, T::Font, u"Times New Roman|10|Bold|0,0,0"},
    {K::PrintFont4, F::Program, u"PrintFon4", {}, T::Font, u"Times New Roman|10||0,0,0"},
    {K::PrintFont5, F::Program, u"PrintFon5", {}, T::Font, u"Times New Roman|6||0,0,0"},
    {K::PrintFont6, F::Program, u"PrintFon6", {}, T::Font, u"Times New Roman|8||0,0,0"},
    {K::PrintFont7, F::Program, u"PrintFon7", {}, T::Font, u"Arial|14|Bold|0,0,0"},
    {K::PrintFont8, F::Program, u"PrintFon8", {}, T::Font, u"Arial|8|Bold|0,0,0"},
    {K::PrintFont9, F::Program, u"PrintFon9", {}, T::Font, u"Arial|8||0,0,0"},
    {K::PrintFont10, F::Program, u"PrintFon10", {}, T::Font, u"Times New Roman|10|Italic|0,0,0"},
    {K::PrintFont11, F::Program, u"PrintFon11", {}, T::Font, u"Arial|6||0,0,0"},
    {K::PrintFont12, F::Program, u"PrintFon12", {}, T::Font, u"Arial|8||0,0,0"},
    {K::PrintFont13, F::Program, u"PrintFon13", {}, T::Font, u"Arial|14|Bold|0,0,0"},
    {K::PrintFont14, F::Program, u"PrintFon14", {}, T::Font, u"Times New Roman|10||0,0,0"},
    {K::PrintFont15, F::Program, u"PrintFon15", {}, T::Font, u"Arial|6||0,0,0"},

    {K::NavLeft, F::Program, u"Windows", u"NavLeft", T::Integer, u"0", {}, M::NavigatorLeft},
    {K::NavTop, F::Program, u"Windows", u"NavTop", T::Integer, u"0", {}, M::NavigatorTop},
    {K::TimelineWndLeft, F::Program, u"Windows", u"TLWndLeft", T::Integer, u"40"},
    {K::TimelineWndTop, F::Program, u"Windows", u"TLWndTop", T::Integer, u"40"},
    {K::TimelineWndWidth, F::Program, u"Windows", u"TLWndWidth", T::Integer, u"700"},
    {K::TimelineWndHeight, F::Program, u"Windows", u"TLWndHeight", T::Integer, u"450"},
    {K::AgeWndLeft, F::Program, u"Windows", u"AgeWndLeft", T::Integer, u"200"},
    {K::AgeWndTop, F::Program, u"Windows", u"AgeWndTop", T::Integer, u"150"},
    {K::LayerWndLeft, F::Program, u"Windows", u"LayerWndLeft", T::Integer, u"150"},
    {K::LayerWndTop, F::Program, u"Windows", u"LayerWndTop", T::Integer, u"100"},
    {K::LayerWndHeight, F::Program, u"Windows", u"LayerWndHeight", T::Integer, u"300"},
    {K::NotesWndLeft, F::Program, u"Windows", u"NotesWndLeft", T::Integer, u"100"},
    {K::NotesWndTop, F::Program, u"Windows", u"NotesWndTop", T::Integer, u"80"},
    {K::NotesWndWidth, F::Program, u"Windows", u"NotesWndWidth", T::Integer, u"520"},
    {K::NotesWndHeight, F::Program, u"Windows", u"NotesWndHeight", T::Integer, u"400"},
    {K::GridOn, F::Program, u"Windows", u"GridOn", T::Bool, u"N"},
    {K::ShowTreeArea, F::Program, u"Windows", u"TreeArea", T::Bool, u"Y"},
    {K::ShowNavigator, F::Program, u"Windows", u"Nav", T::Bool, u"N"},
    {K::ShowButtonBar, F::Program, u"Windows", u"SpeedBar", T::Bool, u"Y"},
    {K::ShowStatusBar, F::Program, u"Windows", u"StatusBar", T::Bool, u"Y"},

    {K::ButtonBarPosition, F::Program, u"Buttons", u"Position", T::String, u"top"},

    {K::ColourTreeArea, F::Program, u"Colours", u"TreeArea", T::Colour, u"186,198,224", u"255,255,255",
     M::PastelOrBasic},
    {K::ColourFamRect, F::Program, u"Colours", u"FamRect", T::Colour, u"211,213,254", u"192,192,192", M::PastelOrBasic},
    {K::ColourFamHiLite, F::Program, u"Colours", u"FamHiLite", T::Colour, u"250,252,182", u"0,255,0", M::PastelOrBasic},
    {K::ColourFamRectLine, F::Program, u"Colours", u"FamRectLine", T::Colour, u"0,0,0", u"0,0,0", M::PastelOrBasic},
    {K::ColourMale, F::Program, u"Colours", u"Male", T::Colour, u"36,36,255", u"0,0,255", M::PastelOrBasic},
    {K::ColourFemale, F::Program, u"Colours", u"Female", T::Colour, u"237,101,158", u"255,0,255", M::PastelOrBasic},
    {K::ColourEditing, F::Program, u"Colours", u"Editing", T::Colour, u"236,224,241", u"0,255,255", M::PastelOrBasic},
    {K::ColourTimeline, F::Program, u"Colours", u"Timeline", T::Colour, u"233,232,234", {}, M::PastelOrBasic},
    {K::ColourFamSummary, F::Program, u"Colours", u"FamSummary", T::Colour, u"237,238,204", {}, M::PastelOrBasic},
    {K::ColourButtonHover, F::Program, u"Colours", u"ButtonHover", T::Colour, u"206,241,255", u"0,255,255",
     M::PastelOrBasic},

    {K::UseTab, F::Program, u"Prefs", u"UseTab", T::Bool, u"N"},
    {K::Delimiter, F::Program, u"Prefs", u"Delimiter", T::String, u","},
    {K::BackupFolder, F::Program, u"Prefs", u"BackupFolder", T::String, {}, {}, M::DocumentsFolder},
    {K::SortChildren, F::Program, u"Prefs", u"Sort", T::Bool, u"Y"},
    {K::WifeAlias, F::Program, u"Prefs", u"WifeAlias", T::Bool, u"Y"},
    {K::PersonDateDesc, F::Program, u"Prefs", u"PDateDesc", T::Bool, u"N"},
    {K::FamilyDateDesc, F::Program, u"Prefs", u"FDateDesc", T::Bool, u"N"},
    {K::FamilyDateBirths, F::Program, u"Prefs", u"FDateBirths", T::Bool, u"Y"},
    // Snapping divides by the spacing: 0 or less is never accepted.
    {K::GridSpacing, F::Program, u"Prefs", u"Grid", T::Integer, u"60", {}, M::None, 1, 1 << 30},
    {K::Hints, F::Program, u"Prefs", u"Hints", T::Bool, u"Y"},
    {K::UppercaseSurnames, F::Program, u"Prefs", u"Uppercase", T::Bool, u"Y"},
    {K::ConfirmDeletions, F::Program, u"Prefs", u"ConfirmDels", T::Bool, u"Y"},
    {K::ConfirmPictureDeletions, F::Program, u"Prefs", u"ConfirmPics", T::Bool, u"Y"},
    {K::FlagDead, F::Program, u"Prefs", u"FlagDead", T::Bool, u"Y"},
    {K::NewDead, F::Program, u"Prefs", u"NewDead", T::Bool, u"N"},
    {K::WarnQuery, F::Program, u"Prefs", u"WarnQuery", T::Bool, u"Y"},
    {K::WarnWeb, F::Program, u"Prefs", u"WarnWeb", T::Bool, u"Y"},
    {K::WarnNotes, F::Program, u"Prefs", u"WarnNotes", T::Bool, u"Y"},
    {K::ScrollLayer, F::Program, u"Prefs", u"ScrollLayer", T::Bool, u"Y"},
    {K::FamRectFullNames, F::Program, u"Prefs", u"FamRectFull", T::Bool, u"N"},
    {K::FamRectMarriageYear, F::Program, u"Prefs", u"FamRectDate", T::Bool, u"N"},
    {K::ReuseCodes, F::Program, u"Prefs", u"Reuse", T::Bool, u"N"},
    {K::CheckUpdates, F::Program, u"Prefs", u"Update", T::Bool, u"Y"},
    {K::LayerContrast, F::Program, u"Prefs", u"Contrast", T::Integer, u"24", {}, M::None, 1, 40},
    {K::ErrorSound, F::Program, u"Prefs", u"ErrSound", T::Bool, u"Y"},
    {K::PictureFileType, F::Program, u"Prefs", u"FileType", T::String, u"JPG"},
    {K::JpegQuality, F::Program, u"Prefs", u"JPEGQ", T::Integer, u"80"},
    {K::PngInterlaced, F::Program, u"Prefs", u"PNGInter", T::Bool, u"N"},
    {K::ShrinkPictures, F::Program, u"Prefs", u"Shrink", T::Bool, u"Y"},
    {K::CopyPictures, F::Program, u"Prefs", u"CopyPics", T::Bool, u"Y"},
    {K::RegionalFile, F::Program, u"Prefs", u"RgnFile", T::String, u"Default.rgn"},
    {K::TimelineFileEvents, F::Program, u"Prefs", u"TLFile", T::Bool, u"Y"},
    {K::TimelineEvents, F::Program, u"Prefs", u"TLEvents", T::Bool, u"Y"},
    {K::OnThisDayEvents, F::Program, u"Prefs", u"OTDEvents", T::Bool, u"Y"},
    {K::TimelineId, F::Program, u"Prefs", u"TimelineID", T::Integer, u"1"},
    {K::TimelineFolder, F::Program, u"Prefs", u"TimelineDir", T::String, {}, {}, M::DocumentsFolder},

    // The date-error window accepts only whole numbers above 0.
    {K::DtErrChrBeforeBirth, F::Program, u"DtErrs", u"CBefB", T::Bool, u"Y"},
    {K::DtErrDeathBeforeBirth, F::Program, u"DtErrs", u"DBefB", T::Bool, u"Y"},
    {K::DtErrOverAge, F::Program, u"DtErrs", u"OverAge", T::Bool, u"Y"},
    {K::DtErrOverAgeValue, F::Program, u"DtErrs", u"OverAgeVal", T::Integer, u"100", {}, M::None, 1, 1 << 30},
    {K::DtErrDeadFlag, F::Program, u"DtErrs", u"DeadFlag", T::Bool, u"Y"},
    {K::DtErrMarriageBeforeBirth, F::Program, u"DtErrs", u"MBefB", T::Bool, u"Y"},
    {K::DtErrDeathBeforeMarriage, F::Program, u"DtErrs", u"DBefM", T::Bool, u"Y"},
    {K::DtErrDivorceBeforeMarriage, F::Program, u"DtErrs", u"DivBefM", T::Bool, u"Y"},
    {K::DtErrYoungMother, F::Program, u"DtErrs", u"YoungMum", T::Bool, u"Y"},
    {K::DtErrYoungMotherValue, F::Program, u"DtErrs", u"YoungMumVal", T::Integer, u"10", {}, M::None, 1, 1 << 30},
    {K::DtErrChildAfterMotherDeath, F::Program, u"DtErrs", u"CAftD", T::Bool, u"Y"},
    {K::DtErrBirthAfterFatherDeath, F::Program, u"DtErrs", u"BAftFD", T::Bool, u"Y"},
    {K::DtErrBirthAfterFatherDeathValue,
     F::Program,
     u"DtErrs",
     u"BAftFDVal",
     T::Integer,
     u"40",
     {},
     M::None,
     1,
     1 << 30},

    {K::GedDisplayStats, F::Program, u"GEDCOM", u"DisplayStatsCB", T::Bool, u"Y"},
    {K::GedAddSource, F::Program, u"GEDCOM", u"AddSourceCB", T::Bool, u"N"},
    {K::GedAddNotes, F::Program, u"GEDCOM", u"AddNotesCB", T::Bool, u"Y"},
    {K::GedAddErrFile, F::Program, u"GEDCOM", u"AddErrFileCB", T::Bool, u"Y"},
    {K::GedInvalidDates, F::Program, u"GEDCOM", u"InvalidDatesCB", T::Bool, u"Y"},
    {K::GedSpaceConcs, F::Program, u"GEDCOM", u"SpaceCONCsCB", T::Bool, u"N"},
    {K::GedCaps, F::Program, u"GEDCOM", u"CapsCB", T::Bool, u"N"},
    {K::GedDupTagsFirst, F::Program, u"GEDCOM", u"DupTagsFirstRB", T::Bool, u"Y"},
    // An index into the five code pages of the import window.
    {K::GedCodePage, F::Program, u"GEDCOM", u"CodePage", T::Integer, u"0", {}, M::None, 0, 4},
    {K::GedAliases, F::Program, u"GEDCOM", u"AliasCB", T::Bool, u"N"},
    {K::GedSources, F::Program, u"GEDCOM", u"SourceCB", T::Bool, u"Y"},
    {K::GedNotes, F::Program, u"GEDCOM", u"NotesCB", T::Bool, u"Y"},
    {K::GedRefs, F::Program, u"GEDCOM", u"RefsCB", T::Bool, u"N"},
    {K::GedCopyright, F::Program, u"GEDCOM", u"Copyright", T::String, {}},
    {K::GedSubmitterName, F::Program, u"GEDCOM", u"Name", T::String, {}},
    {K::GedPhone, F::Program, u"GEDCOM", u"Phone", T::String, {}},
    {K::GedNotesLevel, F::Program, u"GEDCOM", u"NotesLevel", T::Integer, u"0"},
    {K::GedPrivateBirths, F::Program, u"GEDCOM", u"PrivBirthCB", T::Bool, u"N"},
    {K::GedArrangeByGeneration, F::Program, u"GEDCOM", u"ArrangeByGenerationCB", T::Bool, u"Y"},
    // The export window's choices: 0 Windows ANSI, 1 ANSEL, 2 UTF-8; 0 a file,
    // 1 this program, 2 Ancestral File, 3 TempleReady.
    {K::GedCharacterSet, F::Program, u"GEDCOM", u"CharSet", T::Integer, u"0", {}, M::None, 0, 2},
    {K::GedReceiver, F::Program, u"GEDCOM", u"Receiver", T::Integer, u"0", {}, M::None, 0, 3},

    {K::ReportWordWrap, F::Program, u"Reports", u"WordWrap", T::Bool, u"Y"},
    {K::ReportPrivLevel, F::Program, u"Reports", u"PrivLevel", T::Integer, u"0"},
    {K::ReportPrivateBirths, F::Program, u"Reports", u"PrivBirthCB", T::Bool, u"N"},
    {K::ReportOddEven, F::Program, u"Reports", u"OddEven", T::Integer, u"2"},
    {K::ReportMirror, F::Program, u"Reports", u"Mirror", T::Bool, u"N"},

    {K::PdfSaveDir, F::Program, u"PDF", u"SaveDir", T::String, {}},
    {K::PdfSubject, F::Program, u"PDF", u"Subject", T::String, {}},
    {K::PdfKeywords, F::Program, u"PDF", u"Keywords", T::String, {}},
    {K::PdfAuthor, F::Program, u"PDF", u"Author", T::String, {}},
    {K::PdfCompression, F::Program, u"PDF", u"Compression", T::Integer, u"4"},
    {K::PdfEncode, F::Program, u"PDF", u"Encode", T::Integer, u"1"},
    {K::PdfPageMode, F::Program, u"PDF", u"PageMode", T::Integer, u"0", {}, M::None, 0, 3},
    {K::PdfFontMode, F::Program, u"PDF", u"FontMode", T::Integer, u"1", {}, M::None, 0, 5},
    {K::PdfThumbs, F::Program, u"PDF", u"Thumbs", T::Bool, u"N"},
    {K::PdfLaunch, F::Program, u"PDF", u"Launch", T::Bool, u"N"},
    {K::PdfEncrypt, F::Program, u"PDF", u"Encrypt", T::Bool, u"N"},
    {K::PdfSec128, F::Program, u"PDF", u"Sec128", T::Bool, u"N"},
    {K::PdfEnablePrinting, F::Program, u"PDF", u"Encrypt1", T::Bool, u"N"},
    {K::PdfEnableCopying, F::Program, u"PDF", u"Encrypt2", T::Bool, u"N"},
    {K::PdfEnableChange, F::Program, u"PDF", u"Encrypt3", T::Bool, u"N"},

    {K::WebTitle, F::Program, u"WWW", u"Title", T::String, u"Genealogy start page"},
    {K::WebOutputFolder, F::Program, u"WWW", u"OPFolder", T::String, {}},
    {K::WebClearOutputFolder, F::Program, u"WWW", u"ClearOPFolder", T::Bool, u"Y"},
    {K::WebIndexHtm, F::Program, u"WWW", u"IndexHtm", T::Bool, u"Y"},
    {K::WebEMail, F::Program, u"WWW", u"EMail", T::String, {}},
    {K::WebCodes, F::Program, u"WWW", u"CodesCB", T::Bool, u"N"},
    {K::WebDates, F::Program, u"WWW", u"DatesCB", T::Bool, u"Y"},
    {K::WebPlaces, F::Program, u"WWW", u"PlacesCB", T::Bool, u"Y"},
    {K::WebUserFields, F::Program, u"WWW", u"UDFCB", T::Bool, u"N"},
    {K::WebSex, F::Program, u"WWW", u"SexCB", T::Bool, u"N"},
    {K::WebAliases, F::Program, u"WWW", u"AliasCB", T::Bool, u"Y"},
    {K::WebNotes, F::Program, u"WWW", u"NotesCB", T::Bool, u"N"},
    {K::WebSources, F::Program, u"WWW", u"SourceCB", T::Bool, u"N"},
    {K::WebChildSources, F::Program, u"WWW", u"ChildSCB", T::Bool, u"N"},
    {K::WebDetailsOnIndex, F::Program, u"WWW", u"DetOnIdxCB", T::Bool, u"Y"},
    {K::WebTimeline, F::Program, u"WWW", u"TimelineCB", T::Bool, u"N"},
    {K::WebPdf, F::Program, u"WWW", u"PDFCB", T::Bool, u"N"},
    {K::WebUrl, F::Program, u"WWW", u"URL", T::String, {}},
    {K::WebProbable, F::Program, u"WWW", u"ProbableCB", T::Bool, u"Y"},
    {K::WebNotesLevel, F::Program, u"WWW", u"NotesLevel", T::Integer, u"0"},
    {K::WebPrivateBirths, F::Program, u"WWW", u"PrivBirthCB", T::Bool, u"N"},
    {K::WebHideLiving, F::Program, u"WWW", u"HideLivingCB", T::Bool, u"N"},
    {K::WebPictures, F::Program, u"WWW", u"PicturesCB", T::Bool, u"N"},
    {K::WebFullSized, F::Program, u"WWW", u"FullSizedCB", T::Bool, u"Y"},
    {K::WebGallery, F::Program, u"WWW", u"GalleryCB", T::Bool, u"N"},
    // Pictures per gallery row: the layout divides by it.
    {K::WebGalleryWidth, F::Program, u"WWW", u"GalleryWidth", T::Integer, u"3", {}, M::None, 1, 1 << 30},
    {K::WebThumbnailSize, F::Program, u"WWW", u"ThumbnailSize", T::Integer, u"100"},
    {K::WebIconReturn, F::Program, u"WWW", u"IconReturnCB", T::Bool, u"Y"},
    {K::WebGlobalsOnStart, F::Program, u"WWW", u"GlobalsOnStartCB", T::Bool, u"N"},
    {K::WebGlobalHeader, F::Program, u"WWW", u"GHeader", T::String, {}},
    {K::WebGlobalFooter, F::Program, u"WWW", u"GFooter", T::String, {}},
    {K::WebBigSize, F::Program, u"WWW", u"BigSize", T::Integer, u"1500"},
    {K::WebJpegQuality, F::Program, u"WWW", u"JPEGQuality", T::Integer, u"50"},

    {K::DeathUpdateWho, F::Program, u"Death", u"UpdateWho", T::Integer, u"0", {}, M::None, 0, 2},
    {K::DeathDead, F::Program, u"Death", u"DeadRB", T::Bool, u"Y"},
    {K::DeathMarriageYears, F::Program, u"Death", u"Marr", T::Integer, u"80", {}, M::None, 0, 999},
    {K::DeathAge, F::Program, u"Death", u"Age", T::Integer, u"100", {}, M::None, 0, 999},

    {K::PersonPickerWidth, F::Program, u"Selection", u"PersWidth", T::Integer, u"640"},
    {K::PersonPickerHeight, F::Program, u"Selection", u"PersHeight", T::Integer, u"298"},
    {K::PersonPickerIndex, F::Program, u"Selection", u"PersIndex", T::Integer, u"1"},
    {K::FamilyPickerWidth, F::Program, u"Selection", u"FamWidth", T::Integer, u"640"},
    {K::FamilyPickerHeight, F::Program, u"Selection", u"FamHeight", T::Integer, u"298"},
    {K::FamilyPickerIndex, F::Program, u"Selection", u"FamIndex", T::Integer, u"1"},

    {K::InfoVersion, F::Program, u"Info", u"Version", T::String, {}},

    // ---- FNPre.ini (the main window's designed placement)
    {K::WindowMaximized, F::Window, u"Window", u"Maximized", T::Bool, u"Y"},
    {K::WindowLeft, F::Window, u"Window", u"Left", T::Integer, u"0"},
    {K::WindowTop, F::Window, u"Window", u"Top", T::Integer, u"0"},
    {K::WindowWidth, F::Window, u"Window", u"Width", T::Integer, u"800"},
    {K::WindowHeight, F::Window, u"Window", u"Height", T::Integer, u"600"},

    // ---- DB.ini
    {K::StartFamily, F::Database, u"Startup", u"Family", T::String, {}},
    {K::StartRandom, F::Database, u"Startup", u"Random", T::Bool, u"Y"},
    {K::OldOriginX, F::Database, u"Startup", u"OldDBOriginX", T::Integer, u"1070000000"},
    {K::OldOriginY, F::Database, u"Startup", u"OldDBOriginY", T::Integer, u"1070000000"},
    {K::JustConverted, F::Database, u"Startup", u"JustConverted", T::Bool, u"N"},
    {K::PicturesFolder, F::Database, u"Prefs", u"PicsFolder", T::String, u"Pictures"},

    // ---- regional settings
    {K::LocaleId, F::Regional, u"Locale", u"ID", T::Integer, u"0"},
    {K::InputSeparator, F::Regional, u"Dates", u"IPSep", T::Char, u" "},
    {K::OutputSeparator, F::Regional, u"Dates", u"OPSep", T::Char, u" "},
    {K::InputFormat, F::Regional, u"Dates", u"IPFormat", T::Integer, u"1", {}, M::None, 0, 5},
    {K::OutputFormat, F::Regional, u"Dates", u"OPFormat", T::Integer, u"6", {}, M::None, 0, 12},
    {K::InputZeros, F::Regional, u"Dates", u"IPZeros", T::Bool, u"N"},
    {K::OutputZeros, F::Regional, u"Dates", u"OPZeros", T::Bool, u"N"},
    {K::Month1, F::Regional, u"Dates", u"Month1", T::String, u"January"},
    {K::Month2, F::Regional, u"Dates", u"Month2", T::String, u"February"},
    {K::Month3, F::Regional, u"Dates", u"Month3", T::String, u"March"},
    {K::Month4, F::Regional, u"Dates", u"Month4", T::String, u"April"},
    {K::Month5, F::Regional, u"Dates", u"Month5", T::String, u"May"},
    {K::Month6, F::Regional, u"Dates", u"Month6", T::String, u"June"},
    {K::Month7, F::Regional, u"Dates", u"Month7", T::String, u"July"},
    {K::Month8, F::Regional, u"Dates", u"Month8", T::String, u"August"},
    {K::Month9, F::Regional, u"Dates", u"Month9", T::String, u"September"},
    {K::Month10, F::Regional, u"Dates", u"Month10", T::String, u"October"},
    {K::Month11, F::Regional, u"Dates", u"Month11", T::String, u"November"},
    {K::Month12, F::Regional, u"Dates", u"Month12", T::String, u"December"},
    {K::Day1, F::Regional, u"Dates", u"Day1", T::String, u"Sunday"},
    {K::Day2, F::Regional, u"Dates", u"Day2", T::String, u"Monday"},
    {K::Day3, F::Regional, u"Dates", u"Day3", T::String, u"Tuesday"},
    {K::Day4, F::Regional, u"Dates", u"Day4", T::String, u"Wednesday"},
    {K::Day5, F::Regional, u"Dates", u"Day5", T::String, u"Thursday"},
    {K::Day6, F::Regional, u"Dates", u"Day6", T::String, u"Friday"},
    {K::Day7, F::Regional, u"Dates", u"Day7", T::String, u"Saturday"},
    {K::Qualifier0, F::Regional, u"Dates", u"Mod0", T::String, u"ABT"},
    {K::Qualifier1, F::Regional, u"Dates", u"Mod1", T::String, u"AFT"},
    {K::Qualifier2, F::Regional, u"Dates", u"Mod2", T::String, u"BEF"},
    {K::Qualifier3, F::Regional, u"Dates", u"Mod3", T::String, u"EST"},
    {K::FirstGregorianDay, F::Regional, u"Dates", u"Greg", T::Integer, u"5022799"},
    {K::LastJulianDay, F::Regional, u"Dates", u"Julian", T::Integer, u"5022787"},
    {K::WebAlphabet, F::Regional, u"WebExport", u"Alphabet", T::String, u"###"},
}};

// Row n describes key n, and each file's keys are one run.
constexpr bool tableIsInKeyOrder()
{
    // Each row is checked once against two rules, and the first failing row ends the walk with
    // false. The static_assert below turns that false into a compile error, so a misordered table
    // can never be built into the program.
    for (int i = 0; i < kSettingKeyCount; ++i) {
        // A row's position must equal its key's enum value, because settingDef reads
        // kSettings[key] directly. If the Month2 row were listed before Month1, position i would
        // hold a key other than i and the check would fail here. The build would stop, instead of
        // settingDef(Month1) returning the Month2 row.
        if (static_cast<int>(kSettings[i].key) != i)
            return false;
        // The owning file may only stay the same or rise from one row to the next. That makes each
        // file's rows one contiguous run, which rowsOf depends on. A Program row placed after the
        // Window rows would split Program into two runs, and rowsOf would return only the first.
        // It also means the SettingsFile values must not decrease in the order Program, Window,
        // Database, Regional, or this table fails its own check.
        if (i > 0 && kSettings[i].file < kSettings[i - 1].file)
            return false;
    }
    // Reached only when each of the kSettingKeyCount rows passed both checks, so every row's key
    // matches its index and the file runs never interleave.
    return true;
}
// The compiler evaluates this check, not the program at start-up. A table edit that breaks either
// rule stops the build with this message, so settingDef and rowsOf never see a misordered table at
// run time.
static_assert(tableIsInKeyOrder(), "kSettings must list the keys in the order of SettingKey");

// Finds the run of rows that belongs to one file with two linear scans and returns it as a view
// into the table, copying nothing. This is correct only because of the check above: with
// contiguous runs, the file's first row and the next row of another file bound every row it owns.
// For SettingsFile::Window, the scan skips all Program rows, then counts WindowMaximized,
// WindowLeft, WindowTop, WindowWidth and WindowHeight, giving a span of five rows.
constexpr std::span<const SettingDef> rowsOf(SettingsFile file)
{
    // The first scan stops at the file's first row, or at kSettingKeyCount when no row has this
    // file.
    int first = 0;
    while (first < kSettingKeyCount && kSettings[first].file != file)
        ++first;
    // The second scan starts at that row and stops at the first row of a different file or at the
    // table's end. For the Regional run it stops at kSettingKeyCount, because WebAlphabet is the
    // final row.
    int last = first;
    while (last < kSettingKeyCount && kSettings[last].file == file)
        ++last;
    // When the file has no rows, first and last both equal kSettingKeyCount. The span then starts
    // one past the table's last element with length zero, which is a valid empty span.
    return std::span<const SettingDef>(kSettings.data() + first, last - first);
}

}  // namespace

// Looks up a key's definition in constant time by indexing with the key's value. This is right
// only because the static_assert guarantees that row i describes key i. The returned reference
// points into a table with static storage, so it stays valid for the whole run of the program.
const SettingDef& settingDef(SettingKey key)
{
    // SettingKey{} is the value 0, and Count lies past the last real key. Q_ASSERT is compiled out
    // in release builds, so callers must pass a real key and never Count.
    Q_ASSERT(key >= SettingKey{} && key < SettingKey::Count);
    // The enum is converted to std::size_t for indexing; the table has kSettingKeyCount rows, at
    // indices 0 to kSettingKeyCount - 1.
    return kSettings[static_cast<std::size_t>(key)];
}

// Gives all of one file's definitions in table order, for example the five Window rows. Each call
// rescans from the start, so its cost grows with the table's length. The span views static storage
// and may be kept as long as needed.
std::span<const SettingDef> settingDefs(SettingsFile file)
{
    // rowsOf is constexpr, but here it runs at run time, because the file is a runtime argument.
    return rowsOf(file);
}

}  // namespace tw
