#pragma once

// A YAML text read into a small tree of nodes with their line numbers, for the bank's checks.
// libyaml reads a question file several times faster than a node library does, which decides
// how long an import of thousands of questions takes.

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bank::yaml {

class Node {
public:
    enum class Kind { Null, Scalar, Sequence, Map };
    using Ptr = std::shared_ptr<const Node>;
    using Entry = std::pair<Ptr, Ptr>;

    Kind kind = Kind::Null;
    int line = 0;       // 1-based line where the node starts
    std::string tag;    // the explicit tag, resolved ("tag:yaml.org,2002:binary"); empty if none
    std::string scalar; // the text of a scalar (empty for null)
    std::vector<Ptr> items;     // a sequence's items
    std::vector<Entry> entries; // a mapping's entries in the order written, duplicates kept

    bool isNull() const { return kind == Kind::Null; }
    bool isScalar() const { return kind == Kind::Scalar; }
    bool isSequence() const { return kind == Kind::Sequence; }
    bool isMap() const { return kind == Kind::Map; }
    QString text() const { return QString::fromStdString(scalar); }
    // The value of the first entry whose key is the scalar key; null pointer when there is none.
    const Node* find(const char* key) const;
};

struct Documents {
    std::vector<Node::Ptr> roots; // one per document
    QString error;                // a syntax error; roots are then empty
    int errorLine = 0;
};

// Nesting deeper than this is refused: no question file needs it, and a hostile one must not
// exhaust the stack when its tree is taken down.
inline constexpr int kMaxDepth = 100;

Documents load(const QByteArray& text);

} // namespace bank::yaml
