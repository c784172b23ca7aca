#pragma once

#include "compiler/semantics/class_registry.h"
#include "compiler/semantics/resolution.h"
#include "compiler/syntax/diagnostic.h"
#include "compiler/syntax/syntax_tree.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Checks the types a script or a class writes down, against the declarations on the class path: members of
// typed values, argument counts, and the types of assignments, arguments and returned values. Values
// without a declared type are not checked. It also finds out which classes the code names (and under
// which short names), for the code generator and the class walk.
namespace scriptloom {

// The global functions that compile to actions of their own; their arguments are the generator's to check.
bool IsActionFunction(const std::string& name);

// What the top level of a frame script imports and declares (the names of its top-level scope, with their
// types), gathered from its statements before they are checked one by one.
struct ScriptDeclarations {
    struct Import {
        std::string name;
        bool wildcard = false;
        SourcePos pos;
    };
    struct Name {
        std::string name;
        TypeRef type;
        bool function = false; // a function statement's name
    };
    std::vector<Import> imports;
    std::vector<Name> names;
    void Add(const Stmt& topLevel);
};

class TypeChecker {
public:
    TypeChecker(ClassRegistry& registry, Diagnostics& diagnostics, Resolution& resolution);

    // A frame, clip or button script, or a script file that is no class file.
    void CheckScript(Script& script);
    // A frame script statement by statement, as CheckScript checks it: BeginScript with the declarations of
    // all its statements, CheckTopLevel with each in order, then EndScript.
    void BeginScript(const ScriptDeclarations& declarations);
    void CheckTopLevel(const Stmt& s);
    void EndScript();
    // A usable class or interface. Its superclass, interfaces and catch types are rewritten to full names.
    void CheckClass(ClassInfo& cls);

private:
    struct Scope {
        std::unordered_map<std::string, Type> names; // declared here, with their types
        bool isFunction = false;
        bool hasReturnType = false;
        Type returnType;
        bool isMethod = false;     // the scope of a method itself (not a function nested in it)
        bool staticMethod = false; // a static method, or a function nested in one
        bool isConstructor = false;
    };
    enum class NameKind : unsigned char { Local, Member, Global, Class, Unknown };
    struct NameRef {
        NameKind kind = NameKind::Unknown;
        Type type;
        const MemberInfo* member = nullptr;
        const ClassInfo* cls = nullptr;
    };

    // --- statements
    void Statements(const StmtList& list);
    void Statement(const Stmt& s);
    void DeclareNames(const StmtList& list, Scope& scope);
    void DeclareName(const Stmt& s, Scope& scope);
    void Declare(const std::string& name, const TypeRef* type, Scope& scope); // type null: a function's name
    void Imports(const StmtList& list);
    void Import(const std::string& name, bool wildcard, SourcePos pos);
    void CheckFunction(const Function& f, bool method, bool isStatic, bool constructor);
    void CheckMembers(ClassInfo& c);
    void CheckLinks(ClassInfo& c);

    // --- expressions: the type of the value
    Type Value(const Expr& e);
    Type Member(const MemberExpr& e);
    Type Call(const CallExpr& c);
    Type New(const CallExpr& c);
    Type Assign(const AssignExpr& e);
    Type Binary(const BinaryExpr& e);
    Type MemberOf(Type object, const std::string& name, SourcePos pos, bool call, const MemberInfo** found);
    void Arguments(const CallExpr& c, const Function* f, const ClassInfo* owner, const std::string& name);
    void ExpectAssignable(Type from, Type to, SourcePos pos, const char* message, const std::string& argument = {});

    // --- names and types
    NameRef Lookup(const std::string& name, SourcePos pos, bool report);
    const ClassInfo* ClassNamed(const std::string& written, bool shortName);
    Type TypeOfRef(const TypeRef& ref, bool report);
    Type MemberType(const MemberInfo& m);
    Type ReturnType(const Function& f, const ClassInfo* owner);
    Type Builtin(const char* name);
    bool Assignable(Type from, Type to);
    std::string Describe(Type t) const;
    void Reference(const ClassInfo* c);
    void CheckPrivate(const MemberInfo& m, SourcePos pos);

    void Error(SourcePos pos, std::string message);

    ClassRegistry& m_registry;
    Diagnostics& m_diagnostics;
    Resolution& m_resolution;
    const NameScope* m_names = nullptr;
    NameScope m_scriptNames;
    ClassInfo* m_class = nullptr;         // the class being checked
    const ClassInfo* m_globals = nullptr; // the declarations of the global functions and properties
    std::vector<Scope> m_scopes;
    std::unordered_set<const Expr*> m_unresolved; // names and dotted names that are nothing known (yet)
};

} // namespace scriptloom
