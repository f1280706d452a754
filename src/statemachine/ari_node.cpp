/*
 * Holds the plain base of the tree nodes and the list that owns statements. A node enters the list
 * as a unique_ptr, is lent out as a raw pointer, and leaves again through Extract; positions are
 * checked before the vector is touched.
 */
#include "statemachine/ari_node.h"

#include "shared/format.h"

#include <iterator>

namespace zelk {

TAriNode::TAriNode(const std::string& name, TAriNodeType nodeType, const std::string& address,
                   const std::string& value, TStorageType storageType)
    : Name(name), Address(address), Value(value), NodeType(nodeType), StorageType(storageType) {}

void TAriNode::Optimize() {}

TStatementList::TStatementList()
    : TAriNode(DefaultName, ndStatementList, std::string(), std::string(), ioNotSpecified) {}

std::int32_t TStatementList::Add(std::unique_ptr<TAriNode> node) {
    Statements.push_back(std::move(node));
    return Count() - 1;
}

void TStatementList::Insert(std::int32_t position, std::unique_ptr<TAriNode> node) {
    // Position Count() is allowed here and appends: with three statements Insert(3) works, while
    // GetStatement(3) raises.
    if (position < 0 || position > Count()) throw EListError(ListIndexErrorText(position));
    Statements.insert(std::next(Statements.begin(), position), std::move(node));
}

TAriNode* TStatementList::GetStatement(std::int32_t position) const {
    CheckPosition(position);
    return Statements[static_cast<std::size_t>(position)].get();
}

std::unique_ptr<TAriNode> TStatementList::Extract(std::int32_t position) {
    CheckPosition(position);
    auto it = std::next(Statements.begin(), position);
    // Moved out first, so that erase destroys an empty pointer and the node lives on with the
    // caller.
    std::unique_ptr<TAriNode> node = std::move(*it);
    Statements.erase(it);
    return node;
}

void TStatementList::CheckPosition(std::int32_t position) const {
    if (position < 0 || position >= Count()) throw EListError(ListIndexErrorText(position));
}

// The key is kept as a number beside the text, so a handler need not parse the message.
EVarKeyNotFound::EVarKeyNotFound(std::int32_t key)
    : Exception(Format("VarKey (%d) not found in List of Variables.", key)), VarKey(key) {}

EVarKeyNotFound::EVarKeyNotFound(std::int32_t key, const std::string& message)
    : Exception(message), VarKey(key) {}

}  // namespace zelk
