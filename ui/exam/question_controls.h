#pragma once

// The exam window's choice controls by choice number, and the small steps the question view and
// the answering handlers share.

#include "exam/answer_sheet.h"

class QCheckBox;
class QObject;
class QLabel;
class QRadioButton;
class QWidget;
class TTestForm;

namespace examview {

// Choice n, 1..6 (a..f).
QLabel* choiceLabel(const TTestForm& f, int n);
QRadioButton* choiceRadio(const TTestForm& f, int n);
QCheckBox* choiceCheck(const TTestForm& f, int n);
int choiceOf(const TTestForm& f, const QLabel* label); // 0 for no choice label

// The answer sheet entry of the exam set's current record; nullptr when the sheet has none.
palvexa::AnswerEntry* currentEntry(const TTestForm& f);

// Sets the six radio buttons from the entry's choice flags. Checking one runs its click handler
// as a candidate's click does; unchecking runs none.
void setRadios(const TTestForm& f, const palvexa::AnswerEntry& entry);

// Paints the answer key of the current item (the correct choices aqua, the others white) or
// takes it away, and says it to assistive technology: each correct choice's button and label
// are described as "correct answer" exactly while the key is shown.
void showAnswerKey(TTestForm& f, bool shown);

// What is said to assistive technology when another item comes on screen: each object whose
// name changed is passed on. By default a QAccessibleEvent; tests install their own to listen,
// since no screen reader is there to receive the events. Returns the one it replaces.
using ItemAnnouncer = void (*)(QObject* changed);
ItemAnnouncer setItemAnnouncer(ItemAnnouncer announcer);

// Gives the focus to target when its window's focus is on nothing the candidate can see or
// use, as after the panel holding it was swapped for another: the keyboard must find its way.
void focusIfLost(QWidget* target);

// Width of the question area, also while it is hidden.
int questionAreaWidth(const TTestForm& f);
// Sizes the area's widget to the viewport's width and to the lowest control shown, and keeps
// the controls that span or follow its width in place.
void fitQuestionArea(TTestForm& f);

} // namespace examview
