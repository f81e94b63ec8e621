#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tw {

// One built-in alphabet: its language and its letters in index order
// (which is not the code-page order: Estonian puts Š, Z, Ž between S and T).
struct Alphabet {
    QString language;
    QString letters;
};

// The built-in alphabets, in the chooser's order.
QList<Alphabet> builtInAlphabets();
// The row the chooser selects when it opens (English), whatever the
// current alphabet is.
inline constexpr int DefaultAlphabetRow = 6;

// Whether the chooser must be answered: the regional file has no alphabet.
enum class AlphabetRequirement {
    Optional,
    Required
};

// How the chooser was closed.
enum class AlphabetClosing {
    Ok,
    Cancelled  // Cancel, Escape or the close box
};

// The letters the chooser hands back: the selected row's, when a choice is
// required or the user pressed OK; nothing otherwise.
std::optional<QString> chosenAlphabet(AlphabetRequirement requirement, AlphabetClosing closing, int selectedRow);

}  // namespace tw
