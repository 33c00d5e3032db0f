#pragma once

// The user question set's questions in and out of the formats people keep them in: Aiken,
// GIFT (the multiple-choice part), CSV with our header row, and our own YAML. Widget-free; the
// Test Sampler and the bank tool both go through here.

#include "bank/tool/question.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace interchange {

using bank::Question;

enum class Format { Aiken, Gift, Csv, Yaml };

inline constexpr Format kFormats[] = {Format::Aiken, Format::Gift, Format::Csv, Format::Yaml};

QString formatName(Format format); // "aiken", "gift", "csv", "yaml"
std::optional<Format> formatNamed(const QString& name);

// An item a file holds that the user question set cannot take, and why.
struct Rejection {
    int line = 0; // 1-based line where the item starts (or where the fault is)
    QString reason;
};

struct ReadResult {
    QList<Question> items; // ready to append, in file order; line is where each starts
    QList<Rejection> rejections;
    int rejectedItems = 0; // items left out (an item may carry several rejections)
    QString error;         // set when the file as a whole cannot be read; nothing else is then
};

// Reads a file's bytes. Items whose format names no section get defaultSection (0 = none yet:
// the caller sets it later).
ReadResult readQuestions(Format format, const QByteArray& bytes, int defaultSection = 0);
// The same from a file; an unreadable file is an error.
ReadResult readQuestionFile(Format format, const QString& path, int defaultSection = 0);

struct WriteResult {
    QByteArray bytes;
    QStringList losses; // what the format could not carry, one line per kind of loss
};

WriteResult writeQuestions(Format format, const QList<Question>& items);

// "file:line: reason" lines of a read, for reports.
QStringList rejectionLines(const ReadResult& result, const QString& file);

} // namespace interchange
