#pragma once

namespace tw {

// What the program says of itself: in the About box, the settings files
// and the header of the GEDCOM files it writes.
inline constexpr char16_t ProgramVersion[] = u"3.30";
inline constexpr char16_t ProgramMaker[] = u"Corvane";
inline constexpr char16_t SupportAddress[] = u"support@corvane.example";

}  // namespace tw
