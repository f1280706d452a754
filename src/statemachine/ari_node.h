#pragma once
// The root of every expression and statement tree of the formula language,
// the kinds of nodes the writers dispatch on, and the owned list of
// statements that also carries a writer's jump label.

#include "shared/domain_enums.h"
#include "shared/exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

// Node kinds in stored order. ndDataTypeConversion has no node class: no
// constructor sets it.
enum TAriNodeType : std::uint8_t {
    ndUnknown, ndVariable, ndLiteral, ndFunction, ndUnaryOperator, ndBinaryOperator,
    ndDataTypeConversion, ndParanthesis, ndParam, ndAssignmentStatement, ndSelectionStatement,
    ndNilStatement, ndStatementList, ndEnd, ndIfStatement, ndELSIfStatement, ndForStatement, ndFB,
    ndExitStatement
};

// Root of expression and statement nodes. A node owns its child nodes (held
// by the derived classes as unique_ptr); variables a leaf refers to belong to
// their variable list and are never freed with a tree.
class TAriNode {
public:
    TAriNode(const std::string& name, TAriNodeType nodeType, const std::string& address,
             const std::string& value, TStorageType storageType);
    virtual ~TAriNode() = default;
    TAriNode(const TAriNode&) = delete;
    TAriNode& operator=(const TAriNode&) = delete;

    // Hook for rewriting a tree; the root's does nothing.
    virtual void Optimize();

    std::string Name;     // own text; for a statement list its jump label
    std::string Address;  // a variable's address text
    std::string Value;    // a variable's initial value, a literal's value
    TAriNodeType NodeType;
    TStorageType StorageType;
};

// A sequence of statements, owned. Its Name is "Statement List" until a
// writer stores a jump label in it (ELSE, FOR and EXIT labels).
class TStatementList : public TAriNode {
public:
    static constexpr const char* DefaultName = "Statement List";

    TStatementList();

    // Appends the statement and returns its position.
    std::int32_t Add(std::unique_ptr<TAriNode> node);
    // Inserts before the position (0..Count); raises EListError outside.
    void Insert(std::int32_t position, std::unique_ptr<TAriNode> node);
    std::int32_t Count() const { return static_cast<std::int32_t>(Statements.size()); }
    // The statement at the position, still owned by the list; EListError outside.
    TAriNode* GetStatement(std::int32_t position) const;
    // Removes the statement at the position and hands it to the caller;
    // EListError outside.
    std::unique_ptr<TAriNode> Extract(std::int32_t position);

    std::vector<std::unique_ptr<TAriNode>> Statements;

private:
    void CheckPosition(std::int32_t position) const;
};

// A variable key that a variable list does not hold.
class EVarKeyNotFound : public Exception {
public:
    explicit EVarKeyNotFound(std::int32_t key);
    // The same with a text of the caller's, which names where the key was missing.
    EVarKeyNotFound(std::int32_t key, const std::string& message);
    std::int32_t VarKey;
};

}  // namespace zelk
