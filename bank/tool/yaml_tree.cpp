/*
 * Turns libyaml's event stream into a tree of shared nodes, one root per document. load pulls
 * events one at a time and hands each node to a Builder, which keeps a stack of open collections.
 * Scalars and aliases are added to the innermost open collection at once, while a sequence or
 * mapping is pushed on its start event and added to its parent only when its end event closes it.
 * Within a mapping, nodes alternate between being held as the pending key and being paired with it
 * as its value. The first error stops reading, and no roots are returned.
 */
#include "bank/tool/yaml_tree.h"

#include <map>
#include <yaml.h>

namespace bank::yaml {

// Returns the first match, so with duplicate keys the earlier entry wins; keys that are null,
// sequences or maps never match.
const Node* Node::find(const char* key) const {
    for (const Entry& e : entries) {
        if (e.first->kind == Kind::Scalar && e.first->scalar == key)
            return e.second.get();
    }
    return nullptr;
}

namespace {

// Plain scalars YAML reads as null.
bool isNullScalar(const yaml_event_t& e) {
    // An explicit tag or any quoted or block style keeps the value a string: plain `~` reads as
    // null, but `"~"` is the scalar "~". A plain empty value, as in `key:` with nothing after it,
    // is null.
    if (e.data.scalar.tag || e.data.scalar.style != YAML_PLAIN_SCALAR_STYLE)
        return false;
    const std::string_view v(reinterpret_cast<const char*>(e.data.scalar.value),
                             e.data.scalar.length);
    return v.empty() || v == "~" || v == "null" || v == "Null" || v == "NULL";
}

std::string tagOf(const yaml_char_t* tag) {
    // libyaml gives a null pointer when no tag was written; the empty string stands for that.
    return tag ? std::string(reinterpret_cast<const char*>(tag)) : std::string();
}

class Builder {
public:
    // Adds a finished node where the open collection wants it; a new root otherwise.
    void add(const Node::Ptr& node) {
        // With no collection open, the node is a whole document, so a document that is a single
        // scalar becomes a root directly.
        if (open_.empty()) {
            roots_.push_back(node);
            return;
        }
        Node& parent = *open_.back();
        if (parent.kind == Node::Kind::Sequence) {
            parent.items.push_back(node);
        } else if (pendingKey_.back()) {
            parent.entries.emplace_back(std::move(pendingKey_.back()), node);
            // The slot is empty again, so the next node is taken as a key.
            pendingKey_.back().reset();
        } else {
            pendingKey_.back() = node;
        }
    }
    void anchor(const yaml_char_t* name, const Node::Ptr& node) {
        // A later anchor with the same name replaces the earlier one, so an alias resolves to the
        // most recent node of that name.
        if (name)
            anchors_[reinterpret_cast<const char*>(name)] = node;
    }
    Node::Ptr alias(const yaml_char_t* name) const {
        const auto it = anchors_.find(reinterpret_cast<const char*>(name));
        // An unknown name gives a null pointer, which load reports as an error.
        return it == anchors_.end() ? nullptr : it->second;
    }
    // A collection's anchor is known once it is closed, so no alias can put it inside itself.
    bool open(const std::shared_ptr<Node>& node, const yaml_char_t* anchorName) {
        // The depth is checked before anything is pushed. load stops on refusal, so close is never
        // called for the refused node.
        if (int(open_.size()) >= kMaxDepth)
            return false;
        // open_, pendingKey_ and openAnchors_ are pushed and popped together, so the same index in
        // each refers to the same open collection.
        open_.push_back(node);
        pendingKey_.emplace_back();
        // An empty string marks a collection without an anchor.
        openAnchors_.push_back(anchorName ? reinterpret_cast<const char*>(anchorName) : "");
        return true;
    }
    void close() {
        const Node::Ptr node = open_.back();
        // Because the anchor is registered only now, an alias inside the collection to its own
        // anchor finds nothing, or an earlier node of that name.
        if (!openAnchors_.back().empty())
            anchors_[openAnchors_.back()] = node;
        open_.pop_back();
        pendingKey_.pop_back();
        openAnchors_.pop_back();
        // The pops come first so that add hands the node to its parent rather than to itself.
        add(node);
    }
    std::vector<Node::Ptr> takeRoots() { return std::move(roots_); }

private:
    // Held as non-const so items and entries can be filled while the collection is open; finished
    // nodes are shared as Ptr, which points to const.
    std::vector<std::shared_ptr<Node>> open_;
    std::vector<Node::Ptr> pendingKey_;
    std::vector<Node::Ptr> roots_;
    std::vector<std::string> openAnchors_;
    std::map<std::string, Node::Ptr> anchors_;
};

} // namespace

Documents load(const QByteArray& text) {
    Documents out;
    yaml_parser_t parser;
    if (!yaml_parser_initialize(&parser)) {
        out.error = QStringLiteral("out of memory");
        return out;
    }
    // libyaml reads straight from text's buffer, which stays alive for the whole call.
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.constData()),
                                 size_t(text.size()));
    Builder builder;
    // fail only records the error; the loop condition then ends reading after the current event is
    // released.
    const auto fail = [&](int line, const QString& message) {
        out.error = message;
        out.errorLine = line;
    };
    for (bool done = false; !done && out.error.isEmpty();) {
        yaml_event_t e;
        // A failed parse produces no event, so break leaves before yaml_event_delete.
        if (!yaml_parser_parse(&parser, &e)) {
            QString message = QString::fromUtf8(parser.problem ? parser.problem : "unreadable");
            // An unclosed bracket or quote is found lines later: the line to mend is where it
            // opened. Other faults are where the reader stopped.
            int at = int(parser.problem_mark.line) + 1;
            if (parser.context) {
                const QString context = QString::fromUtf8(parser.context);
                message += QStringLiteral(" (%1)").arg(context);
                if (context.contains(QLatin1String("flow")) ||
                    context.contains(QLatin1String("quoted")))
                    at = int(parser.context_mark.line) + 1;
            }
            fail(at, message);
            break;
        }
        const int line = int(e.start_mark.line) + 1;
        switch (e.type) {
        case YAML_STREAM_END_EVENT:
            done = true;
            break;
        case YAML_SCALAR_EVENT: {
            // A new Node is Null by default; a null scalar keeps its line and tag but no text.
            auto node = std::make_shared<Node>();
            node->line = line;
            node->tag = tagOf(e.data.scalar.tag);
            if (!isNullScalar(e)) {
                node->kind = Node::Kind::Scalar;
                node->scalar.assign(reinterpret_cast<const char*>(e.data.scalar.value),
                                    e.data.scalar.length);
            }
            // A scalar's anchor is registered at once, since a scalar cannot contain an alias to
            // itself.
            builder.anchor(e.data.scalar.anchor, node);
            builder.add(node);
            break;
        }
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT: {
            const bool sequence = e.type == YAML_SEQUENCE_START_EVENT;
            auto node = std::make_shared<Node>();
            node->kind = sequence ? Node::Kind::Sequence : Node::Kind::Map;
            node->line = line;
            node->tag = tagOf(sequence ? e.data.sequence_start.tag : e.data.mapping_start.tag);
            if (!builder.open(node, sequence ? e.data.sequence_start.anchor
                                             : e.data.mapping_start.anchor))
                fail(line, QStringLiteral("nested more than %1 levels deep").arg(kMaxDepth));
            break;
        }
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
            builder.close();
            break;
        case YAML_ALIAS_EVENT:
            // The alias shares the anchored node rather than copying it, so one node can sit under
            // several parents.
            if (const Node::Ptr node = builder.alias(e.data.alias.anchor))
                builder.add(node);
            else
                fail(line, QStringLiteral("the alias *%1 names no anchor")
                               .arg(QString::fromUtf8(
                                   reinterpret_cast<const char*>(e.data.alias.anchor))));
            break;
        default:
            break; // stream and document starts, document ends
        }
        // Releases the buffers libyaml allocated for this event.
        yaml_event_delete(&e);
    }
    yaml_parser_delete(&parser);
    // On error the partial tree is dropped with the builder, and roots stay empty.
    if (out.error.isEmpty())
        out.roots = builder.takeRoots();
    return out;
}

} // namespace bank::yaml
