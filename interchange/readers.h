#pragma once

// The formats one by one, over text already decoded (UTF-8, no BOM, "\n" line ends).

#include "interchange/formats.h"

#include <QHash>

namespace interchange::detail {

ReadResult readAiken(const QString& text, int defaultSection);
ReadResult readGift(const QString& text, int defaultSection);
ReadResult readCsv(const QString& text, int defaultSection);
ReadResult readYaml(const QString& text, int defaultSection);

WriteResult writeAiken(const QList<Question>& items);
WriteResult writeGift(const QList<Question>& items);
WriteResult writeCsv(const QList<Question>& items);
WriteResult writeYaml(const QList<Question>& items);

// Why the user question set cannot take q, as the three plain formats check it; empty when it
// can.
QStringList itemProblems(const Question& q);

// Adds q to result when it has no problems, else its rejections at its line.
void accept(ReadResult& result, const Question& q);
void reject(ReadResult& result, int line, const QString& reason);

// Collects the losses of a write: one line per kind, naming how many items.
class Losses {
public:
    void add(const QString& what); // "the explanation is not written"
    QStringList lines() const;

private:
    QStringList order_;
    QHash<QString, int> counts_;
};

} // namespace interchange::detail
