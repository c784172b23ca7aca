#pragma once

#include "compiler/semantics/include_pass.h"
#include "compiler/syntax/diagnostic.h"
#include "compiler/syntax/source_file.h"
#include "compiler/syntax/syntax_tree.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The classes and interfaces a compile knows: each loaded once from its class file on the class path
// (the player's own classes are intrinsic declarations there too), with its members and the names its
// file uses for other classes.
namespace scriptloom {

struct ClassInfo;

// What the compiler knows of a value's type.
struct Type {
    enum class Kind : unsigned char {
        Any,      // not known: anything goes
        Void,     // the result of a function that returns nothing
        Instance, // an object of the class
        Class,    // the class itself (its constructor function)
    };
    Kind kind = Kind::Any;
    const ClassInfo* cls = nullptr;

    static Type Any() { return {}; }
    static Type Void() { return {Kind::Void, nullptr}; }
    static Type Of(const ClassInfo* c) { return c ? Type{Kind::Instance, c} : Type{}; }
    static Type ClassOf(const ClassInfo* c) { return c ? Type{Kind::Class, c} : Type{}; }
    bool IsAny() const { return kind == Kind::Any; }
    bool operator==(const Type&) const = default;
};

struct MemberInfo {
    enum class Kind : unsigned char { Variable, Method, Property };
    Kind kind = Kind::Variable;
    std::string name;
    bool isStatic = false;
    bool isPrivate = false;
    const TypeRef* type = nullptr;      // a variable's
    const Function* function = nullptr; // a method's
    const Function* getter = nullptr;   // a property's accessors
    const Function* setter = nullptr;
    const ClassInfo* owner = nullptr;
    SourcePos pos;
};

// How a file names classes: its package and its imports. Short names are looked up as the file's own
// class, an import of that name, a class of the same package, of a package imported with '*', and last a
// class without package.
struct NameScope {
    std::string package;   // "com.site" for com.site.Ball; empty at the top level and for scripts
    std::string selfShort; // "Ball"
    std::string selfFull;
    std::unordered_map<std::string, std::string> imports; // short name -> full name
    std::vector<std::string> wildcards;                   // packages imported with '*'
    std::string rootHint; // a file in the class-path folder of the file's package, when known
};

struct ClassInfo {
    std::string name;        // full
    std::string path;        // the class file
    bool found = false;      // a file was found on the class path
    bool usable = false;     // it parsed and defines this class
    SourceFiles files;       // the class file (0) and the files it includes
    Diagnostics diagnostics; // reading it: syntax errors, includes, a file defining another class
    std::unique_ptr<Script> script;
    ClassDecl* decl = nullptr;
    NameScope scope;
    std::unordered_map<std::string, MemberInfo> instanceMembers; // own, the constructor left out
    std::unordered_map<std::string, MemberInfo> staticMembers;
    const Function* constructor = nullptr;

    bool IsInterface() const { return decl && decl->isInterface; }
    bool IsIntrinsic() const { return decl && decl->intrinsic; }
};

class ClassRegistry {
public:
    // Finds the class file of a full class name; `rootHint` is a file in the class-path folder of the
    // file that names the class, when known, or empty. True with the path.
    using Finder = std::function<bool(const std::string& className, const std::string& rootHint, std::string& path)>;

    // Without a finder no class is found, and types are not checked.
    ClassRegistry(Finder finder, IncludeResolver includes, bool allowClasses);
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    bool Enabled() const { return static_cast<bool>(m_finder); }

    // The class of that full name, read once; null when no class file has it. A class whose file does not
    // parse is returned too, not usable.
    ClassInfo* Find(const std::string& fullName, const std::string& rootHint = {});
    // Takes a class file parsed elsewhere (the script being compiled) as the class it defines; it replaces
    // any class of that name read before. Null when the script defines no class.
    ClassInfo* Adopt(std::unique_ptr<Script> script, SourceFiles files, Diagnostics diagnostics);

    // A type name as written in a file of that scope: the class, or null when none is found.
    const ClassInfo* Resolve(const std::string& written, const NameScope& scope);
    // The player's own classes by their top-level name (Number, String, Object ...); null when absent.
    const ClassInfo* Builtin(const char* name) { return Find(name); }

    // The superclass and the interfaces of a usable class, resolved in its own file. Missing ones are null
    // or left out.
    const ClassInfo* SuperClass(const ClassInfo& c);
    const std::vector<const ClassInfo*>& Interfaces(const ClassInfo& c);

    // A member of the class, its superclasses (interfaces: the interfaces it extends) and Object; null
    // when there is none.
    const MemberInfo* FindMember(const ClassInfo& c, const std::string& name, bool isStatic);
    // Dynamic classes, classes extending one and classes whose superclass (interfaces: an interface they
    // extend) is not known take any member.
    bool IsDynamic(const ClassInfo& c);
    // A is B, extends it or implements it; every class is an Object.
    bool IsSubtype(const ClassInfo& a, const ClassInfo& b);
    // The superclasses of the class, nearest first, stopping before a repeat.
    std::vector<const ClassInfo*> Ancestors(const ClassInfo& c);

    // A type written in the class's file, or in a script's scope.
    Type TypeOf(const TypeRef& ref, const NameScope& scope);

private:
    struct Links {
        bool done = false;
        const ClassInfo* superClass = nullptr;
        std::vector<const ClassInfo*> interfaces;
    };
    void Load(ClassInfo& c);
    void Index(ClassInfo& c);
    Links& LinksOf(const ClassInfo& c);

    Finder m_finder;
    IncludeResolver m_includes;
    bool m_allowClasses;
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> m_classes;
    std::unordered_map<const ClassInfo*, Links> m_links;
};

// The root folder of a class's package path: "/w/com/site/Ball.as" for com.site.Ball gives a file in
// "/w" ("/w/Ball.as"); empty when the path does not end with the package folders.
std::string PackageRootHint(const std::string& path, const std::string& className);

} // namespace scriptloom
