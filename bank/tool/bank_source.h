#pragma once

// Reads the bank's YAML source and checks it.

#include "bank/tool/question.h"

#include <QStringList>

namespace bank {

struct SourceBank {
    QList<Question> questions; // in Q_ID order when there are no problems
    QList<Problem> problems;
    QStringList files; // the YAML files read, in reading order
    int entries = 0;   // list entries read, good or not
};

// What a YAML text describes: the question bank, or questions for the user question set, which
// need no id or exam (an id is ignored: the set numbers its items itself), have no exhibits, and
// take a default section when they name none. A user-set question with a problem is left out.
enum class SourceKind { Bank, UserSet };

// The 1-based line of the first byte sequence that is not UTF-8 (a sequence cut short, an
// overlong form, a surrogate); 0 when all of it is UTF-8.
int firstLineNotUtf8(QByteArrayView bytes);

// Directories stand for their *.yaml files, sorted by name; files are taken as given.
QStringList expandInputs(const QStringList& inputs, QList<Problem>* problems);

// Where the exhibit sources are when none is named: "exhibits" beside the questions folder.
QString defaultExhibitsDir(const QStringList& inputs);

// Reads and validates every input; the exhibit sources are looked up in exhibitsDir.
SourceBank loadBank(const QStringList& inputs, const QString& exhibitsDir);

// Reads one YAML text; file names the source in messages. Id numbering and exhibit sources
// are checked by loadBank over all files together.
void parseBankText(const QByteArray& text, const QString& file, SourceBank& into,
                   SourceKind kind = SourceKind::Bank, int defaultSection = 0);

// The source file an exhibit picture is made from: <stem>.svg, or the picture itself;
// empty when there is none.
QString exhibitSource(const QString& exhibitsDir, const QString& picture);
bool isPictureName(const QString& picture);

} // namespace bank
