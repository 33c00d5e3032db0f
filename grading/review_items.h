#pragma once

// What the items review shows for an item, from its answer-sheet entry alone.

#include "exam/answer_sheet.h"

#include <QString>
#include <vector>

namespace palvexa {

// Images of the items review, by their place in its image list.
enum ReviewImage : int {
    IncompleteImage = 0, // red exclamation mark
    CompleteImage = 1,   // blue check mark
    MarkedImage = 2,     // red M
    IncorrectImage = 3,  // red cross
    CorrectImage = CompleteImage,
    ReviewImageCount = 4
};

// The letters of the chosen choices, A to F in order, upper case, no separators.
QString chosenLetters(const AnswerEntry& entry);
// item number + two spaces + the chosen letters ("3  BD", "5  ").
QString reviewCaption(int itemNumber, const AnswerEntry& entry);
// While testing: incomplete or complete by the choices; a mark outranks both.
int stateImage(const AnswerEntry& entry);
// After grading: correct or incorrect; the mark is not looked at.
int resultImage(const AnswerEntry& entry);
// What an image says, for screen readers: "incomplete", "complete", "marked" while testing,
// "correct", "incorrect" after grading (the check mark serves both lists).
QString imageName(int image, bool results);

// Which items the items review lists.
enum class ReviewFilter {
    All,
    Incorrect,  // after grading: not answered correctly
    Incomplete, // while testing: no choice chosen, marked or not
    Marked      // the mark flag, as set while testing
};

// The filters offered, "All items" first: after grading All, Incorrect, Marked; while testing
// All, Incomplete, Marked.
std::vector<ReviewFilter> reviewFilters(bool graded);
QString filterCaption(ReviewFilter filter); // "Incorrect items"
QString noMatchText(ReviewFilter filter);   // the list's one line when nothing matches
bool passes(ReviewFilter filter, const AnswerEntry& entry);

} // namespace palvexa
