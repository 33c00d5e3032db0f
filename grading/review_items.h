#pragma once

// What the items review shows for an item, from its answer-sheet entry alone.

#include "exam/answer_sheet.h"

#include <QString>
#include <array>
#include <vector>

namespace store {
class Table;
}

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

// The letters of the flagged choices, A to F in order, upper case, no separators.
QString choiceLetters(const std::array<bool, 6>& flags);
// The letters of the chosen choices.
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

// One graded item as the review report prints it.
struct ReviewedItem {
    int number = 0; // item number
    int itemId = 0; // Q_OR_NUMBER, the "Item ID" the screen shows
    QString question;
    std::array<QString, 6> choices; // a..f; an empty text is no choice
    std::array<bool, 6> key{};      // A1..A6
    std::array<bool, 6> chosen{};   // the candidate's answer
    bool correct = false;
    QString explanation;
    QString note; // U_MEMO
};

// Every item of the exam set with its answer-sheet entry, in item order. The exam set is read
// with its signals held and put back on its current record, so nothing on screen moves.
std::vector<ReviewedItem> reviewedItems(store::Table& examSet, const AnswerSheet& sheet);

} // namespace palvexa
