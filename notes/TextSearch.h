#pragma once

#include <QString>

namespace tw {

// Find and replace in a plain text, as the notes window does it.
struct TextSearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

// The first match of `what` at or after `from`, or -1; the whole rest of
// the text is searched. A whole-word match has no letter, digit, combining
// mark or underscore on either side.
qsizetype findText(const QString& text, const QString& what, qsizetype from, const TextSearchOptions& options);

// Replaces every match from the start, going on after each inserted
// replacement (so a replacement that contains the find text cannot loop);
// returns how many were replaced.
int replaceAllText(QString& text, const QString& what, const QString& with, const TextSearchOptions& options);

}  // namespace tw
