/*
 * Works out a static type for the values in a script or class and reports those that clash with
 * the declarations in the registry. The entry points set m_class and m_names, push a scope already
 * filled with its declared names, and then visit the statements. Statements pass their expressions
 * to Value, which dispatches by kind and falls back to Any where nothing is known; Assignable
 * accepts Any on either side, so untyped code raises no mismatch. Names are resolved by Lookup
 * from the scope stack outward to members, globals and classes. Classes named on the way, their
 * aliases and the casts are recorded in m_resolution as a by-product.
 */
#include "compiler/semantics/type_checker.h"

#include "compiler/syntax/messages.h"
#include "compiler/syntax/tree_walk.h"

#include <cctype>
#include <functional>

namespace scriptloom {

namespace {

// The class that declares the global functions and properties, an intrinsic file on the class path. Its
// name starts with an underscore so that it cannot hide a class of the user's.
constexpr const char* kGlobalsClass = "_Global";

// Gives "C" for "a.b.C", and a name without a dot unchanged.
std::string ShortName(const std::string& full) {
    size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

// The expression must be an identifier or a chain of member accesses that ends in one, since any
// other kind is read as a MemberExpr. Callers ensure this by testing m_unresolved first, which
// holds only such chains.
std::string DottedName(const Expr& e) {
    if (e.kind == ExprKind::Identifier)
        return e.as<IdentifierExpr>().name;
    const auto& m = e.as<MemberExpr>();
    return DottedName(*m.object) + "." + m.name;
}

std::string ArgumentCount(size_t n) {
    return n == 0 ? "no arguments" : n == 1 ? "at most 1 argument" : "at most " + std::to_string(n) + " arguments";
}

// Accepts "_level" followed by one or more digits: "_level0" and "_level12" pass, while "_level"
// alone is only six characters long and "_level1a" fails at the letter.
bool IsLevel(const std::string& name) {
    if (name.size() <= 6 || name.compare(0, 6, "_level") != 0)
        return false;
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (size_t i = 6; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Classes whose call converts its argument rather than casting it, with the type of the result.
const char* ConversionResult(const std::string& name) {
    // The pointer goes into the caller's string and is valid only as long as that string is. Call
    // passes the name stored in the ClassInfo. A null result is what tells Call to treat the call
    // as a cast.
    if (name == "Number" || name == "String" || name == "Boolean" || name == "Object" || name == "Array")
        return name.c_str();
    if (name == "Date")
        return "String";
    if (name == "Function" || name == "Error")
        return "";
    return nullptr;
}

// Whether a function's own body (not the functions inside it) reads `arguments`: then it takes any
// number of arguments.
bool ReadsArguments(const StmtList& body) {
    bool found = false;
    // These are std::function objects because each lambda has to call itself through the tree
    // walk. Once found is set, both return at once and the rest of the walk does no work.
    std::function<void(const Expr&)> expr = [&](const Expr& e) {
        if (found)
            return;
        if (e.kind == ExprKind::Identifier && e.as<IdentifierExpr>().name == "arguments")
            found = true;
        else
            ForEachChild(e, expr);
    };
    std::function<void(const Stmt&)> stmt = [&](const Stmt& s) {
        if (!found)
            ForEachChild(s, stmt, expr);
    };
    for (const auto& s : body)
        stmt(*s);
    return found;
}

} // namespace

TypeChecker::TypeChecker(ClassRegistry& registry, Diagnostics& diagnostics, Resolution& resolution)
    : m_registry(registry), m_diagnostics(diagnostics), m_resolution(resolution) {
    // Without a usable globals class m_globals stays null, and Lookup skips that step.
    if (const ClassInfo* g = m_registry.Find(kGlobalsClass); g && g->usable)
        m_globals = g;
}

void TypeChecker::Error(SourcePos pos, std::string message) {
    AddDiagnostic(m_diagnostics, pos, std::move(message));
}

// ---------------------------------------------------------------------------------------------------------
// Scripts and classes

void TypeChecker::Imports(const StmtList& list) {
    for (const auto& s : list)
        if (s->kind == StmtKind::Import)
            Import(s->as<ImportStmt>().name, s->as<ImportStmt>().wildcard, s->as<ImportStmt>().pos);
}

void TypeChecker::Import(const std::string& name, bool wildcard, SourcePos pos) {
    if (m_names == &m_scriptNames) {
        if (wildcard)
            m_scriptNames.wildcards.push_back(name);
        else
            m_scriptNames.imports.emplace(ShortName(name), name);
    }
    // Wildcard imports are not checked, and a registry that is not enabled reports no missing
    // classes.
    if (!wildcard && m_registry.Enabled() && !m_registry.Find(name, m_names->rootHint))
        Error(pos, msg::Format(msg::kClassNotFound, name));
}

// Clip and button scripts are made of handlers and get a scope for each one. Other scripts go
// through the same three steps a caller may use statement by statement.
void TypeChecker::CheckScript(Script& script) {
    const bool handlers = script.codeType == CODE_CLIP_ACTIONS || script.codeType == CODE_BUTTON_ACTIONS;
    if (!handlers) {
        ScriptDeclarations declarations;
        // Declarations are gathered from the whole script first, so a statement may use a name
        // that is declared further down.
        for (const auto& s : script.statements)
            declarations.Add(*s);
        BeginScript(declarations);
        for (const auto& s : script.statements)
            CheckTopLevel(*s);
        EndScript();
        return;
    }
    m_class = nullptr;
    m_scriptNames = NameScope();
    m_names = &m_scriptNames;
    Imports(script.statements);
    // Each handler is an action block of its own.
    for (const auto& s : script.statements) {
        if (s->kind != StmtKind::Handler)
            continue;
        const StmtList& body = s->as<HandlerStmt>().body;
        // The scope is not marked as a function, so inside a handler `this` has type Any and a
        // return outside a nested function is not compared with anything.
        Scope top;
        DeclareNames(body, top);
        m_scopes.push_back(std::move(top));
        Statements(body);
        m_scopes.pop_back();
    }
}

// The order matters: declaring a name resolves its type through m_names, so the name scope must be
// fresh and the imports recorded before the first Declare. The scope pushed at the end stays on
// the stack until EndScript pops it.
void TypeChecker::BeginScript(const ScriptDeclarations& declarations) {
    m_class = nullptr;
    m_scriptNames = NameScope();
    m_names = &m_scriptNames;
    for (const auto& i : declarations.imports)
        Import(i.name, i.wildcard, i.pos);
    Scope top;
    for (const auto& n : declarations.names)
        Declare(n.name, n.function ? nullptr : &n.type, top);
    m_scopes.push_back(std::move(top));
}

// Needs the scope that BeginScript pushed, because a var statement looks its name up in
// m_scopes.back().
void TypeChecker::CheckTopLevel(const Stmt& s) {
    Statement(s);
    m_unresolved.clear(); // its nodes may be gone before the next statement comes
}

void TypeChecker::EndScript() {
    m_scopes.pop_back();
}

// Does nothing for a class without a declaration. While m_class is set, Lookup finds the members
// of the class and CheckPrivate lets its private ones through, so it is cleared again at the end.
void TypeChecker::CheckClass(ClassInfo& c) {
    if (!c.decl)
        return;
    m_class = &c;
    m_names = &c.scope;
    Imports(c.script->statements);
    CheckLinks(c);
    if (!c.IsInterface()) {
        // The members of the superclasses that the methods may name without `this`; those of Object, which
        // every class extends, too (but not its statics, which belong to Object alone).
        std::vector<const ClassInfo*> chain = m_registry.Ancestors(c);
        for (const ClassInfo* a : chain) {
            for (const auto& [name, m] : a->instanceMembers) {
                m_resolution.inheritedInstance.insert(name);
                if (m.kind == MemberInfo::Kind::Property)
                    m_resolution.inheritedProperties.insert(name);
            }
            // For statics the class that owns them is kept as well. If several superclasses have a
            // static of the same name, emplace keeps the first one in the order of the chain.
            for (const auto& [name, m] : a->staticMembers)
                m_resolution.inheritedStatic.emplace(name, a->name);
        }
        // Object itself is excluded, because its own members are not inherited ones.
        if (const ClassInfo* object = m_registry.Builtin("Object"); object && object->usable && object != &c)
            for (const auto& [name, m] : object->instanceMembers)
                m_resolution.inheritedInstance.insert(name);
    }
    CheckMembers(c);
    m_class = nullptr;
}

void TypeChecker::CheckLinks(ClassInfo& c) {
    const ClassDecl& decl = *c.decl;
    if (!decl.superClass.empty()) {
        const ClassInfo* s = ClassNamed(decl.superClass.name, true);
        if (!s) {
            if (m_registry.Enabled())
                Error(decl.superClass.pos, msg::Format(msg::kClassNotFound, decl.superClass.name));
        } else if (s->IsInterface()) {
            Error(decl.superClass.pos, msg::Format(msg::kExtendsInterface, s->name));
        } else {
            // Follows the superclasses upward looking for c. The seen set ends the walk when the
            // chain loops without passing through c: if A extends B, B extends C and C extends B,
            // checking A visits B and C, stops at the second B and reports nothing for A.
            std::unordered_set<const ClassInfo*> seen;
            for (const ClassInfo* x = s; x && seen.insert(x).second; x = m_registry.SuperClass(*x))
                if (x == &c) {
                    Error(decl.superClass.pos, msg::Format(msg::kExtendsItself, c.name));
                    break;
                }
        }
    }
    for (const auto& i : decl.interfaces) {
        const ClassInfo* x = ClassNamed(i.name, true);
        if (!x) {
            if (m_registry.Enabled())
                Error(i.pos, msg::Format(msg::kClassNotFound, i.name));
        } else if (x->decl && !x->IsInterface()) {
            Error(i.pos, msg::Format(decl.isInterface ? msg::kInterfaceExtendsClass : msg::kImplementsClass, x->name));
        }
    }
    // Interfaces and intrinsic classes are not required to supply the methods themselves.
    if (decl.isInterface || decl.intrinsic)
        return;
    // Every method of the interfaces, and of the interfaces they extend, must be defined.
    std::vector<const ClassInfo*> pending;
    // Interfaces of the superclasses count too, so a class is also checked against what its
    // ancestors promised to implement.
    for (const ClassInfo* a : m_registry.Ancestors(c))
        for (const ClassInfo* i : m_registry.Interfaces(*a))
            pending.push_back(i);
    for (const ClassInfo* i : m_registry.Interfaces(c))
        pending.push_back(i);
    std::unordered_set<const ClassInfo*> seen;
    // The list grows while it is walked, so it is read by index; push_back could invalidate an
    // iterator. The seen set makes an interface reached by two routes count once and stops
    // interfaces that extend each other in a circle.
    for (size_t k = 0; k < pending.size(); ++k) {
        const ClassInfo* i = pending[k];
        if (!seen.insert(i).second || !i->IsInterface())
            continue;
        for (const ClassInfo* e : m_registry.Interfaces(*i))
            pending.push_back(e);
        for (const auto& m : i->decl->members) {
            if (m.kind != ClassMember::Kind::Method || m.isStatic)
                continue;
            // A member whose owner is an interface is only another declaration, so it counts as
            // missing.
            const MemberInfo* found = m_registry.FindMember(c, m.function->name, false);
            if (!found || found->owner->IsInterface())
                Error(decl.namePos, msg::Format(msg::kMissingInterfaceMethod, c.name, m.function->name, i->name));
        }
    }
}

void TypeChecker::CheckMembers(ClassInfo& c) {
    const ClassDecl& decl = *c.decl;
    const std::string shortName = ShortName(c.name);
    // Each name once per kind of member; a getter and a setter make one property.
    std::unordered_map<std::string, int> seen; // (static ? "s:" : "i:") + name -> 1 variable/method, 2 get, 4 set
    for (const auto& m : decl.members) {
        const std::string& name = m.kind == ClassMember::Kind::Method ? m.function->name : m.name;
        const int bit = m.accessor == Accessor::Getter ? 2 : m.accessor == Accessor::Setter ? 4 : 1;
        // The mask starts at 0 for a new name. A getter makes it 2 and a setter then makes it 6
        // without an error; a second getter meets bit 2, and a variable or method meets a non-zero
        // mask, so both are duplicates. The prefix keeps a static and an instance member of the
        // same name apart.
        int& mask = seen[(m.isStatic ? "s:" : "i:") + name];
        if (mask & bit || (bit == 1 && mask) || (bit != 1 && (mask & 1)))
            Error(m.pos, msg::Format(msg::kDuplicateMember, name));
        mask |= bit;
    }
    for (const auto& m : decl.members) {
        if (m.kind == ClassMember::Kind::Variable) {
            // The type is resolved even without an initializer, so that an unknown class is
            // reported. The initializer is checked with no function scope pushed, so Lookup does
            // not report instance members named in it as used from static code.
            Type t = TypeOfRef(m.type, true);
            if (m.init) {
                Type v = Value(*m.init);
                ExpectAssignable(v, t, m.init->pos, msg::kAssignMismatch);
            }
            continue;
        }
        // In class a.b.Foo the constructor is the instance method named Foo; a getter or setter of
        // that name does not count.
        const bool constructor =
            !m.isStatic && !decl.isInterface && m.accessor == Accessor::None && m.function->name == shortName;
        CheckFunction(*m.function, true, m.isStatic, constructor);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Statements

namespace {

// Calls declare(name, type) for each name a statement declares in the scope it stands in (type null for a
// function statement's name), in source order; functions nested in it declare theirs in their own scope.
template <class Declare> void ForEachDeclaration(const Stmt& s, Declare&& declare) {
    // Blocks and loops open no scope: the default case descends into them, so a var inside an if
    // belongs to the surrounding function. Catch variables are also declared in that surrounding
    // scope. The empty lambda for expressions keeps names inside function expressions out.
    switch (s.kind) {
    case StmtKind::Var:
        for (const auto& b : s.as<VarStmt>().bindings)
            declare(b.name, &b.type);
        break;
    case StmtKind::Function:
        if (!s.as<FunctionStmt>().function->name.empty())
            declare(s.as<FunctionStmt>().function->name, nullptr);
        break;
    case StmtKind::ForIn:
        if (s.as<ForInStmt>().declares)
            declare(s.as<ForInStmt>().target->as<IdentifierExpr>().name, &s.as<ForInStmt>().type);
        ForEachDeclaration(*s.as<ForInStmt>().body, declare);
        break;
    case StmtKind::Try: {
        const auto& t = s.as<TryStmt>();
        for (const auto& x : t.body)
            ForEachDeclaration(*x, declare);
        for (const auto& c : t.catches) {
            declare(c.name, &c.type);
            for (const auto& x : c.body)
                ForEachDeclaration(*x, declare);
        }
        for (const auto& x : t.finallyBody)
            ForEachDeclaration(*x, declare);
        break;
    }
    case StmtKind::Handler: // each handler is a scope of its own (see CheckScript)
        break;
    default:
        ForEachChild(s, [&](const Stmt& x) { ForEachDeclaration(x, declare); }, [](const Expr&) {});
        break;
    }
}

} // namespace

// Keeps copies of the names and type references rather than pointers, so the declarations do not
// depend on the statement staying in memory. A null type becomes the function flag, which
// BeginScript turns back into a null type for Declare.
void ScriptDeclarations::Add(const Stmt& s) {
    if (s.kind == StmtKind::Import) {
        const auto& i = s.as<ImportStmt>();
        imports.push_back({i.name, i.wildcard, i.pos});
    }
    ForEachDeclaration(s, [this](const std::string& name, const TypeRef* type) {
        names.push_back({name, type ? *type : TypeRef{}, type == nullptr});
    });
}

void TypeChecker::DeclareNames(const StmtList& list, Scope& scope) {
    for (const auto& s : list)
        DeclareName(*s, scope);
}

void TypeChecker::DeclareName(const Stmt& s, Scope& scope) {
    ForEachDeclaration(s, [&](const std::string& name, const TypeRef* type) { Declare(name, type, scope); });
}

// The first declaration of a name wins, because emplace does not overwrite. A var that repeats a
// parameter therefore keeps the parameter's type. The type of a repeated declaration is still
// resolved, so an unknown class in it is reported.
void TypeChecker::Declare(const std::string& name, const TypeRef* type, Scope& scope) {
    if (!type) {
        scope.names.emplace(name, Builtin("Function"));
        return;
    }
    Type t = TypeOfRef(*type, true);
    scope.names.emplace(name, t);
}

void TypeChecker::Statements(const StmtList& list) {
    for (const auto& s : list)
        Statement(*s);
}

void TypeChecker::Statement(const Stmt& s) {
    switch (s.kind) {
    case StmtKind::Var:
        for (const auto& b : s.as<VarStmt>().bindings) {
            if (!b.init)
                continue;
            Type v = Value(*b.init);
            // The name was declared before the statements were visited, and the value is compared
            // with the type the scope holds. For `var x:Number` followed by `var x:String = "a"`
            // that is Number, so the second initializer is reported.
            auto it = m_scopes.back().names.find(b.name);
            if (it != m_scopes.back().names.end())
                ExpectAssignable(v, it->second, b.init->pos, msg::kAssignMismatch);
        }
        break;
    case StmtKind::Function:
        CheckFunction(*s.as<FunctionStmt>().function, false, false, false);
        break;
    case StmtKind::Return: {
        const auto& r = s.as<ValueStmt>();
        // The value is checked before the scope is searched for, because a function expression in
        // it pushes a scope and may move the elements of m_scopes that fn points to.
        Type v = r.value ? Value(*r.value) : Type::Void();
        const Scope* fn = nullptr;
        for (size_t i = m_scopes.size(); i > 0 && !fn; --i)
            if (m_scopes[i - 1].isFunction)
                fn = &m_scopes[i - 1];
        // Only a value returned from a function with a declared return type is compared. A bare
        // return is accepted whatever that type is.
        if (!fn || !fn->hasReturnType || !r.value)
            break;
        // Void needs its own test because Assignable accepts anything for a Void target. Here any
        // returned value is an error, even an untyped one.
        if (fn->returnType.kind == Type::Kind::Void)
            Error(r.value->pos, msg::kVoidReturn);
        else
            ExpectAssignable(v, fn->returnType, r.value->pos, msg::kReturnMismatch);
        break;
    }
    default:
        ForEachChild(s, [this](const Stmt& x) { Statement(x); }, [this](const Expr& x) { Value(x); });
        break;
    }
}

void TypeChecker::CheckFunction(const Function& f, bool method, bool isStatic, bool constructor) {
    Scope scope;
    scope.isFunction = true;
    scope.isMethod = method;
    scope.isConstructor = constructor;
    scope.staticMethod = isStatic;
    // A nested function takes its static flag from the nearest enclosing function, so instance
    // members named inside a function within a static method are still reported.
    if (!method)
        for (size_t i = m_scopes.size(); i > 0; --i)
            if (m_scopes[i - 1].isFunction) {
                scope.staticMethod = m_scopes[i - 1].staticMethod;
                break;
            }
    // Parameters go in before the names of the body so that they win over a var of the same name.
    // A rest parameter is an Array whatever its elements are.
    for (const auto& p : f.params)
        scope.names.emplace(p.name, p.rest ? Builtin("Array") : TypeOfRef(p.type, true));
    if (!f.returnType.empty()) {
        scope.hasReturnType = true;
        scope.returnType = TypeOfRef(f.returnType, true);
    }
    // A function without a body still had the types in its signature resolved above, so unknown
    // classes there are reported.
    if (!f.hasBody)
        return;
    DeclareNames(f.body, scope);
    m_scopes.push_back(std::move(scope));
    Statements(f.body);
    m_scopes.pop_back();
}

// ---------------------------------------------------------------------------------------------------------
// Names and types

Type TypeChecker::Builtin(const char* name) {
    const ClassInfo* c = m_registry.Builtin(name);
    return c && c->usable ? Type::Of(c) : Type::Any();
}

void TypeChecker::Reference(const ClassInfo* c) {
    if (c && !c->IsIntrinsic())
        m_resolution.Reference(c->name);
}

// With shortName the name is resolved through the imports and the rest of m_names; otherwise it is
// looked up as a full name. A successful lookup has side effects: it records a reference to a
// class that is not intrinsic, and an alias when the spelling differs, as when Foo resolves to
// a.Foo. Call it only for names that really stand for a class.
const ClassInfo* TypeChecker::ClassNamed(const std::string& written, bool shortName) {
    const ClassInfo* c =
        shortName ? m_registry.Resolve(written, *m_names) : m_registry.Find(written, m_names->rootHint);
    if (!c)
        return nullptr;
    Reference(c);
    if (c->name != written)
        m_resolution.aliases.emplace(written, c->name);
    return c;
}

Type TypeChecker::TypeOfRef(const TypeRef& ref, bool report) {
    if (ref.empty())
        return Type::Any();
    if (ref.name == "Void")
        return Type::Void();
    const ClassInfo* c = ClassNamed(ref.name, true);
    if (!c) {
        if (report && m_registry.Enabled())
            Error(ref.pos, msg::Format(msg::kClassNotFound, ref.name));
        return Type::Any();
    }
    // An unusable class is found but typed as Any, so no error is reported for it and nothing is
    // checked through it.
    return c->usable ? Type::Of(c) : Type::Any();
}

// The type is resolved in the scope of the class that declares the function, not in the current
// one: Foo in a signature means what the imports of the owner make it mean. MemberType and
// Arguments follow the same rule.
Type TypeChecker::ReturnType(const Function& f, const ClassInfo* owner) {
    return owner ? m_registry.TypeOf(f.returnType, owner->scope) : Type::Any();
}

Type TypeChecker::MemberType(const MemberInfo& m) {
    switch (m.kind) {
    case MemberInfo::Kind::Variable:
        return m_registry.TypeOf(*m.type, m.owner->scope);
    case MemberInfo::Kind::Method:
        return Builtin("Function");
    // A property has the type its getter returns. With only a setter it has the type of the
    // setter's first parameter, and with neither it is Any.
    case MemberInfo::Kind::Property:
        if (m.getter)
            return ReturnType(*m.getter, m.owner);
        if (m.setter && !m.setter->params.empty())
            return m_registry.TypeOf(m.setter->params[0].type, m.owner->scope);
        return Type::Any();
    }
    return Type::Any();
}

// The first match wins: scopes from the innermost outward, instance members, static members,
// globals, levels and lastly classes. Classes must come last because ClassNamed records what it
// finds, and a local variable that shares its name with a class must not create a reference to
// that class.
TypeChecker::NameRef TypeChecker::Lookup(const std::string& name, SourcePos pos, bool report) {
    NameRef r;
    for (size_t i = m_scopes.size(); i > 0; --i) {
        auto it = m_scopes[i - 1].names.find(name);
        if (it != m_scopes[i - 1].names.end()) {
            r.kind = NameKind::Local;
            r.type = it->second;
            return r;
        }
    }
    // Unless it is declared, `arguments` stays Unknown here, so no member or class of that name is
    // tried.
    if (name == "arguments")
        return r;
    if (m_class && m_class->usable) {
        if (const MemberInfo* m = m_registry.FindMember(*m_class, name, false)) {
            // The innermost function scope decides whether the code is static. The error does not
            // end the lookup: the member and its type are still returned, so the rest of the
            // expression is checked as usual.
            bool inStatic = false;
            for (size_t i = m_scopes.size(); i > 0; --i)
                if (m_scopes[i - 1].isFunction) {
                    inStatic = m_scopes[i - 1].staticMethod;
                    break;
                }
            if (inStatic && report)
                Error(pos, msg::Format(msg::kInstanceInStatic, name));
            r.kind = NameKind::Member;
            r.member = m;
            r.type = MemberType(*m);
            return r;
        }
        if (const MemberInfo* m = m_registry.FindMember(*m_class, name, true)) {
            r.kind = NameKind::Member;
            r.member = m;
            r.type = MemberType(*m);
            return r;
        }
    }
    if (m_globals) {
        auto it = m_globals->staticMembers.find(name);
        if (it != m_globals->staticMembers.end()) {
            r.kind = NameKind::Global;
            r.member = &it->second;
            r.type = MemberType(it->second);
            return r;
        }
    }
    if (IsLevel(name)) {
        r.kind = NameKind::Global;
        r.type = Builtin("MovieClip");
        return r;
    }
    if (const ClassInfo* c = ClassNamed(name, true)) {
        r.kind = NameKind::Class;
        r.cls = c;
        // An unusable class still gets the kind Class. Value therefore does not put it among the
        // unresolved names, and Member does not try it as the start of a package name.
        r.type = c->usable ? Type::ClassOf(c) : Type::Any();
    }
    return r;
}

// The order of the tests matters, because the last line needs an instance on both sides to have
// two classes to compare. A Void result does not fit a typed target, and a class used as a value
// fits only Function or Object, so assigning a class name to a Number variable is reported.
bool TypeChecker::Assignable(Type from, Type to) {
    if (to.kind == Type::Kind::Any || from.kind == Type::Kind::Any || to.kind == Type::Kind::Class ||
        to.kind == Type::Kind::Void)
        return true;
    if (from.kind == Type::Kind::Void)
        return false;
    if (from.kind == Type::Kind::Class)
        return to.cls->name == "Function" || to.cls->name == "Object";
    return m_registry.IsSubtype(*from.cls, *to.cls);
}

std::string TypeChecker::Describe(Type t) const {
    switch (t.kind) {
    case Type::Kind::Any:
        return "Object";
    case Type::Kind::Void:
        return "Void";
    case Type::Kind::Class:
        return "Function";
    case Type::Kind::Instance:
        return t.cls->name;
    }
    return "Object";
}

void TypeChecker::ExpectAssignable(Type from, Type to, SourcePos pos, const char* message,
                                   const std::string& argument) {
    if (Assignable(from, to))
        return;
    // Messages about arguments have one more placeholder, the position of the argument, which
    // comes first.
    if (argument.empty())
        Error(pos, msg::Format(message, Describe(from), Describe(to)));
    else
        Error(pos, msg::Format(message, argument, Describe(from), Describe(to)));
}

// Private members are open to the owner and to its subclasses. In a script m_class is null, so
// naming one there is an error.
void TypeChecker::CheckPrivate(const MemberInfo& m, SourcePos pos) {
    if (!m.isPrivate)
        return;
    if (m_class && (m_class == m.owner || m_registry.IsSubtype(*m_class, *m.owner)))
        return;
    Error(pos, msg::Format(msg::kPrivateMember, m.name, m.owner->name));
}

// ---------------------------------------------------------------------------------------------------------
// Expressions

Type TypeChecker::Value(const Expr& e) {
    // Operands are visited even where the result type does not depend on them, because the visit
    // is what reports their errors and records the classes they name.
    switch (e.kind) {
    case ExprKind::Number:
        return Builtin("Number");
    case ExprKind::String:
        return Builtin("String");
    case ExprKind::Boolean:
        return Builtin("Boolean");
    case ExprKind::Null:
    case ExprKind::Undefined:
    case ExprKind::SlashPath:
        return Type::Any();
    case ExprKind::Identifier: {
        NameRef r = Lookup(e.as<IdentifierExpr>().name, e.pos, true);
        if (r.kind == NameKind::Unknown)
            m_unresolved.insert(&e);
        return r.type;
    }
    case ExprKind::This:
        // Only the innermost function counts. Directly in an instance method `this` is the class;
        // in a function nested in it the type is Any, since there `this` depends on how the
        // function is called.
        for (size_t i = m_scopes.size(); i > 0; --i)
            if (m_scopes[i - 1].isFunction)
                return m_scopes[i - 1].isMethod && !m_scopes[i - 1].staticMethod && m_class ? Type::Of(m_class)
                                                                                            : Type::Any();
        return Type::Any();
    case ExprKind::Super:
        if (m_class && m_class->usable)
            return Type::Of(m_registry.SuperClass(*m_class));
        return Type::Any();
    case ExprKind::Array:
        for (const auto& x : e.as<ArrayExpr>().elements)
            Value(*x);
        return Builtin("Array");
    case ExprKind::Object:
        for (const auto& p : e.as<ObjectExpr>().properties)
            Value(*p.value);
        return Builtin("Object");
    case ExprKind::Function:
        CheckFunction(*e.as<FunctionExpr>().function, false, false, false);
        return Builtin("Function");
    case ExprKind::Member:
        return Member(e.as<MemberExpr>());
    case ExprKind::Index:
        Value(*e.as<IndexExpr>().object);
        Value(*e.as<IndexExpr>().index);
        return Type::Any();
    case ExprKind::Call:
        return Call(e.as<CallExpr>());
    case ExprKind::New:
        return New(e.as<CallExpr>());
    case ExprKind::Unary: {
        const auto& u = e.as<UnaryExpr>();
        Value(*u.operand);
        switch (u.op) {
        case UnaryOp::Not:
        case UnaryOp::LegacyNot:
        case UnaryOp::Delete:
            return Builtin("Boolean");
        case UnaryOp::Typeof:
            return Builtin("String");
        case UnaryOp::Void:
            return Type::Any();
        default:
            return Builtin("Number");
        }
    }
    case ExprKind::Update:
        Value(*e.as<UpdateExpr>().target);
        return Builtin("Number");
    case ExprKind::Binary:
        return Binary(e.as<BinaryExpr>());
    case ExprKind::Conditional: {
        const auto& c = e.as<ConditionalExpr>();
        Value(*c.test);
        Type a = Value(*c.consequent);
        Type b = Value(*c.alternate);
        // Two different types give Any rather than a common superclass, so a Number in one branch
        // and a String in the other leave the result unchecked.
        return a == b ? a : Type::Any();
    }
    case ExprKind::Assign:
        return Assign(e.as<AssignExpr>());
    case ExprKind::Sequence: {
        Type last;
        for (const auto& x : e.as<SequenceExpr>().expressions)
            last = Value(*x);
        return last;
    }
    }
    return Type::Any();
}

// The found pointer is set only for a member of the class itself, not for one that comes from
// Function. A call such as Foo.apply(...) therefore has its arguments visited but not compared
// with parameters. The call flag only selects the wording of the error.
Type TypeChecker::MemberOf(Type object, const std::string& name, SourcePos pos, bool call, const MemberInfo** found) {
    if (object.kind != Type::Kind::Instance && object.kind != Type::Kind::Class)
        return Type::Any();
    const ClassInfo& c = *object.cls;
    const bool isStatic = object.kind == Type::Kind::Class;
    if (const MemberInfo* m = m_registry.FindMember(c, name, isStatic)) {
        CheckPrivate(*m, pos);
        if (found)
            *found = m;
        return MemberType(*m);
    }
    if (isStatic) {
        // What every function has: prototype, apply, call ...
        if (const ClassInfo* fn = m_registry.Builtin("Function"); fn && fn->usable)
            if (const MemberInfo* m = m_registry.FindMember(*fn, name, false))
                return MemberType(*m);
    }
    // A member that exists on the other side, static instead of instance or the reverse, gets its
    // own message, even for a dynamic class. A name found on neither side is an error only if the
    // class is not dynamic, since a dynamic one may gain members at run time.
    if (m_registry.FindMember(c, name, !isStatic))
        Error(pos, msg::Format(isStatic ? msg::kInstanceThroughClass : msg::kStaticThroughInstance, name, c.name));
    else if (!m_registry.IsDynamic(c))
        Error(pos, msg::Format(call ? msg::kNoMethod : msg::kNoProperty, name, c.name));
    return Type::Any();
}

Type TypeChecker::Member(const MemberExpr& e) {
    Type object = Value(*e.object);
    // Any alone is not enough, because an untyped variable is Any too; membership in m_unresolved
    // marks a name that may be a package. For a.b.C, `a` is unresolved, a.b is no class and is
    // added as well, and a.b.C is then found as a class.
    if (object.IsAny() && m_unresolved.count(e.object.get())) {
        // A dotted name: a class, or a package on the way to one.
        if (const ClassInfo* c = ClassNamed(DottedName(e), false))
            return c->usable ? Type::ClassOf(c) : Type::Any();
        m_unresolved.insert(&e);
        return Type::Any();
    }
    return MemberOf(object, e.name, e.namePos, false, nullptr);
}

void TypeChecker::Arguments(const CallExpr& c, const Function* f, const ClassInfo* owner, const std::string& name) {
    // The arguments are evaluated before anything else, so errors inside them are reported even
    // when the function called is unknown.
    std::vector<Type> types;
    for (const auto& a : c.args)
        types.push_back(Value(*a));
    if (!f || !owner)
        return;
    // A rest parameter is not counted: with two plain parameters and a rest one, fixed is 2, the
    // first two arguments are compared and the others are accepted as they are.
    size_t fixed = f->params.size();
    const bool rest = fixed > 0 && f->params.back().rest;
    if (rest)
        --fixed;
    // More arguments than a declaration names are passed all the same: a warning, unless the function
    // reads them through arguments.
    if (!rest && c.args.size() > fixed && !(f->hasBody && ReadsArguments(f->body)))
        AddDiagnostic(m_diagnostics, c.pos, msg::Format(msg::kTooManyArguments, name, ArgumentCount(fixed)),
                      Diagnostic::Severity::Warning);
    // Stops at the shorter of the two lists, so leaving out trailing arguments is not reported.
    // Positions in the message count from 1.
    for (size_t i = 0; i < std::min(fixed, c.args.size()); ++i)
        ExpectAssignable(types[i], m_registry.TypeOf(f->params[i].type, owner->scope), c.args[i]->pos,
                         msg::kArgumentMismatch, std::to_string(i + 1));
}

Type TypeChecker::Call(const CallExpr& c) {
    const Expr& callee = *c.callee;
    // Handles a call whose callee is a class. Conversions give the type named by ConversionResult.
    // Otherwise the call is a cast only with exactly one argument and a usable class; it is then
    // recorded under the address of its node, and the result has the type of that class.
    auto conversionOrCast = [&](const ClassInfo* cls) -> Type {
        Arguments(c, nullptr, nullptr, {});
        const char* result = ConversionResult(cls->name);
        if (result)
            return *result ? Builtin(result) : Type::Any();
        if (c.args.size() != 1 || !cls->usable)
            return Type::Any();
        m_resolution.casts.emplace(&c, cls->name);
        return Type::Of(cls);
    };
    if (callee.kind == ExprKind::Identifier) {
        const std::string& name = callee.as<IdentifierExpr>().name;
        // A variable in scope or a class member of the same name hides an action function, and the
        // call is then checked as an ordinary one below. trace cannot be hidden. The arguments are
        // visited here but not counted.
        if (name == "trace" || IsActionFunction(name)) {
            bool local = false;
            for (const auto& s : m_scopes)
                local = local || s.names.count(name);
            if (!local && m_class && m_class->usable)
                local = m_registry.FindMember(*m_class, name, false) || m_registry.FindMember(*m_class, name, true);
            if (!local || name == "trace") {
                Arguments(c, nullptr, nullptr, {});
                return Type::Any();
            }
        }
        NameRef r = Lookup(name, callee.pos, true);
        // Only a declared method has parameters to compare with. A variable that holds a function
        // falls through to the end, where the arguments are just visited and the result is Any.
        if ((r.kind == NameKind::Member || r.kind == NameKind::Global) && r.member &&
            r.member->kind == MemberInfo::Kind::Method) {
            if (r.kind == NameKind::Member)
                CheckPrivate(*r.member, callee.pos);
            Arguments(c, r.member->function, r.member->owner, name);
            return ReturnType(*r.member->function, r.member->owner);
        }
        if (r.kind == NameKind::Class)
            return conversionOrCast(r.cls);
        Arguments(c, nullptr, nullptr, {});
        return Type::Any();
    }
    if (callee.kind == ExprKind::Member) {
        const auto& m = callee.as<MemberExpr>();
        // The object is evaluated here instead of passing the whole callee to Value, because the
        // call needs the member itself for its parameters and the wording for a missing method.
        // Going through Value as well would report the same errors twice.
        Type object = Value(*m.object);
        if (object.IsAny() && m_unresolved.count(m.object.get())) {
            if (const ClassInfo* cls = ClassNamed(DottedName(m), false))
                return conversionOrCast(cls);
            Arguments(c, nullptr, nullptr, {});
            return Type::Any();
        }
        const MemberInfo* found = nullptr;
        MemberOf(object, m.name, m.namePos, true, &found);
        if (found && found->kind == MemberInfo::Kind::Method) {
            Arguments(c, found->function, found->owner, m.name);
            return ReturnType(*found->function, found->owner);
        }
        Arguments(c, nullptr, nullptr, {});
        return Type::Any();
    }
    if (callee.kind == ExprKind::Super) {
        // If there is no usable class or no superclass, s is null and the arguments are only
        // visited.
        const ClassInfo* s = m_class && m_class->usable ? m_registry.SuperClass(*m_class) : nullptr;
        Arguments(c, s ? s->constructor : nullptr, s, s ? ShortName(s->name) : std::string());
        return Type::Any();
    }
    Value(callee);
    Arguments(c, nullptr, nullptr, {});
    return Type::Any();
}

Type TypeChecker::New(const CallExpr& c) {
    // The callee has the kind Class only when the name leads to a usable class. A variable that
    // holds a class does not, so its arguments are visited and the new object is Any.
    Type t = Value(*c.callee);
    if (t.kind != Type::Kind::Class) {
        Arguments(c, nullptr, nullptr, {});
        return Type::Any();
    }
    const ClassInfo& cls = *t.cls;
    // After this error the check goes on, and the result still has the type of the interface, so
    // later uses are checked against it.
    if (cls.IsInterface())
        Error(c.pos, msg::Format(msg::kNewInterface, cls.name));
    Arguments(c, cls.constructor, &cls, ShortName(cls.name));
    return Type::Of(&cls);
}

Type TypeChecker::Assign(const AssignExpr& e) {
    Type target = Value(*e.target);
    Type value = Value(*e.value);
    // Compound assignments are not compared, since the right side alone is not what gets stored.
    if (e.op == AssignOp::Assign)
        ExpectAssignable(value, target, e.value->pos, msg::kAssignMismatch);
    // An assignment is itself a value. With an untyped target, `x = 5` has the type Number from
    // its right side; with a typed target the declared type is used.
    return target.IsAny() || target.kind == Type::Kind::Class ? value : target;
}

Type TypeChecker::Binary(const BinaryExpr& e) {
    Type l = Value(*e.left);
    Type r = Value(*e.right);
    auto is = [](Type t, const char* name) { return t.kind == Type::Kind::Instance && t.cls->name == name; };
    switch (e.op) {
    // Two Numbers give Number, and a String on either side gives String even if the other operand
    // is untyped. Anything else, such as an untyped value plus 1, may be a sum or a concatenation,
    // so it is Any.
    case BinaryOp::Add:
        if (is(l, "Number") && is(r, "Number"))
            return l;
        if (is(l, "String"))
            return l;
        if (is(r, "String"))
            return r;
        return Type::Any();
    case BinaryOp::Sub:
    case BinaryOp::Mul:
    case BinaryOp::Div:
    case BinaryOp::Mod:
    case BinaryOp::Shl:
    case BinaryOp::Shr:
    case BinaryOp::UShr:
    case BinaryOp::BitAnd:
    case BinaryOp::BitXor:
    case BinaryOp::BitOr:
        return Builtin("Number");
    case BinaryOp::StringAdd:
        return Builtin("String");
    case BinaryOp::LogicalAnd:
    case BinaryOp::LogicalOr:
        // The result is one of the two operands rather than a Boolean, so its type is known only
        // when both have the same one.
        return l == r ? l : Type::Any();
    default:
        return Builtin("Boolean");
    }
}

} // namespace scriptloom
