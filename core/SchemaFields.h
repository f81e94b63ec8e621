/*
 * Names the fields of each standard table as QStringView constants over string literals, so they
 * need no allocation and Schema.cpp can build field definitions and index keys from them. A date
 * group is named once here, and its companions are formed by appending ~D, ~J or ~B. People and
 * Families alias the four names in RecordField, so code that handles either record kind can use
 * one name.
 */
#pragma once

#include <QStringView>

namespace tw {

// The field names of the thirteen tables. The schema is built from these,
// so every name here is a field of its table. A date group ("Birth date")
// names its companions ~D, ~J and ~B (core/DateFields.h).

// The fields people and families share, for code that works on either.
namespace RecordField {
// Documents, Repositories and Layers declare their own "Code" with the same text instead of
// aliasing this one.
inline constexpr QStringView Code = u"Code";
inline constexpr QStringView Description = u"Description";
// A date group, so it expands into four fields in both People and Families.
inline constexpr QStringView ChangeDate = u"Change date";
inline constexpr QStringView Changed = u"Changed";
}  // namespace RecordField

namespace PeopleField {
// Aliases of RecordField, so changing a shared name there changes it in People and Families
// together.
inline constexpr QStringView Code = RecordField::Code;
inline constexpr QStringView Description = RecordField::Description;
inline constexpr QStringView Surname = u"Surname";
inline constexpr QStringView Firstnames = u"Firstnames";
inline constexpr QStringView Male = u"Male";
// Each of the four event dates is a date group that becomes four fields.
inline constexpr QStringView BirthDate = u"Birth date";
inline constexpr QStringView BirthPlace = u"Birth place";
inline constexpr QStringView ChristeningDate = u"Christening date";
inline constexpr QStringView ChristeningPlace = u"Christening place";
inline constexpr QStringView DeathDate = u"Death date";
inline constexpr QStringView DeathPlace = u"Death place";
inline constexpr QStringView BurialDate = u"Burial date";
inline constexpr QStringView BurialPlace = u"Burial place";
// Stored as Smallint.
inline constexpr QStringView Tag = u"Tag";
// A date group filled from birth, else christening, by SetSearchDate; several People indexes key
// on its ~J companion.
inline constexpr QStringView SearchDate = u"Search date";
inline constexpr QStringView SearchPlace = u"Search place";
inline constexpr QStringView Dead = u"Dead";
inline constexpr QStringView ChangeDate = RecordField::ChangeDate;
inline constexpr QStringView Changed = RecordField::Changed;
// Stored in 4 characters, Metaphone in 10, with the same widths in Aliases.
inline constexpr QStringView Soundex = u"Soundex";
inline constexpr QStringView Metaphone = u"Metaphone";
}  // namespace PeopleField

namespace AliasesField {
inline constexpr QStringView PersonCode = u"PersonCode";
// A date group whose companions Schema.cpp spells out one by one, so that the ~J companion can
// stand second in the field order.
inline constexpr QStringView DateOfChange = u"Date of change";
// AutoInc, and the last key of the Aliases Primary index, so aliases with equal dates still
// differ.
inline constexpr QStringView Order = u"Order";
inline constexpr QStringView Surname = u"Surname";
inline constexpr QStringView Firstnames = u"Firstnames";
inline constexpr QStringView Soundex = u"Soundex";
inline constexpr QStringView Metaphone = u"Metaphone";
}  // namespace AliasesField

namespace FamiliesField {
inline constexpr QStringView Code = RecordField::Code;
inline constexpr QStringView Description = RecordField::Description;
inline constexpr QStringView MarriageDate = u"Marriage date";
inline constexpr QStringView MarriagePlace = u"Marriage place";
inline constexpr QStringView DivorceDate = u"Divorce date";
inline constexpr QStringView DivorcePlace = u"Divorce place";
// FamRect and its X and Y values are Integer fields; FamRectName is a 100-character string set by
// SetFamilyDerived.
inline constexpr QStringView FamRect = u"FamRect";
inline constexpr QStringView FamRectX = u"FamRectX";
inline constexpr QStringView FamRectY = u"FamRectY";
inline constexpr QStringView FamRectName = u"FamRectName";
// These are the leading keys of IdxFather and IdxMother, filled from the parents' records by
// SetFamilyDerived.
inline constexpr QStringView FathersName = u"Fathers name";
inline constexpr QStringView MothersName = u"Mothers name";
inline constexpr QStringView ChangeDate = RecordField::ChangeDate;
inline constexpr QStringView Changed = RecordField::Changed;
inline constexpr QStringView Layer = u"Layer";
}  // namespace FamiliesField

namespace LinksField {
// A one-character type that leads every Links index.
inline constexpr QStringView RecType = u"RecType";
inline constexpr QStringView PersFam = u"PersFam";
inline constexpr QStringView ChildMarr = u"ChildMarr";
// A Float, used as the sort key of OrderIdx.
inline constexpr QStringView Order = u"Order";
inline constexpr QStringView Definite = u"Definite";
}  // namespace LinksField

namespace SourcesField {
// In Sources, Order is an Integer and the whole primary key.
inline constexpr QStringView Order = u"Order";
inline constexpr QStringView RecordType = u"RecordType";
inline constexpr QStringView RecordCode = u"RecordCode";
inline constexpr QStringView FieldName = u"FieldName";
inline constexpr QStringView Document = u"Document";
inline constexpr QStringView Page = u"Page";
// Smallint, and the last key of QuayIdx.
inline constexpr QStringView Quay = u"Quay";
inline constexpr QStringView Notes = u"Notes";
}  // namespace SourcesField

namespace DocumentsField {
inline constexpr QStringView Code = u"Code";
inline constexpr QStringView Title = u"Title";
inline constexpr QStringView Author = u"Author";
inline constexpr QStringView Publication = u"Publication";
inline constexpr QStringView Repository = u"Repository";
// The text is the stored field name as written, without an apostrophe, so respelling it changes
// the schema.
inline constexpr QStringView RepositorysRef = u"Repositorys ref";
inline constexpr QStringView Media = u"Media";
inline constexpr QStringView Notes = u"Notes";
}  // namespace DocumentsField

namespace RepositoriesField {
inline constexpr QStringView Code = u"Code";
inline constexpr QStringView Name = u"Name";
inline constexpr QStringView Address = u"Address";
inline constexpr QStringView Phone = u"Phone";
inline constexpr QStringView Email = u"Email";
// The stored name contains a space.
inline constexpr QStringView WebSite = u"Web site";
inline constexpr QStringView Notes = u"Notes";
}  // namespace RepositoriesField

namespace PicturesField {
// Together with Code these form the Pictures primary key.
inline constexpr QStringView RecordType = u"RecordType";
inline constexpr QStringView RecordCode = u"RecordCode";
inline constexpr QStringView Code = u"Code";
inline constexpr QStringView Order = u"Order";
inline constexpr QStringView InPrints = u"InPrints";
inline constexpr QStringView Description = u"Description";
inline constexpr QStringView Filename = u"Filename";
inline constexpr QStringView Width = u"Width";
inline constexpr QStringView Height = u"Height";
inline constexpr QStringView Image = u"Image";
}  // namespace PicturesField

namespace ObjectsField {
inline constexpr QStringView RecordType = u"RecordType";
inline constexpr QStringView RecordCode = u"RecordCode";
// AutoInc here, whereas the Pictures Code is a plain Integer.
inline constexpr QStringView Code = u"Code";
inline constexpr QStringView Order = u"Order";
inline constexpr QStringView Description = u"Description";
inline constexpr QStringView Object = u"Object";
}  // namespace ObjectsField

namespace NotesField {
inline constexpr QStringView RecordType = u"RecordType";
inline constexpr QStringView RecordCode = u"RecordCode";
// AutoInc and the last key of the Notes primary key.
inline constexpr QStringView Code = u"Code";
inline constexpr QStringView Description = u"Description";
// Smallint, with the same name in UFields.
inline constexpr QStringView PrivacyLevel = u"PrivacyLevel";
inline constexpr QStringView Notes = u"Notes";
}  // namespace NotesField

namespace UFieldsField {
// UFields and Links use RecType, while the other tables use RecordType.
inline constexpr QStringView RecType = u"RecType";
inline constexpr QStringView FieldName = u"FieldName";
// Each tag is 5 characters, and GEDIdx keys on all three in order.
inline constexpr QStringView GEDTag1 = u"GEDTag1";
inline constexpr QStringView GEDTag2 = u"GEDTag2";
inline constexpr QStringView GEDTag3 = u"GEDTag3";
inline constexpr QStringView PrivacyLevel = u"PrivacyLevel";
}  // namespace UFieldsField

namespace LayersField {
inline constexpr QStringView Code = u"Code";
// Unique regardless of case.
inline constexpr QStringView Description = u"Description";
}  // namespace LayersField

namespace PLayersField {
// These two fields make up the whole PLayers primary key.
inline constexpr QStringView PersonCode = u"PersonCode";
inline constexpr QStringView LayerCode = u"LayerCode";
}  // namespace PLayersField

}  // namespace tw
